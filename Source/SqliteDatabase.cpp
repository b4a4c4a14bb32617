#include "SqliteDatabase.h"

#include <QDir>
#include <sqlite3.h>

namespace {

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType: sqlite3_bind_null(stmt, index); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: sqlite3_bind_int64(stmt, index, v.toLongLong()); return;
    default: {
        // A null QString is bound as empty text, not NULL: columns declared
        // NOT NULL take an empty name or serial.
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

SqliteDatabase::SqliteDatabase() : db(nullptr), isOpen(false) {}

SqliteDatabase::SqliteDatabase(const QString &path) : SqliteDatabase()
{
    open(path);
}

SqliteDatabase::~SqliteDatabase()
{
    if (isOpen) sqlite3_close(db);
}

bool SqliteDatabase::open(const QString &path)
{
    if (isOpen) return true;

    // The application-data folder is made whatever the path, so that the
    // log's default location always exists.
    const QString folder = QDir::homePath() + "/Library/Application Support/Tovra/Lumaris";
    QDir dir(folder);
    if (!dir.exists()) dir.mkpath(folder);

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SHAREDCACHE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    // A second instance of the program, or a reader holding the file, would
    // otherwise make writes fail at once and the entry be lost.
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    isOpen = true;
    return true;
}

void SqliteDatabase::query(const QString &sql, const QVariantList &values)
{
    columnNames.clear();
    rows.clear();
    if (!isOpen) return;

    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_reset(stmt);
        sqlite3_finalize(stmt);
        return;
    }
    for (int i = 0; i < values.size(); ++i)
        bindValue(stmt, i + 1, values.at(i));

    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        columnNames.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));

    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            row.append(QString::fromUtf8(text, text ? sqlite3_column_bytes(stmt, c) : 0));
        }
        rows.append(row);
    }
    sqlite3_reset(stmt);
    sqlite3_finalize(stmt);
}

QString SqliteDatabase::value(const QString &column, int row) const
{
    const int col = columnNames.indexOf(column);
    if (col < 0 || row < 0 || row >= rowCount()) return QString();
    const QStringList &r = rows.at(row);
    if (col >= r.size()) return QString();
    return r.at(col);
}

int SqliteDatabase::rowCount() const
{
    return rows.size();
}

int SqliteDatabase::userVersion()
{
    query("PRAGMA user_version");
    return value("user_version", 0).toInt(nullptr, 10);
}
