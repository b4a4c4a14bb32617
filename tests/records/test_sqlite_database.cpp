// The SQLite wrapper: where it opens, what a result holds, and that values
// pass as bound parameters and survive any text.
#include <QtTest>

#include <sqlite3.h>
#include <thread>

#include "FileSizeLimit.h"
#include "FreshHome.h"
#include "records/SqliteDatabase.h"

namespace {

// The rows of table t that another connection to the file sees; -1 when it
// cannot look.
int rowsSeenElsewhere(const QString &file)
{
    sqlite3 *other = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(other, "SELECT count(*) FROM t", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(other);
    return rows;
}

} // namespace

class TestSqliteDatabase : public QObject {
    Q_OBJECT
private slots:
    void openCreatesFolderAndFile();
    void failedOpenLeavesEveryQueryEmpty();
    void resultsAreText();
    void valueOutsideTheResultIsEmpty_data();
    void valueOutsideTheResultIsEmpty();
    void onlyTheFirstStatementRuns();
    void constraintViolationStoresNothing();
    void boundValuesArriveUnchanged();
    void userVersion();
    void waitsForABusyDatabase();
    void eachStatementReachesTheDisk();
    void batchIsOneTransaction();
    void keptStatementsStartAfresh();
    void failedFileIsLeftAsItIs();
};

void TestSqliteDatabase::openCreatesFolderAndFile()
{
    FreshHome home;
    const QString file = home.path() + "/elsewhere.sqlite";
    SqliteDatabase db;
    QVERIFY(db.open(file));
    QVERIFY(QDir(home.appData()).exists());
    QVERIFY(QFile::exists(file));

    // Already open: the path is not looked at again.
    QVERIFY(QDir(home.appData()).removeRecursively());
    QVERIFY(db.open(home.path() + "/missing/other.sqlite"));
    QVERIFY(!QDir(home.appData()).exists());
}

void TestSqliteDatabase::failedOpenLeavesEveryQueryEmpty()
{
    FreshHome home;
    SqliteDatabase db;
    QVERIFY(!db.open(home.path() + "/no/such/folder/x.sqlite"));
    QVERIFY(db.failed());
    QVERIFY(QDir(home.appData()).exists());
    db.query("SELECT 1 AS one");
    QCOMPARE(db.rowCount(), 0);
    QCOMPARE(db.value("one", 0), QString());
    QCOMPARE(db.userVersion(), 0);

    SqliteDatabase byPath(home.path() + "/no/such/folder/y.sqlite");
    byPath.query("SELECT 1 AS one");
    QCOMPARE(byPath.rowCount(), 0);
}

void TestSqliteDatabase::resultsAreText()
{
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    db.query("CREATE TABLE t (n INTEGER, s TEXT)");
    QCOMPARE(db.rowCount(), 0);
    db.query("INSERT INTO t VALUES (42, NULL)");
    QCOMPARE(db.rowCount(), 0);
    db.query("INSERT INTO t VALUES (-7, 'Grüße')");

    db.query("SELECT n, s FROM t ORDER BY n DESC");
    QCOMPARE(db.rowCount(), 2);
    QCOMPARE(db.value("n", 0), QString("42"));
    QCOMPARE(db.value("s", 0), QString());
    QCOMPARE(db.value("n", 1), QString("-7"));
    QCOMPARE(db.value("s", 1), QString::fromUtf8("Grüße"));

    db.query("SELECT n FROM t WHERE n = 0");
    QCOMPARE(db.rowCount(), 0);

    // A statement that does not compile leaves an empty result, not the last one.
    db.query("SELECT n FROM t");
    db.query("SELEKT nonsense");
    QCOMPARE(db.rowCount(), 0);
    QCOMPARE(db.value("n", 0), QString());
}

void TestSqliteDatabase::valueOutsideTheResultIsEmpty_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("other case") << "Name" << 0;
    QTest::newRow("no such column") << "nope" << 0;
    QTest::newRow("row -1") << "name" << -1;
    QTest::newRow("row == rowCount") << "name" << 1;
}

void TestSqliteDatabase::valueOutsideTheResultIsEmpty()
{
    QFETCH(QString, column);
    QFETCH(int, row);
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    db.query("SELECT 'x' AS name");
    QCOMPARE(db.value("name", 0), QString("x"));
    QCOMPARE(db.value(column, row), QString());
}

void TestSqliteDatabase::onlyTheFirstStatementRuns()
{
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    db.query("CREATE TABLE a (x); CREATE TABLE b (x)");
    db.query("SELECT name FROM sqlite_master ORDER BY name");
    QCOMPARE(db.rowCount(), 1);
    QCOMPARE(db.value("name", 0), QString("a"));
}

void TestSqliteDatabase::constraintViolationStoresNothing()
{
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    db.query("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    db.query("INSERT INTO t VALUES (1, 'first')");
    db.query("INSERT INTO t VALUES (1, 'second')");
    db.query("SELECT v FROM t");
    QCOMPARE(db.rowCount(), 1);
    QCOMPARE(db.value("v", 0), QString("first"));
}

void TestSqliteDatabase::boundValuesArriveUnchanged()
{
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    db.query("CREATE TABLE t (n INTEGER, s TEXT NOT NULL, z TEXT)");
    const QString hostile = "O'Brien's 100% \"disk\"'); DROP TABLE t; -- _%";
    db.query("INSERT INTO t VALUES (?1, ?2, ?3)", {qint64(5000000000), hostile, QVariant()});
    // A null QString is empty text, so a NOT NULL column still takes it.
    db.query("INSERT INTO t VALUES (?1, ?2, ?3)", {7u, QString(), QString()});

    db.query("SELECT n, typeof(n) AS tn, s, z IS NULL AS zn FROM t ORDER BY n DESC");
    QCOMPARE(db.rowCount(), 2);
    QCOMPARE(db.value("n", 0), QString("5000000000"));
    QCOMPARE(db.value("tn", 0), QString("integer"));
    QCOMPARE(db.value("s", 0), hostile);
    QCOMPARE(db.value("zn", 0), QString("1"));
    QCOMPARE(db.value("n", 1), QString("7"));
    QCOMPARE(db.value("s", 1), QString(""));
    QCOMPARE(db.value("zn", 1), QString("0"));

    db.query("SELECT count(*) AS c FROM t WHERE s = ?1", {hostile});
    QCOMPARE(db.value("c", 0), QString("1"));
}

void TestSqliteDatabase::userVersion()
{
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    QCOMPARE(db.userVersion(), 0);
    db.query("PRAGMA user_version = 7");
    QCOMPARE(db.userVersion(), 7);
}

// Another connection (a second instance of the program) holds the write
// lock for a moment; the statement waits for it instead of failing.
void TestSqliteDatabase::waitsForABusyDatabase()
{
    FreshHome home;
    const QString file = home.path() + "/t.sqlite";
    SqliteDatabase db(file);
    db.query("CREATE TABLE t (v)");

    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    db.query("INSERT INTO t VALUES ('kept')");
    release.join();
    sqlite3_close(other);

    db.query("SELECT v FROM t");
    QCOMPARE(db.rowCount(), 1);
    QCOMPARE(db.value("v", 0), QString("kept"));
}

// Outside a batch each statement is its own transaction, synced before the
// call returns: a write-ahead log with full syncs, closed cleanly with the
// connection, compiled statements and all.
void TestSqliteDatabase::eachStatementReachesTheDisk()
{
    FreshHome home;
    const QString file = home.path() + "/t.sqlite";
    {
        SqliteDatabase db(file);
        db.query("PRAGMA journal_mode");
        QCOMPARE(db.value("journal_mode", 0), QString("wal"));
        db.query("PRAGMA synchronous");
        QCOMPARE(db.value("synchronous", 0), QString("2")); // FULL
        db.query("CREATE TABLE t (v)");
        for (int i = 0; i < 40; ++i) // more texts than are kept compiled
            db.query(QString("INSERT INTO t VALUES (%1)").arg(i));
        QCOMPARE(rowsSeenElsewhere(file), 40);
    }
    // The last connection to close folds the log back into the file.
    QVERIFY(!QFile::exists(file + "-wal"));
}

// A batch's statements are one transaction: other connections see none of
// them until the outermost batch ends, then all. A statement that fails
// inside it loses only itself.
void TestSqliteDatabase::batchIsOneTransaction()
{
    FreshHome home;
    const QString file = home.path() + "/t.sqlite";
    SqliteDatabase db(file);
    db.query("CREATE TABLE t (k INTEGER PRIMARY KEY)");

    db.beginBatch();
    db.query("INSERT INTO t VALUES (1)");
    db.beginBatch();
    db.query("INSERT INTO t VALUES (1)"); // fails on the key
    db.query("INSERT INTO t VALUES (2)");
    db.endBatch();
    db.query("SELECT count(*) AS n FROM t");
    QCOMPARE(db.value("n", 0), QString("2")); // its own statements see each other
    QCOMPARE(rowsSeenElsewhere(file), 0);
    db.endBatch();
    QCOMPARE(rowsSeenElsewhere(file), 2);

    db.endBatch(); // one end too many changes nothing
    db.query("INSERT INTO t VALUES (3)");
    QCOMPARE(rowsSeenElsewhere(file), 3);
    QVERIFY(!db.failed()); // a key violation is no failure of the file

    SqliteDatabase closed;
    closed.beginBatch();
    closed.query("SELECT 1 AS one");
    closed.endBatch();
    QCOMPARE(closed.rowCount(), 0);
}

// A statement kept compiled from an earlier call carries none of that call's
// values into the next.
void TestSqliteDatabase::keptStatementsStartAfresh()
{
    FreshHome home;
    SqliteDatabase db(home.path() + "/t.sqlite");
    const QString sql = "SELECT ?1 IS NULL AS unbound, ?2 AS second";
    db.query(sql, {5, "x"});
    QCOMPARE(db.value("unbound", 0), QString("0"));
    QCOMPARE(db.value("second", 0), QString("x"));
    db.query(sql);
    QCOMPARE(db.value("unbound", 0), QString("1"));
    QCOMPARE(db.value("second", 0), QString());

    // A statement kept for a text's address is not run for another text
    // that comes to stand there.
    char text[64];
    qstrcpy(text, "SELECT 1 AS first");
    db.query(text);
    QCOMPARE(db.value("first", 0), QString("1"));
    qstrcpy(text, "SELECT 2 AS other");
    db.query(text);
    QCOMPARE(db.value("other", 0), QString("2"));
    QCOMPARE(db.rowCount(), 1);
}

// A write the disk refuses fails the database, once: the batch it belonged
// to is not kept, and from then on only reading statements run, also once the
// disk has room again.
void TestSqliteDatabase::failedFileIsLeftAsItIs()
{
    FreshHome home;
    const QString file = home.path() + "/t.sqlite";
    SqliteDatabase db(file);
    int told = 0;
    db.setFailureHandler([&told] { ++told; });
    db.query("CREATE TABLE t (v)");
    db.query("INSERT INTO t VALUES ('kept')");
    QVERIFY(!db.failed());
    {
        FileSizeLimit full(1000);
        QVERIFY(full.active());
        db.beginBatch();
        db.query("INSERT INTO t VALUES ('in the batch')");
        db.query("INSERT INTO t VALUES (zeroblob(100000))");
        db.endBatch(); // the commit fails
    }
    QVERIFY(db.failed());
    QCOMPARE(told, 1);
    db.query("INSERT INTO t VALUES ('refused')");
    QVERIFY(db.lastStatementFailed());
    db.query("SELECT v FROM t");
    QVERIFY(!db.lastStatementFailed());
    QCOMPARE(db.rowCount(), 1);
    QCOMPARE(db.value("v", 0), QString("kept"));
    QCOMPARE(rowsSeenElsewhere(file), 1);
    QCOMPARE(told, 1);

    // A handler given later hears of the failure at once.
    db.setFailureHandler([&told] { told += 10; });
    QCOMPARE(told, 11);
}

QTEST_GUILESS_MAIN(TestSqliteDatabase)

#include "test_sqlite_database.moc"
