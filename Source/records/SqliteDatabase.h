#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

// A thin wrapper over one SQLite connection. Runs one statement at a time and
// keeps its whole result as text, addressed by column name and row. A
// statement that fails leaves an empty or partial result. Each statement is
// its own transaction and on disk when query returns, except inside a batch
// (SqliteBatch), whose statements reach the disk together at its end.
//
// A file that cannot be opened, read or written (corrupt, not a database,
// unreadable, read-only, a full disk, locked for too long) marks the database
// failed for the rest of its life: from then on it is left as it is, and only
// statements that read still run. A constraint violation is no such failure.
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
    // The same for a text that stays where it is, such as a literal: its
    // compiled statement is found again by the text's address, without
    // reading the whole text.
    void query(const char *sql, const QVariantList &values = {});
    // The same, with the values written out at the call, bound as they stand.
    void query(const char *sql, std::initializer_list<QVariant> values);
    QString value(const QString &column, int row) const;
    int rowCount() const;
    int userVersion();

    // The path given to open.
    QString path() const { return m_path; }
    // True once the file could not be opened, read or written.
    bool failed() const { return m_failed; }
    // True when the last statement did not run to its end (not open, refused,
    // or failed); its result may then be partial. A constraint violation
    // counts as run.
    bool lastStatementFailed() const { return m_lastFailed; }
    // Called once, when the database fails, or at once when it already has.
    // It must not use the database.
    void setFailureHandler(std::function<void()> handler);

    // Opens and closes a batch: the statements between run in one
    // transaction. Batches nest; the outermost one counts.
    void beginBatch();
    void endBatch();

    // How long a statement waits for a database that another connection
    // holds locked before it gives up.
    static const int BusyTimeoutMs = 5000;

protected:
    // A number of the batch now open, one of its own for each batch; 0 when
    // no batch holds a transaction open.
    quint64 openBatch() const;
    // The rows that statements have inserted, changed or deleted through
    // this connection since it opened.
    qint64 rowsChanged() const;
    // The rowid of the row that this connection inserted last.
    qint64 lastInsertedRowid() const;

    // One row of a statement that eachRow reads: its columns' texts as SQLite
    // holds them, UTF-8, valid only during the call.
    class Row {
    public:
        int columns() const { return m_columns; }
        // The column's text and its length in bytes; null for NULL.
        const char *text(int column, int *size) const;

    private:
        friend class SqliteDatabase;
        Row(sqlite3_stmt *stmt, int columns, bool utf8)
            : m_stmt(stmt), m_columns(columns), m_utf8(utf8)
        {
        }
        sqlite3_stmt *m_stmt;
        int m_columns;
        bool m_utf8; // the file holds its texts as UTF-8
    };
    // Runs the first statement of sql like query, but hands each row to
    // `onRow` (called with a const Row&) and keeps no result (the last one
    // is emptied): for results too long to hold twice. False when the
    // statement did not run to its end, as lastStatementFailed.
    template <typename OnRow>
    bool eachRow(const QString &sql, const QVariantList &values, OnRow &&onRow)
    {
        const bool utf8 = holdsUtf8();
        sqlite3_stmt *stmt = begin(sql, values);
        if (!stmt) return false;
        const Row row(stmt, columnCount(stmt), utf8);
        int result = 0;
        while (nextRow(stmt, &result))
            onRow(row);
        return finish(stmt, result);
    }

private:
    // Empties the last result and readies the statement of sql with its
    // values bound; null when it cannot run.
    sqlite3_stmt *begin(const QString &sql, const QVariantList &values);
    template <typename Values>
    sqlite3_stmt *begin(const char *sql, const Values &values);
    // Empties the last result; true when a statement can run.
    bool emptyResult();
    // Binds the values to a compiled statement; null when it cannot run.
    template <typename Values>
    sqlite3_stmt *ready(sqlite3_stmt *stmt, const Values &values);
    // Runs the statement begun and keeps its result.
    void keepResult(sqlite3_stmt *stmt);
    static int columnCount(sqlite3_stmt *stmt);
    // True when the file keeps its texts as UTF-8 (as every file the program
    // makes does), so that they can be read as they are stored.
    bool holdsUtf8();
    // Steps the statement; true at a row, else its result is in *result.
    static bool nextRow(sqlite3_stmt *stmt, int *result);
    // Readies the statement for its next use and notes how it ended; false
    // when it did not run to its end.
    bool finish(sqlite3_stmt *stmt, int result);
    // Marks the database failed after a result that says the file cannot be
    // read or written; true for such a result.
    bool noteResult(int result);
    void fail();
    static QString columnText(sqlite3_stmt *stmt, int column);
    // The compiled statement of a text, kept for the next use of the same
    // text; null when it does not compile.
    sqlite3_stmt *statement(const QString &sql);
    sqlite3_stmt *statement(const char *sql);
    sqlite3_stmt *compile(const char *sql);
    void forgetStatements();
    // Runs a statement of the wrapper's own, leaving the last result alone.
    bool execute(const char *sql);

    sqlite3 *db;
    bool isOpen;
    QList<QStringList> rows;
    QStringList columnNames;
    QHash<QString, sqlite3_stmt *> m_statements;
    QHash<const char *, sqlite3_stmt *> m_statementsByAddress;
    int m_batchDepth = 0;
    quint64 m_batchesBegun = 0;
    QString m_path;
    bool m_failed = false;
    bool m_lastFailed = false;
    enum class Encoding { Unknown, Utf8, Other } m_encoding = Encoding::Unknown;
    std::function<void()> m_onFailure;
};
