#include "records/SqliteDatabase.h"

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

// Statements kept compiled at most; the log uses a handful of texts.
const int MaxStatements = 32;

} // namespace

SqliteDatabase::SqliteDatabase() : db(nullptr), isOpen(false) {}

SqliteDatabase::SqliteDatabase(const QString &path) : SqliteDatabase()
{
    open(path);
}

SqliteDatabase::~SqliteDatabase()
{
    // A connection with compiled statements left would not close.
    forgetStatements();
    if (isOpen) sqlite3_close(db);
}

bool SqliteDatabase::open(const QString &path)
{
    if (isOpen) return true;
    m_path = path;

    // The application-data folder is made whatever the path, so that the
    // log's default location always exists.
    const QString folder = QDir::homePath() + "/Library/Application Support/Tovra/Lumaris";
    QDir dir(folder);
    if (!dir.exists()) dir.mkpath(folder);

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SHAREDCACHE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        fail();
        return false;
    }
    // A second instance of the program, or a reader holding the file, would
    // otherwise make writes fail at once and the entry be lost.
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    isOpen = true;
    // Every entry is on disk once written. A write-ahead log with full syncs
    // costs one sync per transaction, where the default journal costs
    // several. A file that cannot switch keeps the default journal. This is
    // the first statement to read the file: one that is no database fails here.
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = FULL");
    return true;
}

void SqliteDatabase::query(const QString &sql, const QVariantList &values)
{
    keepResult(begin(sql, values));
}

void SqliteDatabase::query(const char *sql, const QVariantList &values)
{
    keepResult(begin(sql, values));
}

void SqliteDatabase::query(const char *sql, std::initializer_list<QVariant> values)
{
    keepResult(begin(sql, values));
}

void SqliteDatabase::keepResult(sqlite3_stmt *stmt)
{
    if (!stmt) return;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        columnNames.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    int result = 0;
    while (nextRow(stmt, &result)) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(columnText(stmt, c));
        rows.append(row);
    }
    finish(stmt, result);
}

const char *SqliteDatabase::Row::text(int column, int *size) const
{
    // A text that SQLite made, such as an entry's time, lacks the closing
    // NUL that sqlite3_column_text would add by copying it at every row;
    // read as bytes, it is taken as it is, with its length. Values of other
    // types become their text either way.
    const void *text =
        m_utf8 ? sqlite3_column_blob(m_stmt, column) : sqlite3_column_text(m_stmt, column);
    *size = text ? sqlite3_column_bytes(m_stmt, column) : 0;
    return static_cast<const char *>(text);
}

bool SqliteDatabase::holdsUtf8()
{
    if (m_encoding == Encoding::Unknown && isOpen) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const char *name = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            m_encoding = qstrcmp(name, "UTF-8") == 0 ? Encoding::Utf8 : Encoding::Other;
        }
        sqlite3_finalize(stmt);
    }
    return m_encoding == Encoding::Utf8;
}

sqlite3_stmt *SqliteDatabase::begin(const QString &sql, const QVariantList &values)
{
    return emptyResult() ? ready(statement(sql), values) : nullptr;
}

template <typename Values>
sqlite3_stmt *SqliteDatabase::begin(const char *sql, const Values &values)
{
    return emptyResult() ? ready(statement(sql), values) : nullptr;
}

bool SqliteDatabase::emptyResult()
{
    columnNames.clear();
    rows.clear();
    m_lastFailed = true;
    return isOpen;
}

template <typename Values>
sqlite3_stmt *SqliteDatabase::ready(sqlite3_stmt *stmt, const Values &values)
{
    if (!stmt) {
        noteResult(sqlite3_errcode(db));
        return nullptr;
    }
    // A file that failed is left as it is.
    if (m_failed && !sqlite3_stmt_readonly(stmt)) return nullptr;
    int index = 0;
    for (const QVariant &value : values)
        bindValue(stmt, ++index, value);
    return stmt;
}

int SqliteDatabase::columnCount(sqlite3_stmt *stmt)
{
    return sqlite3_column_count(stmt);
}

bool SqliteDatabase::nextRow(sqlite3_stmt *stmt, int *result)
{
    *result = sqlite3_step(stmt);
    return *result == SQLITE_ROW;
}

bool SqliteDatabase::finish(sqlite3_stmt *stmt, int result)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_lastFailed = result != SQLITE_DONE && (result & 0xff) != SQLITE_CONSTRAINT;
    noteResult(result);
    return !m_lastFailed;
}

bool SqliteDatabase::noteResult(int result)
{
    switch (result & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
    case SQLITE_CONSTRAINT: return false;
    default: fail(); return true;
    }
}

void SqliteDatabase::fail()
{
    if (m_failed) return;
    m_failed = true;
    if (m_onFailure) m_onFailure();
}

void SqliteDatabase::setFailureHandler(std::function<void()> handler)
{
    m_onFailure = std::move(handler);
    if (m_failed && m_onFailure) m_onFailure();
}

QString SqliteDatabase::columnText(sqlite3_stmt *stmt, int column)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, text ? sqlite3_column_bytes(stmt, column) : 0);
}

sqlite3_stmt *SqliteDatabase::statement(const QString &sql)
{
    if (sqlite3_stmt *kept = m_statements.value(sql)) return kept;
    sqlite3_stmt *stmt = compile(sql.toUtf8().constData());
    if (stmt) m_statements.insert(sql, stmt);
    return stmt;
}

sqlite3_stmt *SqliteDatabase::statement(const char *sql)
{
    // The statement keeps its text: it tells whether the address still
    // holds the text it was compiled from.
    if (sqlite3_stmt *kept = m_statementsByAddress.value(sql)) {
        if (qstrcmp(sqlite3_sql(kept), sql) == 0) return kept;
        sqlite3_finalize(kept);
        m_statementsByAddress.remove(sql);
    }
    sqlite3_stmt *stmt = compile(sql);
    if (stmt) m_statementsByAddress.insert(sql, stmt);
    return stmt;
}

sqlite3_stmt *SqliteDatabase::compile(const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    // Only the first statement of the text is compiled.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_reset(stmt);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!stmt) return nullptr; // a text without a statement
    if (m_statements.size() + m_statementsByAddress.size() >= MaxStatements) forgetStatements();
    return stmt;
}

void SqliteDatabase::forgetStatements()
{
    for (sqlite3_stmt *stmt : qAsConst(m_statements))
        sqlite3_finalize(stmt);
    for (sqlite3_stmt *stmt : qAsConst(m_statementsByAddress))
        sqlite3_finalize(stmt);
    m_statements.clear();
    m_statementsByAddress.clear();
}

bool SqliteDatabase::execute(const char *sql)
{
    return isOpen && !noteResult(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

void SqliteDatabase::beginBatch()
{
    // The write lock is taken at once: a batch that only later turned from
    // reading to writing could be refused, and its entries lost.
    if (m_batchDepth++ == 0 && !m_failed && execute("BEGIN IMMEDIATE")) ++m_batchesBegun;
}

quint64 SqliteDatabase::openBatch() const
{
    const bool open = m_batchDepth > 0 && isOpen && !sqlite3_get_autocommit(db);
    return open ? m_batchesBegun : 0;
}

qint64 SqliteDatabase::rowsChanged() const
{
    return isOpen ? sqlite3_total_changes(db) : 0;
}

qint64 SqliteDatabase::lastInsertedRowid() const
{
    return isOpen ? sqlite3_last_insert_rowid(db) : -1;
}

void SqliteDatabase::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !isOpen) return;
    // A failed statement may have ended the transaction already; a failed
    // commit must not leave it open for every later statement to join. A
    // batch in which the file failed is not kept: the file is left as it is.
    if (!sqlite3_get_autocommit(db) && (m_failed || !execute("COMMIT"))) execute("ROLLBACK");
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
