#ifndef SQLITEDATABASE_H
#define SQLITEDATABASE_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

// A thin wrapper over one SQLite connection. Runs one statement at a time and
// keeps its whole result as text, addressed by column name and row. Failures
// are not reported: a statement that fails leaves an empty or partial result.
class SqliteDatabase {
public:
    SqliteDatabase();
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool open(const QString &path);
    // Runs the first statement of sql. Each entry of values is bound to the
    // parameter of the same position (?1, ?2, ...), so that values never
    // become part of the SQL text: integers as integers, an invalid QVariant
    // as NULL, everything else (null strings included) as UTF-8 text.
    void query(const QString &sql, const QVariantList &values = {});
    QString value(const QString &column, int row) const;
    int rowCount() const;
    int userVersion();

    // How long a statement waits for a database that another connection
    // holds locked before it gives up.
    static const int BusyTimeoutMs = 5000;

private:
    sqlite3 *db;
    bool isOpen;
    QList<QStringList> rows;
    QStringList columnNames;
};

#endif
