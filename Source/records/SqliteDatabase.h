#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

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
    // One row's column texts as SQLite holds them, UTF-8 (null for NULL),
    // valid only during the call.
    using TextRow = std::function<void(const char *const *texts, const int *sizes, int columns)>;
    // Runs the first statement of sql like query, but hands each row to
    // `row` and keeps no result (the last one is emptied): for results too
    // long to hold twice. False when the statement did not run to its end,
    // as lastStatementFailed.
    bool eachRow(const QString &sql, const QVariantList &values, const TextRow &row);

private:
    using RowHandler = std::function<void(sqlite3_stmt *, int columns)>;
    // Empties the last result, then runs the statement: `start` once before
    // the first step, `row` at each row. False when it did not run to its end.
    bool run(const QString &sql, const QVariantList &values, const RowHandler &start,
             const RowHandler &row);
    // Marks the database failed after a result that says the file cannot be
    // read or written; true for such a result.
    bool noteResult(int result);
    void fail();
    static QString columnText(sqlite3_stmt *stmt, int column);
    // The compiled statement of a text, kept for the next use of the same
    // text; null when it does not compile.
    sqlite3_stmt *statement(const QString &sql);
    void forgetStatements();
    // Runs a statement of the wrapper's own, leaving the last result alone.
    bool execute(const char *sql);

    sqlite3 *db;
    bool isOpen;
    QList<QStringList> rows;
    QStringList columnNames;
    QHash<QString, sqlite3_stmt *> m_statements;
    int m_batchDepth = 0;
    QString m_path;
    bool m_failed = false;
    bool m_lastFailed = false;
    std::function<void()> m_onFailure;
};
