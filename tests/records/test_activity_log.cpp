// The activity log in a real SQLite file under a fresh home per case.
#include <QtTest>

#include <memory>
#include <sqlite3.h>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "FreshHome.h"
#include "ReadOnlyPath.h"
#include "records/ActivityLog.h"
#include "records/SqliteBatch.h"

namespace {

// Every entry's text, oldest first.
QStringList allDetails(ActivityLog &log)
{
    // rowid breaks ties between entries with the same timestamp, keeping the order they were
    // inserted in.
    log.query("SELECT details FROM activity ORDER BY timestamp, rowid");
    QStringList out;
    for (int i = 0; i < log.rowCount(); ++i)
        out << log.value("details", i);
    return out;
}

// Adds a product and makes it current, as the main window does after a scan.
int addCurrent(ActivityLog &log, int pid, const QString &name, const QString &serial,
               const QString &firmware = "1.0")
{
    // addDevice alone does not make a product current. Entries are written only after setDevice
    // names it, as newProductGetsEntriesOnlyOnceCurrent shows.
    log.addDevice(pid, name, serial, firmware);
    log.setDevice(pid, name, serial);
    return log.currentDeviceId();
}

// A whole number of seconds, so stored timestamps can be compared as the text 1700000000.
const QDateTime At = QDateTime::fromSecsSinceEpoch(1700000000);

// A log of `count` entries of one product, one a second from At, closed.
void seedLog(int count)
{
    // All additions happen while a SqliteBatch on the log is alive. Both are destroyed at return,
    // so the file is closed for the next opener.
    ActivityLog log;
    const SqliteBatch batch(log);
    addCurrent(log, 55, "Forensic DuoBerth", "AB12");
    for (int i = 0; i < count; ++i) {
        // One second apart, so each entry has its own (timestamp, device_id) key and none are
        // joined into another.
        const QDateTime when = At.addSecs(i);
        log.addEntry(QString("entry %1").arg(i), &when);
    }
}

// What happens to a product's new row between its adding and its lookup.
enum class Meanwhile { Nothing, LogCleared, RowDeleted, SerialLengthenedTwice, RowReusedElsewhere };

// Each entry's text after the serial of the product whose row it names, or
// "none" when no product has that row.
QStringList entriesByRow(ActivityLog &log)
{
    // The LEFT JOIN keeps entries whose device_id names no row, and coalesce labels them none.
    // Ordering by text keeps the list stable.
    log.query("SELECT coalesce( d.serial, 'none' ) AS s, a.details AS t FROM activity a "
              "LEFT JOIN devices d ON d.rowid = a.device_id ORDER BY a.details");
    QStringList out;
    for (int i = 0; i < log.rowCount(); ++i)
        out << log.value("s", i) + ": " + log.value("t", i);
    return out;
}

// How a case breaks the log's file, or the home it lives in.
enum class Broken { NotADatabase, Truncated, Folder, ReadOnlyHome, ReadOnlyFile, FullDisk };

} // namespace

// Registered so that Meanwhile and Broken can serve as table columns in the _data functions.
Q_DECLARE_METATYPE(Meanwhile)
Q_DECLARE_METATYPE(Broken)

class TestActivityLog : public QObject {
    Q_OBJECT
private slots:
    void constructionCreatesSchemaAndKeepsRows();
    void newProductGetsEntriesOnlyOnceCurrent();
    void productAddedInABatchIsFoundAgain_data();
    void productAddedInABatchIsFoundAgain();
    void serialMatchesAndLengthens();
    void serialMatch_data();
    void serialMatch();
    void sequentialSerialsAreTwoProducts();
    void renamedProductKeepsItsRow();
    void firmwareChangeIsLoggedOnce();
    void detectionText_data();
    void detectionText();
    void entryTexts_data();
    void entryTexts();
    void entriesInOneSecondAreAllKept();
    void hostileTextsAreStoredUnchanged();
    void listings();
    void entriesComeBackAsStored_data();
    void entriesComeBackAsStored();
    void clearLog();
    void unusableDatabaseIsSilent();
    void brokenLogIsLeftAsItIs_data();
    void brokenLogIsLeftAsItIs();
};

void TestActivityLog::constructionCreatesSchemaAndKeepsRows()
{
    FreshHome home;
    // The database is log.sqlite under the fresh home's application-data folder.
    QCOMPARE(ActivityLog::databasePath(), home.appData() + "/log.sqlite");
    {
        // A log opened later touches nothing until then.
        ActivityLog later(ActivityLog::Opening::Later);
        // With Opening::Later, addDevice before openFile neither creates the folder nor stores the
        // product. The lookup after opening finds nothing.
        later.addDevice(55, "Forensic DuoBerth", "AB12", "1.0");
        QVERIFY(!QDir(home.appData()).exists());
        later.openFile();
        QVERIFY(QFile::exists(home.appData() + "/log.sqlite"));
        QCOMPARE(later.lookupDeviceId(55, "Forensic DuoBerth", "AB12"), -1);
    }
    {
        ActivityLog log;
        QVERIFY(QFile::exists(home.appData() + "/log.sqlite"));
        addCurrent(log, 55, "Forensic DuoBerth", "AB12");
        log.addEntry("kept", &At);

        // The statements exactly as older readers of the file created them.
        log.query("SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
        // Only the activity and devices tables exist, and ORDER BY name puts activity first.
        QCOMPARE(log.rowCount(), 2);
        // The statements are compared character for character, spacing and backticks included,
        // because sqlite_master keeps the CREATE text exactly as it was given.
        QCOMPARE(log.value("sql", 0),
                 QString("CREATE TABLE `activity` (      `timestamp` INTEGER NOT NULL ,      "
                         "`device_id` INTEGER NOT NULL,      `details` TEXT,      FOREIGN KEY "
                         "(`device_id`)  REFERENCES `devices`(rowid),      PRIMARY KEY "
                         "(`timestamp`, `device_id`))"));
        QCOMPARE(log.value("sql", 1),
                 QString("CREATE TABLE `devices` (      `product_id` INTEGER NOT NULL,      "
                         "`name` TEXT NOT NULL ,      `serial` TEXT NOT NULL ,      `firmware` "
                         "TEXT,      PRIMARY KEY (`product_id`, `serial`))"));
        // Numbers are stored as integers, as the pasted texts were converted.
        log.query("SELECT typeof(product_id) AS p, typeof(timestamp) AS t, typeof(device_id) AS d "
                  "FROM devices, activity");
        QCOMPARE(log.value("p", 0), QString("integer"));
        QCOMPARE(log.value("t", 0), QString("integer"));
        QCOMPARE(log.value("d", 0), QString("integer"));
    }
    // A third log on the same file finds both the entry and the product, so both were written to
    // the file.
    ActivityLog again;
    QCOMPARE(allDetails(again), QStringList{"kept"});
    QVERIFY(again.lookupDeviceId(55, "Forensic DuoBerth", "AB12") != -1);
}

void TestActivityLog::newProductGetsEntriesOnlyOnceCurrent()
{
    FreshHome home;
    ActivityLog log;
    // With no current product, the entry is dropped rather than stored without a device.
    log.addEntry("no device yet");
    log.addDevice(7, "Bay", "S1", "1.0");
    // After addDevice, currentDeviceId is no longer -1, yet this entry is still dropped until
    // setDevice names the product.
    log.addEntry("dropped");
    QVERIFY(log.currentDeviceId() != -1);
    log.setDevice(7, "Bay", "S1");
    log.addEntry("written");
    QCOMPARE(allDetails(log), QStringList{"written"});
}

void TestActivityLog::productAddedInABatchIsFoundAgain_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<QStringList>("entries");

    // entriesByRow puts the stored serial before each text, so "AB: one" means entry one landed on
    // AB's row.
    const QStringList both{"AB: one", "XY: two"};
    QTest::newRow("nothing") << Meanwhile::Nothing << both;
    // clearLog(-1) empties both tables, so neither lookup finds a row and both entries are
    // dropped.
    QTest::newRow("log cleared") << Meanwhile::LogCleared << QStringList();
    // Only AB's row is deleted, so XY's entry is still written.
    QTest::newRow("row deleted") << Meanwhile::RowDeleted << QStringList{"XY: two"};
    // AB becomes ABC, then ABCD: two characters longer than AB, no longer
    // the same product.
    QTest::newRow("serial lengthened twice")
        << Meanwhile::SerialLengthenedTwice << QStringList{"XY: two"};
    // After the batch, another program empties the log and adds products,
    // which take the rows over.
    QTest::newRow("row reused elsewhere") << Meanwhile::RowReusedElsewhere << QStringList();
}

// The main window adds every product of a scan, then looks each new one up
// again to log it: a product looked up finds its row, or none once the row
// has gone, however the lookup comes to it.
void TestActivityLog::productAddedInABatchIsFoundAgain()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QStringList, entries);
    FreshHome home;
    ActivityLog log;
    {
        // Both products are added inside the batch. Every change made by the switch also happens
        // before the batch ends.
        const SqliteBatch batch(log);
        log.addDevice(7, "Bay", "AB", "1.0");
        log.addDevice(7, "Bay", "XY", "1.0");
        switch (meanwhile) {
        case Meanwhile::LogCleared: log.clearLog(-1); break;
        case Meanwhile::RowDeleted: log.query("DELETE FROM devices WHERE serial = 'AB'"); break;
        case Meanwhile::SerialLengthenedTwice:
            // Each serial one character longer updates the stored serial in place, as
            // serialMatchesAndLengthens shows. AB's row ends as ABCD and no longer matches AB.
            log.addDevice(7, "Bay", "ABC", "1.0");
            log.addDevice(7, "Bay", "ABCD", "1.0");
            break;
        default: break;
        }
        // For RowReusedElsewhere, the lookups wait until the batch is over and another log has
        // rebuilt the tables.
        if (meanwhile != Meanwhile::RowReusedElsewhere) {
            log.setDevice(7, "Bay", "AB");
            log.addEntry("one", &At);
            log.setDevice(7, "Bay", "XY");
            log.addEntry("two", &At);
        }
    }
    if (meanwhile == Meanwhile::RowReusedElsewhere) {
        {
            // A second ActivityLog on the same file clears everything. Because SQLite starts
            // rowids at 1 again once a table is empty, O1 and O2 take the rows AB and XY had.
            ActivityLog other;
            other.clearLog(-1);
            other.addDevice(8, "Other", "O1", "1.0");
            other.addDevice(8, "Other", "O2", "1.0");
        }
        // log must not attach entries to rows that now hold O1 and O2. The expected list is empty,
        // so both entries are dropped.
        log.setDevice(7, "Bay", "AB");
        log.addEntry("one", &At);
        log.setDevice(7, "Bay", "XY");
        log.addEntry("two", &At);
    }
    QCOMPARE(entriesByRow(log), entries);
}

void TestActivityLog::serialMatchesAndLengthens()
{
    FreshHome home;
    ActivityLog log;
    log.addDevice(7, "Bay", "ABCD", "1.0");
    const int id = log.lookupDeviceId(7, "Bay", "ABCD");
    QVERIFY(id != -1);

    // A serial one character longer replaces the stored one in the same row instead of adding a
    // second row.
    log.addDevice(7, "Bay", "ABCDE", "1.0");
    log.query("SELECT serial FROM devices");
    QCOMPARE(log.value("serial", 0), QString("ABCDE"));
    // Reporting the shorter serial again keeps the longer stored one and adds nothing, so count(*)
    // stays 1.
    log.addDevice(7, "Bay", "ABCD", "1.0");
    log.query("SELECT serial, count(*) AS n FROM devices");
    QCOMPARE(log.value("serial", 0), QString("ABCDE"));
    QCOMPARE(log.value("n", 0), QString("1"));

    // A lookup needs the product id and a matching serial. An unknown serial under another name,
    // or the same serial under product 8, finds nothing.
    QCOMPARE(log.lookupDeviceId(7, "Other", "ZZZ"), -1);
    QCOMPARE(log.lookupDeviceId(8, "Bay", "ABCDE"), -1);
}

void TestActivityLog::serialMatch_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<bool>("same");

    QTest::newRow("equal") << "BB3-00003"
                           << "BB3-00003" << true;
    // A serial matches when it equals the other or is the other minus its last character, in
    // either direction. Two characters apart, or a different last character, does not match.
    QTest::newRow("read one short") << "BB3-00003"
                                    << "BB3-0000" << true;
    QTest::newRow("stored one short") << "BB3-0000"
                                      << "BB3-00003" << true;
    QTest::newRow("sequential") << "BB3-00003"
                                << "BB3-00004" << false;
    QTest::newRow("two short") << "BB3-00003"
                               << "BB3-000" << false;
    QTest::newRow("two longer") << "BB3-000"
                                << "BB3-00003" << false;
    // The comparison is case-sensitive.
    QTest::newRow("case differs") << "bb3-00003"
                                  << "BB3-00003" << false;
    // '_' and '%' are compared as plain characters, not as LIKE wildcards.
    QTest::newRow("wildcards are letters") << "BB3-00003"
                                           << "BB3_0000" << false;
    QTest::newRow("percent is a letter") << "BB3-00003"
                                         << "BB%" << false;
    // An empty reported serial matches only a one-character stored serial, by the same one-short
    // rule.
    QTest::newRow("empty, one stored letter") << "Q"
                                              << "" << true;
    QTest::newRow("empty, longer stored") << "QR"
                                          << "" << false;
    QTest::newRow("one letter, longer stored") << "QRS"
                                               << "Q" << false;
    // Length counts characters, not bytes or UTF-16 units. The last character in the next row lies
    // outside 16 bits and is two UTF-16 units, yet dropping it still counts as one short.
    QTest::newRow("beyond ASCII") << "\u00c9T\u00c9"
                                  << "\u00c9T" << true;
    QTest::newRow("last character beyond 16 bits") << "AB\U0001F600"
                                                   << "AB" << true;
}

// The lookup takes a stored product for the reported one only when the two
// serials are equal or one is the other read one character short.
void TestActivityLog::serialMatch()
{
    QFETCH(QString, stored);
    QFETCH(QString, reported);
    QFETCH(bool, same);
    FreshHome home;
    ActivityLog log;
    log.addDevice(7, "Bay", stored, "1.0");
    // The stored serial's own lookup gives the row id that the reported serial must either match
    // or miss.
    const int id = log.lookupDeviceId(7, "Bay", stored);
    QVERIFY(id != -1);
    QCOMPARE(log.lookupDeviceId(7, "Bay", reported), same ? id : -1);
}

// Two products of one model with sequential serials: two rows, and each
// product's entries stay its own.
void TestActivityLog::sequentialSerialsAreTwoProducts()
{
    FreshHome home;
    ActivityLog log;
    log.addDevice(51, "Berth Bay 3", "BB3-00003", "1.0");
    // BB3-00004 is neither equal to BB3-00003 nor one character longer or shorter, so it gets its
    // own row.
    log.addDevice(51, "Berth Bay 3", "BB3-00004", "1.0");
    const int third = addCurrent(log, 51, "Berth Bay 3", "BB3-00003");
    log.addEntry("third", &At);
    const int fourth = addCurrent(log, 51, "Berth Bay 3", "BB3-00004");
    log.addEntry("fourth", &At);
    QVERIFY(third != -1 && fourth != -1 && third != fourth);

    QStringList thirdEntries, fourthEntries;
    // entries() with a row id lists only that row's entries. Each line starts with a bracketed
    // time stamp, so the text is checked with endsWith.
    log.entries(&thirdEntries, third);
    log.entries(&fourthEntries, fourth);
    QCOMPARE(thirdEntries.size(), 1);
    QVERIFY(thirdEntries[0].endsWith("] third"));
    QCOMPARE(fourthEntries.size(), 1);
    QVERIFY(fourthEntries[0].endsWith("] fourth"));
    log.query("SELECT serial FROM devices ORDER BY serial");
    QCOMPARE(log.value("serial", 0), QString("BB3-00003"));
    QCOMPARE(log.value("serial", 1), QString("BB3-00004"));
}

// A catalog rename keeps the product's (product id, serial) row, which the
// insert can never take again; the exact serial still finds it.
void TestActivityLog::renamedProductKeepsItsRow()
{
    FreshHome home;
    ActivityLog log;
    const int id = addCurrent(log, 7, "Old Name", "SER1");
    QVERIFY(id != -1);
    // The same product id and serial under a new name finds the old row. The name stored in the
    // row stays Old Name, as checked below.
    QCOMPARE(addCurrent(log, 7, "New Name", "SER1"), id);
    log.addEntry("after rename", &At);
    QCOMPARE(allDetails(log), QStringList{"after rename"});
    log.query("SELECT name, count(*) AS n FROM devices");
    QCOMPARE(log.value("name", 0), QString("Old Name"));
    QCOMPARE(log.value("n", 0), QString("1"));
    // A new name with a serial that matches nothing finds no row.
    QCOMPARE(log.lookupDeviceId(7, "New Name", "OTHER"), -1);
}

void TestActivityLog::firmwareChangeIsLoggedOnce()
{
    FreshHome home;
    ActivityLog log;
    addCurrent(log, 7, "Bay", "S1", "1.0");
    // The first change to 2.0 is logged with the current and previous versions and is stored. The
    // repeat finds 2.0 already stored and logs nothing.
    log.addDevice(7, "Bay", "S1", "2.0");
    log.addDevice(7, "Bay", "S1", "2.0");
    QCOMPARE(allDetails(log),
             QStringList{"Firmware for Bay (S1) has changed since last detected. Current: 2.0. "
                         "Previous: 1.0."});
    log.query("SELECT firmware FROM devices");
    QCOMPARE(log.value("firmware", 0), QString("2.0"));
}

void TestActivityLog::detectionText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("driveSerial");
    QTest::addColumn<int>("status");   // -99: no status given
    QTest::addColumn<QString>("text"); // empty: nothing written

    // With neither a product name nor a drive model, nothing is written, whatever the serials and
    // status.
    QTest::newRow("nothing to say") << ""
                                    << "S1"
                                    << ""
                                    << "D1" << 1 << "";
    QTest::newRow("full") << "Bay"
                          << "S1"
                          << "ACME HD"
                          << "D1" << -99 << "Detected Bay (S1) connected to drive ACME HD (D1).";
    // Each serial is shown in parentheses only when it is not empty, and the drive part only when
    // a model is given.
    QTest::newRow("no drive") << "Bay"
                              << "S1"
                              << ""
                              << "" << -99 << "Detected Bay (S1).";
    QTest::newRow("no serials") << "Bay"
                                << ""
                                << "ACME HD"
                                << "" << -99 << "Detected Bay connected to drive ACME HD.";
    QTest::newRow("no name") << ""
                             << ""
                             << "ACME HD"
                             << "D1" << -99 << "Detected drive ACME HD (D1).";
    // A status is reported only for a name containing Forensic DuoBerth in any letter case. 1
    // reads as write-blocked and 0 as read/write; -1 adds nothing.
    QTest::newRow("DuoBerth blocked")
        << "Forensic DuoBerth"
        << "S1"
        << ""
        << "" << 1 << "Detected Forensic DuoBerth (S1). Device is write-blocked.";
    QTest::newRow("DuoBerth any case")
        << "my FORENSIC duoberth"
        << ""
        << ""
        << "" << 0 << "Detected my FORENSIC duoberth. Device is read/write.";
    QTest::newRow("DuoBerth unknown status") << "Forensic DuoBerth"
                                             << ""
                                             << ""
                                             << "" << -1 << "Detected Forensic DuoBerth.";
    // Bay with status 1 gets no status text.
    QTest::newRow("status of another product") << "Bay"
                                               << ""
                                               << ""
                                               << "" << 1 << "Detected Bay.";
}

void TestActivityLog::detectionText()
{
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(QString, model);
    QFETCH(QString, driveSerial);
    QFETCH(int, status);
    QFETCH(QString, text);

    FreshHome home;
    ActivityLog log;
    addCurrent(log, 7, name, serial);
    // -99 in the table becomes a null status pointer.
    log.logDetection(model, driveSerial, &At, status == -99 ? nullptr : &status);
    QCOMPARE(allDetails(log), text.isEmpty() ? QStringList() : QStringList{text});
    if (!text.isEmpty()) {
        log.query("SELECT timestamp FROM activity");
        // The entry uses the time it was given, stored as whole epoch seconds.
        QCOMPARE(log.value("timestamp", 0), QString("1700000000"));
    }
}

void TestActivityLog::entryTexts_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");

    QTest::newRow("hash verified")
        << "S1"
        << "hash"
        << "abc" << 1 << "Firmware hash calculated and verified for Bay (S1). Hash: abc.";
    QTest::newRow("hash empty") << ""
                                << "hash"
                                << "" << 0
                                << "Firmware hash calculated for Bay. Hash: Unavailable.";
    // Write-block results -1 and 0 both read as failed to complete. 1 is read/write and 2 is
    // write-blocked.
    QTest::newRow("wb failed") << "S1"
                               << "wb"
                               << "" << -1 << "Write-block test for Bay (S1) failed to complete.";
    QTest::newRow("wb not run") << "S1"
                                << "wb"
                                << "" << 0 << "Write-block test for Bay (S1) failed to complete.";
    QTest::newRow("wb read/write") << "S1"
                                   << "wb"
                                   << "" << 1
                                   << "Write-block test for Bay (S1) completed successfully. The "
                                      "device is read/write.";
    QTest::newRow("wb blocked") << "S1"
                                << "wb"
                                << "" << 2
                                << "Write-block test for Bay (S1) completed successfully. The "
                                   "device is write-blocked.";
    // logHpaDcoChanged(1, 9) names 1 as the bypass setting and shows 9 as Unknown.
    QTest::newRow("hpa/dco") << "S1"
                             << "hpadco"
                             << "" << 1
                             << "HPA/DCO behavior changed from \"Temporarily bypass HPA\" to "
                                "\"Unknown\" for Bay (S1).";
    // logFirmwareCheck(false, …) reads as a failed check whatever the other arguments are. (true,
    // true, version) reads as an update found, and (true, false, …) as none.
    QTest::newRow("check failed") << "S1"
                                  << "fail"
                                  << "" << 0 << "Firmware check failed for Bay (S1).";
    QTest::newRow("update found") << "S1"
                                  << "found"
                                  << "2.5" << 0
                                  << "Firmware update found for Bay (S1). Please update to 2.5.";
    // The "Please update to" part is added only when the version is not empty.
    QTest::newRow("update, no version") << "S1"
                                        << "found"
                                        << "" << 0 << "Firmware update found for Bay (S1).";
    QTest::newRow("no update") << ""
                               << "none"
                               << "" << 0 << "No firmware updates found for Bay.";
    // An empty previous version leaves out the Previous part.
    QTest::newRow("changed, no previous") << "S1"
                                          << "changed"
                                          << "2.0" << 0
                                          << "Firmware for Bay (S1) has changed since last "
                                             "detected. Current: 2.0.";
}

void TestActivityLog::entryTexts()
{
    QFETCH(QString, serial);
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(int, n);

    FreshHome home;
    ActivityLog log;
    addCurrent(log, 7, "Bay", serial);
    // Each row calls exactly one logger. "text" is compared with the first entry, or with an empty
    // string when nothing was written.
    if (op == "hash") log.logFirmwareHash(arg, n);
    if (op == "wb") log.logWriteBlockTest(n);
    if (op == "hpadco") log.logHpaDcoChanged(n, 9);
    if (op == "fail") log.logFirmwareCheck(false, true, "9.9");
    if (op == "found") log.logFirmwareCheck(true, true, arg);
    if (op == "none") log.logFirmwareCheck(true, false, "9.9");
    if (op == "changed") log.logFirmwareChanged(arg, "");
    QTEST(allDetails(log).value(0), "text");
}

// The schema admits one entry per product and second; a burst must not lose
// the later entries.
void TestActivityLog::entriesInOneSecondAreAllKept()
{
    FreshHome home;
    ActivityLog log;
    addCurrent(log, 7, "Bay", "S1");
    log.addEntry("first.", &At);
    log.addEntry("second.", &At);
    log.addEntry("third.", &At);
    const QDateTime next = At.addSecs(1);
    log.addEntry("later.", &next);
    // Entries in the same second for one product are joined into the first one's text, separated
    // by a space, and keep its timestamp. The next second starts a new entry.
    QCOMPARE(allDetails(log), (QStringList{"first. second. third.", "later."}));
    log.query("SELECT timestamp FROM activity ORDER BY timestamp");
    QCOMPARE(log.value("timestamp", 0), QString("1700000000"));
}

void TestActivityLog::hostileTextsAreStoredUnchanged()
{
    FreshHome home;
    ActivityLog log;
    const QString name = "O'Neil's 100% Bay";
    const QString serial = "S'1_%";
    // Quotes, percent signs, underscores and an SQL fragment go into every field. Each must come
    // back unchanged, with devices() still holding exactly one row.
    const QString model = "X'); DELETE FROM devices; --";
    addCurrent(log, 7, name, serial, "1.0'");
    log.logDetection(model, "d'%", &At, nullptr);

    QList<QPair<QString, int>> devices;
    log.devices(&devices);
    QCOMPARE(devices.size(), 1);
    // devices() labels a product as "name (serial)".
    QCOMPARE(devices[0].first, name + " (" + serial + ")");
    QStringList details = allDetails(log);
    QCOMPARE(details, QStringList{"Detected " + name + " (" + serial + ") connected to drive " +
                                  model + " (d'%)."});
    log.query("SELECT firmware FROM devices");
    QCOMPARE(log.value("firmware", 0), QString("1.0'"));
}

void TestActivityLog::listings()
{
    FreshHome home;
    ActivityLog log;
    const int a = addCurrent(log, 7, "Bay", "S1");
    log.addEntry("a old", &At);
    const QDateTime later = At.addSecs(3600);
    log.addEntry("a new", &later);
    const int b = addCurrent(log, 8, "Block", "");
    log.addEntry("b", &At);

    // entries() appends to the list it is given, so "kept" stays first, and lists newest first.
    QStringList lines{"kept"};
    log.entries(&lines, a);
    const QString stamp = At.toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    const QString laterStamp = later.toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    QCOMPARE(lines, (QStringList{"kept", "[" + laterStamp + "] a new", "[" + stamp + "] a old"}));
    lines.clear();
    // -1 lists the entries of every product, three here, again newest first.
    log.entries(&lines, -1);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.first(), "[" + laterStamp + "] a new");

    // An entry without text, as another program may have stored it.
    const QDateTime earlier = At.addSecs(-60);
    // A NULL details column is listed as a stamp with nothing after it.
    log.query("INSERT INTO activity VALUES (?1, ?2, NULL)", {earlier.toSecsSinceEpoch(), b});
    lines.clear();
    log.entries(&lines, b);
    QCOMPARE(lines,
             (QStringList{"[" + stamp + "] b",
                          "[" + earlier.toLocalTime().toString("yyyy-MM-dd HH:mm:ss") + "] "}));

    // devices() replaces the list it is given, dropping "stale". An empty serial leaves out the
    // parentheses.
    QList<QPair<QString, int>> devices{{"stale", 99}};
    log.devices(&devices);
    QCOMPARE(devices, (QList<QPair<QString, int>>{{"Bay (S1)", a}, {"Block", b}}));
}

void TestActivityLog::entriesComeBackAsStored_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("UTF-16le") << "UTF-16le";
    QTest::newRow("UTF-16be") << "UTF-16be";
}

// Each line is its entry whole, whatever the file keeps: a file made by
// another program may hold its texts as UTF-16, and numbers where the log
// writes text.
void TestActivityLog::entriesComeBackAsStored()
{
    QFETCH(QString, encoding);
    FreshHome home;
    QVERIFY(QDir().mkpath(home.appData()));
    {
        // SQLite creates the file directly with the row's text encoding and one unrelated table,
        // before ActivityLog first opens it.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(ActivityLog::databasePath().toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray pragma = "PRAGMA encoding = '" + encoding.toLatin1() + "'";
        QCOMPARE(sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ActivityLog log;
    log.query("PRAGMA encoding");
    // ActivityLog keeps the file's encoding instead of rebuilding the file.
    QCOMPARE(log.value("encoding", 0), encoding);
    const int id = addCurrent(log, 7, QString::fromUtf8("Bäy"), "S1");
    // Non-ASCII text, one character beyond 16 bits, a NUL and then more text, so the whole text
    // must survive past the NUL.
    const QString text = QString::fromUtf8("Détecté ✓ 日本 \xF0\x9F\x92\xBE") + QChar(0) + "after";
    log.addEntry(text, &At);
    const QVariantList values{At.addSecs(1).toSecsSinceEpoch(), id};
    // The details are stored as the integer 42, and one second later as an empty string.
    log.query("INSERT INTO activity VALUES (?1, ?2, 42)", values);
    log.query("INSERT INTO activity VALUES (?1 + 1, ?2, '')", values);

    const auto stamp = [](int seconds) {
        return "[" + At.addSecs(seconds).toLocalTime().toString("yyyy-MM-dd HH:mm:ss") + "] ";
    };
    // Newest first: the empty text gives a bare stamp, 42 is shown as text, and the original comes
    // back whole, NUL included.
    const QStringList expected{stamp(2), stamp(1) + "42", stamp(0) + text};
    QStringList lines;
    log.entries(&lines, id);
    QCOMPARE(lines, expected);
    lines.clear();
    // Listing all products gives the same lines, because only one product has entries.
    log.entries(&lines, -1);
    QCOMPARE(lines, expected);
}

void TestActivityLog::clearLog()
{
    FreshHome home;
    ActivityLog log;
    const int other = addCurrent(log, 8, "Other", "O1");
    log.addEntry("other", &At);
    const int current = addCurrent(log, 7, "Bay", "S1");
    log.addEntry("one", &At);

    // Clearing another product leaves the current one's entries flowing.
    log.clearLog(other);
    // Clearing a row id removes that product's row and its entries. "other" is gone from the list
    // below.
    QCOMPARE(log.lookupDeviceId(8, "Other", "O1"), -1);
    const QDateTime t2 = At.addSecs(1);
    log.addEntry("two", &t2);
    QCOMPARE(allDetails(log), (QStringList{"one", "two"}));

    // Clearing the current product stops its entries until it has a row again.
    log.clearLog(current);
    log.addEntry("lost");
    QCOMPARE(allDetails(log), QStringList());
    // addDevice alone does not bring entries back. setDevice must look the product up again first.
    log.addDevice(7, "Bay", "S1", "1.0");
    log.addEntry("still lost");
    QCOMPARE(allDetails(log), QStringList());
    log.setDevice(7, "Bay", "S1");
    log.addEntry("back", &At);
    QCOMPARE(allDetails(log), QStringList{"back"});

    // -1 empties both tables and drops the current product, so "gone" is not written either.
    log.clearLog(-1);
    log.addEntry("gone");
    log.query("SELECT (SELECT count(*) FROM devices) + (SELECT count(*) FROM activity) AS n");
    QCOMPARE(log.value("n", 0), QString("0"));
}

void TestActivityLog::unusableDatabaseIsSilent()
{
    FreshHome home;
    // A file where the application-data folder should be: nothing can open.
    QVERIFY(writeFile(home.path() + "/Library", {}));

    ActivityLog log;
    log.addDevice(7, "Bay", "S1", "1.0");
    log.setDevice(7, "Bay", "S1");
    // With no database, the product cannot be made current.
    QCOMPARE(log.currentDeviceId(), -1);
    log.addEntry("nowhere");
    QList<QPair<QString, int>> devices{{"stale", 1}};
    log.devices(&devices);
    // devices() clears the list it is given even when nothing can be read.
    QVERIFY(devices.isEmpty());
    QStringList lines;
    log.entries(&lines, -1);
    QVERIFY(lines.isEmpty());
}

void TestActivityLog::brokenLogIsLeftAsItIs_data()
{
    QTest::addColumn<Broken>("broken");
    QTest::addColumn<bool>("readable"); // the entries already there are still listed

    QTest::newRow("not a database") << Broken::NotADatabase << false;
    QTest::newRow("truncated") << Broken::Truncated << false;
    QTest::newRow("a folder of that name") << Broken::Folder << false;
    QTest::newRow("read-only home") << Broken::ReadOnlyHome << false;
    // Only the read-only file and the full disk leave the old entries listable. In the other cases
    // the log cannot read them at all.
    QTest::newRow("read-only file") << Broken::ReadOnlyFile << true;
    QTest::newRow("full disk") << Broken::FullDisk << true;
}

// A log that cannot be opened, read or written: the file and its folder are
// left as they are, the failure is told once, and no list passes for the
// whole log when it is not.
void TestActivityLog::brokenLogIsLeftAsItIs()
{
    QFETCH(Broken, broken);
    QFETCH(bool, readable);
    FreshHome home;
    const QString file = home.appData() + "/log.sqlite";
    // seedLog writes this many entries. Reopening must list exactly this many, except with the
    // read-only home, where nothing is seeded.
    const int seeded = 3013;
    if (broken != Broken::ReadOnlyHome) seedLog(seeded);
    QStringList before;
    // A temporary log lists the entries before the file is broken. For ReadOnlyHome, the Library
    // folder it leaves is removed next, so the log under test would have to create it.
    ActivityLog().entries(&before, -1);
    QCOMPARE(before.size(), broken == Broken::ReadOnlyHome ? 0 : seeded);
    if (broken == Broken::ReadOnlyHome) QVERIFY(QDir(home.path() + "/Library").removeRecursively());

    std::unique_ptr<ReadOnlyPath> readOnly;
    switch (broken) {
    case Broken::NotADatabase: QVERIFY(writeFile(file, QByteArray(8192, 'x'))); break;
    // Cuts off the second half of the file's bytes.
    case Broken::Truncated: QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2)); break;
    case Broken::Folder:
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        break;
    case Broken::ReadOnlyHome: readOnly = std::make_unique<ReadOnlyPath>(home.path()); break;
    case Broken::ReadOnlyFile: readOnly = std::make_unique<ReadOnlyPath>(file); break;
    case Broken::FullDisk: break;
    }
    // Each case that uses ReadOnlyPath requires it to report itself active.
    QVERIFY(!readOnly || readOnly->active());
    // The file's bytes and the folder listing are taken now, so they can be compared afterwards to
    // show the failing log changed neither.
    const QByteArray bytes = readFile(file);
    const QStringList folder = QDir(home.appData()).entryList(QDir::AllEntries | QDir::Hidden);

    {
        std::unique_ptr<FileSizeLimit> full;
        ActivityLog log;
        int told = 0;
        log.setFailureHandler([&told] { ++told; });
        if (broken == Broken::FullDisk) {
            // The size limit starts after the log is constructed, so only the calls that follow
            // run under it.
            full = std::make_unique<FileSizeLimit>(1000);
            QVERIFY(full->active());
        }
        // A scan's products and entries, then the Log page's clearing.
        {
            const SqliteBatch batch(log);
            log.addDevice(55, "Forensic DuoBerth", "AB12", "2.0");
            log.addDevice(7, "Bay", "S1", "1.0");
        }
        log.setDevice(55, "Forensic DuoBerth", "AB12");
        const QDateTime later = At.addSecs(seeded);
        log.logDetection("Drive", "D1", &later, nullptr);
        log.logWriteBlockTest(2);
        log.clearLog(-1);
        // Several calls fail, yet the handler runs only once in all.
        QVERIFY(log.failed());
        QCOMPARE(told, 1);
        // path() still names the file after the failure.
        QCOMPARE(log.path(), file);

        QStringList lines;
        log.entries(&lines, -1);
        // A log it cannot read lists nothing rather than a part of the entries.
        QCOMPARE(lines, readable ? before : QStringList());
        QList<QPair<QString, int>> devices;
        log.devices(&devices);
        // When readable, the one seeded product is listed.
        QCOMPARE(devices.size(), readable ? 1 : 0);
    }
    // Checked after the log is destroyed: the file's bytes are unchanged.
    QCOMPARE(readFile(file), bytes);
    // Nothing beside it either, but what SQLite needs to read a file it may
    // not write: an index in shared memory and an empty write-ahead log.
    QStringList after = QDir(home.appData()).entryList(QDir::AllEntries | QDir::Hidden);
    if (QFileInfo(file + "-wal").size() == 0) after.removeAll("log.sqlite-wal");
    after.removeAll("log.sqlite-shm");
    QCOMPARE(after, folder);
}

QTEST_GUILESS_MAIN(TestActivityLog)

#include "test_activity_log.moc"
