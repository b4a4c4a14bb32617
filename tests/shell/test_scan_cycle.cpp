// The main window's scan cycle on simulated devices, offscreen: the real scan
// thread, scan manager, device library and activity log over rig files.
#include <QtTest>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>

#include <memory>

#include "AppSettingsReset.h"
#include "FileBytes.h"
#include "ModalAnswerer.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SampleDevice.h"
#include "SaveFileAnswerer.h"
#include "SleepGate.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "common/ProgressUpload.h"
#include "device/Device.h"
#include "mainwindow/DeviceSnapshot.h"
#include "mainwindow/lmx3.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"

namespace {

using Dock = RigXml;

// One write-blocked dock of the maker behind the driver, record level 4, with
// a drive (IDENTIFY and SMART data) and one volume: a catalog name, the
// product id as the dock reports it (hexadecimal digits), the dock's serial,
// the drive's model and serial.
Dock dock(const QString &bsd, const QString &name, const QString &productId, const QString &serial,
          const QString &driveModel, const QString &driveSerial, const QString &volume)
{
    // The vendor id goes into the registry entry only; the record gets a usbVendorId only through
    // setVendor. For productId "0055" the record's code becomes "HV0055" and its productId
    // "0x0055".
    Dock d = rigDock(bsd);
    d.set("idVendor", "0x2B4D");
    // writeBlocked 1 is what adds "Device is write-blocked." to the dock's log entry, as in
    // deviceFaults' soundEntry.
    d.child("dockRecord")
        .set("code", "HV" + productId)
        .set("name", name)
        .set("serial", serial)
        .set("firmware", "1.0")
        .set("writeBlocked", 1)
        .set("productId", "0x" + productId)
        .set("maxCapacity", 1000)
        .set("visibleCapacity", 1000)
        .set("nativeMax", 999);
    // This model and serial are what log entries name after "connected to drive", e.g. "KS1000
    // (KS1-001)"; removing "identify" removes the drive from the device.
    d.child("identify").set("model", driveModel).set("serial", driveSerial).set("firmware", "F1");
    // One SMART attribute, so a dock whose SMART data is read has something to return.
    d.addXml("<smart><attribute id='194' raw='41'/></smart>");
    // The volume name becomes the text after " | " in the device list, e.g. "Forensic DuoBerth |
    // EVIDENCE"; without a volume that text is empty.
    return d.add(rigVolume(volume));
}

// The sound dock on disk2, beside which deviceFaults places every faulty one.
Dock duoBerth()
{
    return dock("disk2", "Forensic DuoBerth", "0055", "FDB2-1234567", "KS1000", "KS1-001",
                "EVIDENCE");
}

// The dock on disk3: the one deviceFaults makes faulty and whose calls rig::CallCount("disk3",
// ...) counts.
Dock berth()
{
    return dock("disk3", "Forensic Berth", "0054", "FB4-7654321", "M2000", "M2-002", "CASE");
}

// The dock as another vendor's: the id both in the registry and in its record.
void setVendor(Dock &d, const QString &usbVendorId)
{
    // Both ids are set so the registry and the dock's record agree on the other vendor.
    d.set("idVendor", usbVendorId);
    d.child("dockRecord").set("usbVendorId", usbVendorId);
}

// The tests create no ProgressUpload of their own, so the first top-level one is the window's scan
// dialog; null when none exists, as after the window is deleted.
ProgressUpload *scanDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<ProgressUpload *>(w)) return d;
    return nullptr;
}

// A fresh log is opened on each call, so every call reads what the database holds now. Entries
// come newest first: deviceFaults prepends them to get oldest first, and
// detectionsAreLoggedOncePerChange looks for the new text in first().
QStringList logEntries()
{
    ActivityLog log;
    QStringList out;
    log.entries(&out, -1);
    return out;
}

} // namespace

// Each test loads a rig, builds an LMX3 whose construction starts the first scan, and waits for
// that scan's dialog to hide before checking the window, the log and the message boxes.
class TestScanCycle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void snapshotIdentity_data();
    void snapshotIdentity();
    void snapshotFromRecord();

    void detectionsAreLoggedOncePerChange();
    void logPageShowsEveryScan();
    void firstScanFillsTheWindow();
    void noDevices();
    void incompatibleBox();
    void smartOnlyForOlderDocks();
    void confirmedQuestionScans();
    void savesReportAsHtmlOrText();
    void reportThatCannotBeWritten();
    void closingDuringScanWaitsForIt();
    void demoRig();
    void deviceFaults_data();
    void deviceFaults();

private:
    void loadRig(const QList<Dock> &docks);
    void waitForScan();
    void rescanInNextSecond(LMX3 &w);

    RigFixture rigs;
    // Recreated in init and dropped in cleanup, so its count of pauses starts at zero in each
    // test.
    std::unique_ptr<SleepRecorder> sleeps; // the scan's pause when it finds nothing
};

void TestScanCycle::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
}

// The first warning flag is off so no "Please Read" question stops the scan;
// confirmedQuestionScans turns it back on.
void TestScanCycle::init()
{
    ResetAppSettings();
    AppSettings::setWarnings(false, true, true, true);
    // Removing the database gives each test an empty log, which the exact entry counts below rely
    // on.
    QFile::remove(ActivityLog::databasePath());
    sleeps = std::make_unique<SleepRecorder>();
    rig::Unload();
}

void TestScanCycle::cleanup()
{
    sleeps.reset();
}

// Each load gets a state folder of its own, so every volume starts mounted.
void TestScanCycle::loadRig(const QList<Dock> &docks)
{
    // Docks are written in the order given, which lets a step present the same docks in another
    // order.
    QString xml;
    for (const Dock &d : docks)
        xml += d.xml();
    QVERIFY(rigs.load(xml));
}

// A dialog must already exist: the window's constructor or the rescan button has started a scan.
// The scan has thirty seconds to hide it.
void TestScanCycle::waitForScan()
{
    ProgressUpload *dialog = scanDialog();
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 30000);
}

// Detection entries are keyed by their second: a rescan within the same
// second as the last would lose its entries for a reason of its own.
void TestScanCycle::rescanInNextSecond(LMX3 &w)
{
    // Waits until the clock passes into a new second; with the last scan at second 100, the click
    // comes at 101 or later.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > now, 2000);
    child<QPushButton>(w, "buttonRescan")->click();
    // The dialog is visible as soon as click() returns, so the rescan shows it without waiting for
    // the event loop.
    QVERIFY(scanDialog()->isVisible());
    waitForScan();
}

// Rows with equal product id and name are the same device when the serials are equal or one is the
// other with a single character added at its end; two characters, a change inside, a different
// case, or a different id or name make another device.
void TestScanCycle::snapshotIdentity_data()
{
    QTest::addColumn<int>("keptId");
    QTest::addColumn<QString>("keptName");
    QTest::addColumn<QString>("keptSerial");
    QTest::addColumn<int>("newId");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("newSerial");
    QTest::addColumn<bool>("same");

    QTest::newRow("equal") << 55 << "Dock"
                           << "ABC123" << 55 << "Dock"
                           << "ABC123" << true;
    QTest::newRow("new one short") << 55 << "Dock"
                                   << "ABC1234" << 55 << "Dock"
                                   << "ABC123" << true;
    QTest::newRow("new one long by one") << 55 << "Dock"
                                         << "ABC12" << 55 << "Dock"
                                         << "ABC123" << true;
    QTest::newRow("kept contains new less one") << 55 << "Dock"
                                                << "ABC123" << 55 << "Dock"
                                                << "ABC1234" << true;
    QTest::newRow("new one long by two") << 55 << "Dock"
                                         << "ABC12" << 55 << "Dock"
                                         << "ABC1234" << false;
    QTest::newRow("sequential serials") << 55 << "Dock"
                                        << "BB3-00003" << 55 << "Dock"
                                        << "BB3-00004" << false;
    QTest::newRow("kept contains new inside") << 55 << "Dock"
                                              << "XABC123Y" << 55 << "Dock"
                                              << "ABC123" << false;
    // An empty new serial against "AB" differs by two characters, so the kept device is not
    // matched.
    QTest::newRow("empty new serial, kept longer by two") << 55 << "Dock"
                                                          << "AB" << 55 << "Dock"
                                                          << "" << false;
    // The emoji takes two UTF-16 units but counts as one character, so "ABC" and "ABC" plus it
    // still differ by one.
    QTest::newRow("one more character past UTF-16") << 55 << "Dock"
                                                    << "ABC" << 55 << "Dock"
                                                    << "ABC\U0001F600" << true;
    QTest::newRow("case counts") << 55 << "Dock"
                                 << "ABC123" << 55 << "Dock"
                                 << "abc123" << false;
    QTest::newRow("other product id") << 55 << "Dock"
                                      << "ABC123" << 56 << "Dock"
                                      << "ABC123" << false;
    QTest::newRow("other name") << 55 << "Dock"
                                << "ABC123" << 55 << "Dock II"
                                << "ABC123" << false;
}

void TestScanCycle::snapshotIdentity()
{
    QFETCH(int, keptId);
    QFETCH(QString, keptName);
    QFETCH(QString, keptSerial);
    QFETCH(int, newId);
    QFETCH(QString, newName);
    QFETCH(QString, newSerial);
    QFETCH(bool, same);

    // Read/write mode and drive take no part in identity.
    const DeviceSnapshot kept(keptId, keptName, keptSerial, 0, true, "M1", "S1");
    const DeviceSnapshot found(newId, newName, newSerial, 1, false, "M2", "S2");
    // The two snapshots differ in read/write status, drive presence and drive texts, so only id,
    // name and serial decide this result.
    QCOMPARE(kept == found, same);
}

void TestScanCycle::snapshotFromRecord()
{
    Device d = sample::device(sample::dockWithDrive()); // product 55, write-blocked, a drive
    // The name is set as UTF-8 bytes and must come back decoded as "Dock é".
    sample::setText(d.dock.name, "Dock \xc3\xa9");
    sample::setText(d.dock.serialNumber, "SER1");
    sample::setText(d.drive.disk.model, "Model");
    // A field filled to its last byte, without terminating NUL, reads to its end.
    std::memset(d.drive.disk.serialNumber, 'Z', sizeof d.drive.disk.serialNumber);

    const DeviceSnapshot s = DeviceSnapshot::fromDevice(d);
    QCOMPARE(s.productId, 55);
    QCOMPARE(s.name, QString::fromUtf8("Dock é"));
    QCOMPARE(s.serial, QStringLiteral("SER1"));
    QCOMPARE(s.rwStatus, 1);
    QVERIFY(s.drivePresent);
    QCOMPARE(s.driveModel, QStringLiteral("Model"));
    // Every byte of the unterminated field is read, so the serial's length equals the array's
    // size.
    QCOMPARE(s.driveSerial, QString(int(sizeof d.drive.disk.serialNumber), 'Z'));
}

void TestScanCycle::detectionsAreLoggedOncePerChange()
{
    Dock a = duoBerth();
    Dock b = berth();
    loadRig({a, b});
    ModalAnswerer answers;
    LMX3 w;
    waitForScan();
    QStringList entries = logEntries();
    QCOMPARE(entries.size(), 2); // the first scan of a run logs every device
    QVERIFY(entries.filter("KS1000").size() == 1);
    QVERIFY(entries.filter("M2000").size() == 1);

    // Each step changes a dock, reloads the rig in the step's order, rescans a second later and
    // expects newEntries more entries, with newText in the newest one when given.
    struct Step {
        const char *what;
        std::function<void()> change;
        QList<Dock> (*order)(const Dock &, const Dock &);
        int newEntries;
        const char *newText;
    };
    auto inOrder = [](const Dock &x, const Dock &y) { return QList<Dock>{x, y}; };
    auto reversed = [](const Dock &x, const Dock &y) { return QList<Dock>{y, x}; };
    // The changes capture a and b by reference and are never undone, so each step runs on all
    // earlier ones: "drive unplugged" runs with a's write-block off and b's shortened serial and
    // swapped drive. "FB4-765432" is "FB4-7654321" less its last character, the same device by the
    // identity rule.
    const QList<Step> steps = {
        {"same devices", [] {}, inOrder, 0, nullptr},
        {"same devices, other order", [] {}, reversed, 0, nullptr},
        {"read/write switch only", [&] { a.child("dockRecord").set("writeBlocked", 0); }, inOrder,
         0, nullptr},
        {"serial read one short", [&] { b.child("dockRecord").set("serial", "FB4-765432"); },
         inOrder, 0, nullptr},
        {"drive swapped", [&] { b.child("identify").set("model", "O3000").set("serial", "O3-9"); },
         inOrder, 1, "O3000"},
        {"drive unplugged", [&] { a.remove("identify").remove("volume"); }, inOrder, 1,
         "Forensic DuoBerth"},
    };
    for (const Step &step : steps) {
        step.change();
        loadRig(step.order(a, b));
        rescanInNextSecond(w);
        const QStringList now = logEntries();
        QVERIFY2(now.size() == entries.size() + step.newEntries,
                 qPrintable(QString::fromLatin1(step.what) + ": " + now.join(" / ")));
        if (step.newText)
            QVERIFY2(now.first().contains(QLatin1String(step.newText)), qPrintable(now.first()));
        entries = now;
    }
    // None of these scans may raise a message box.
    QVERIFY(answers.boxes.isEmpty());
}

// The Log page, read while it is the page shown, shows the entries of the
// scans made while it was out of sight when it is opened, and those of a
// scan made while it is open at once.
void TestScanCycle::logPageShowsEveryScan()
{
    Dock a = duoBerth();
    loadRig({a});
    ModalAnswerer answers;
    LMX3 w;
    waitForScan();
    // Reads the text of the log page's browser, whichever page is current.
    const auto shown = [&w] {
        auto *page = child<QStackedWidget>(w, "stackedWidget")->widget(MainWindowRules::TabLog);
        return child<QTextBrowser>(*page, "log")->toPlainText();
    };
    w.switchToTab(MainWindowRules::TabLog);
    QCOMPARE(logEntries().size(), 1);
    // The page must equal the log's entries joined by newlines, in the log's own newest-first
    // order.
    QCOMPARE(shown(), logEntries().join('\n'));

    // Switching away makes the next scan happen while the log page is out of sight.
    w.switchToTab(MainWindowRules::TabDrive);
    a.child("identify").set("model", "O3000").set("serial", "O3-9");
    loadRig({a});
    rescanInNextSecond(w);
    w.switchToTab(MainWindowRules::TabLog);
    QCOMPARE(logEntries().size(), 2);
    QCOMPARE(shown(), logEntries().join('\n'));

    a.remove("identify").remove("volume");
    loadRig({a});
    rescanInNextSecond(w);
    // The rescan must leave the log page current, so this third scan is read while the page is
    // open.
    QCOMPARE(child<QStackedWidget>(w, "stackedWidget")->currentIndex(),
             int(MainWindowRules::TabLog));
    QCOMPARE(logEntries().size(), 3);
    QCOMPARE(shown(), logEntries().join('\n'));
    QVERIFY(answers.boxes.isEmpty());
}

void TestScanCycle::firstScanFillsTheWindow()
{
    Dock noVolume = berth();
    // A dock without a volume is still listed, with nothing after the " | ", as item 1 shows.
    noVolume.remove("volume");
    loadRig({duoBerth(), noVolume});
    ModalAnswerer answers;
    LMX3 w;
    auto *dialog = scanDialog();
    // Right after construction the scan dialog is already shown, modal, with its first text.
    QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
    QCOMPARE(dialog->labelText(), QStringLiteral("Scanning for devices..."));
    waitForScan();

    auto *combo = child<QComboBox>(w, "comboDeviceList");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Forensic DuoBerth | EVIDENCE"));
    // Item data is the device's index in the scan's result; the placeholder row in noDevices
    // carries -1 instead.
    QCOMPARE(combo->itemData(0).toInt(), 0);
    QCOMPARE(combo->itemText(1), QStringLiteral("Forensic Berth | "));
    QCOMPARE(combo->itemData(1).toInt(), 1);
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(child<QPushButton>(w, "buttonSave")->isVisible());

    // From the About page the window moves to device 0's drive.
    QCOMPARE(child<QStackedWidget>(w, "stackedWidget")->currentIndex(),
             int(MainWindowRules::TabDrive));
    QVERIFY(child<QFrame>(w, "frameInfo")->isVisible());
    const QString stamp = child<QLabel>(w, "timestamp")->text();
    // A 12-hour time, a month name, day and four-digit year, and the age in seconds with an
    // optional plural "s".
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^Information last retrieved at \\d{1,2}:\\d\\d [AP]M on "
                                "[A-Z][a-z]+ \\d{1,2}, \\d{4} \\(\\d+ seconds? ago\\)\\.$"))
                 .match(stamp)
                 .hasMatch(),
             qPrintable(stamp));
    QVERIFY(answers.boxes.isEmpty());

    // A later scan keeps the page the user is on.
    child<QComboBox>(w, "comboDeviceList")->setCurrentIndex(1);
    child<QPushButton>(w, "buttonRescan")->click();
    waitForScan();
    QCOMPARE(child<QStackedWidget>(w, "stackedWidget")->currentIndex(),
             int(MainWindowRules::TabDrive));
}

void TestScanCycle::noDevices()
{
    loadRig({});
    ModalAnswerer answers;
    LMX3 w;
    waitForScan();
    auto *combo = child<QComboBox>(w, "comboDeviceList");
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("No devices found."));
    // With nothing found the one item is a placeholder with data -1, the Save button hides and the
    // window shows the About page.
    QCOMPARE(combo->itemData(0).toInt(), -1);
    QVERIFY(!child<QPushButton>(w, "buttonSave")->isVisible());
    QCOMPARE(child<QStackedWidget>(w, "stackedWidget")->currentIndex(),
             int(MainWindowRules::TabAbout));
    QVERIFY(logEntries().isEmpty());
    QVERIFY(answers.boxes.isEmpty());
    // A scan that finds nothing pauses through the sleeper at least once.
    QVERIFY(sleeps->count() >= 1);
}

void TestScanCycle::incompatibleBox()
{
    Dock otherVendor = berth();
    // Moved to disk4 so its own entry does not collide with another dock's.
    otherVendor.set("bsd", "disk4");
    setVendor(otherVendor, "0x1234");
    otherVendor.child("dockRecord").set("serial", "X-1");
    Dock notForUs = dock("disk5", "Quay 200", "0003", "", "Pellam P1", "P1-1", "MEDIA");
    // Record version 2 with the maker's vendor id and an empty serial gives the "Product not
    // supported" reason.
    notForUs.child("dockRecord").set("version", 2);
    loadRig({duoBerth(), otherVendor, notForUs});
    ModalAnswerer answers;
    LMX3 w;
    waitForScan();

    QCOMPARE(answers.boxes.size(), 1);
    const ModalAnswerer::Box &box = answers.boxes[0];
    QCOMPARE(box.title, QStringLiteral("Incompatible Devices"));
    QCOMPARE(box.text, QStringLiteral("Some devices detected are not compatible with Lumaris."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // Each rejected device is its name and "(serial)", its product id and its reason, followed by
    // a blank line; the empty serial leaves "Quay 200 " with a trailing space, and "0054" and
    // "0003" show as 54 and 3.
    QCOMPARE(box.detail,
             QStringLiteral("Forensic Berth (X-1)\nProduct ID: 54\nReason: Non-Tovra device.\n\n"
                            "Quay 200 \nProduct ID: 3\nReason: Product not supported by LMX. "
                            "Try using Tovra Tunewright.\n\n"));
    // The accepted device is listed all the same.
    QCOMPARE(child<QComboBox>(w, "comboDeviceList")->count(), 1);
}

void TestScanCycle::smartOnlyForOlderDocks()
{
    Dock older = berth();
    older.child("dockRecord").set("version", 2);
    Dock newer = duoBerth();
    newer.child("dockRecord").set("version", 3);
    loadRig({older, newer});
    ModalAnswerer answers;
    LMX3 w;
    waitForScan();
    // Calls are counted per rig entry, keyed by the dock's bsd attribute: one SMART read for the
    // version 2 dock in the first scan, none for version 3.
    QCOMPARE(rig::CallCount(older.attribute("bsd").toStdString(), "smart"), 1);
    QCOMPARE(rig::CallCount(newer.attribute("bsd").toStdString(), "smart"), 0);
}

void TestScanCycle::confirmedQuestionScans()
{
    AppSettings::setWarnings(true, true, true, true);
    loadRig({duoBerth()});
    ModalAnswerer answers;
    // Yes to the question before the scan lets the first scan run.
    answers.answerBoxes({QMessageBox::Yes});
    LMX3 w;
    waitForScan();
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].title, QStringLiteral("Please Read"));
    QCOMPARE(child<QComboBox>(w, "comboDeviceList")->itemData(0).toInt(), 0);

    // Declining a rescan leaves the list as it was.
    answers.answerBoxes({QMessageBox::No});
    // The rig is emptied, so a scan that did run would turn the list into the placeholder with
    // data -1; item data 0 after the No shows none ran.
    loadRig({});
    child<QPushButton>(w, "buttonRescan")->click();
    QCOMPARE(answers.boxes.size(), 2);
    QVERIFY(!scanDialog()->isVisible());
    QCOMPARE(child<QComboBox>(w, "comboDeviceList")->itemData(0).toInt(), 0);
}

void TestScanCycle::savesReportAsHtmlOrText()
{
    loadRig({duoBerth()});
    ModalAnswerer answers;
    SaveFileAnswerer files;
    LMX3 w;
    waitForScan();
    QTemporaryDir out;
    struct Case {
        const char *name;
        bool html;
    };
    for (const Case &c :
         {Case{"r.html", true}, Case{"r.HTML", false}, Case{"r.txt", false}, Case{"r", false}}) {
        const QString path = out.filePath(QLatin1String(c.name));
        // Each answer is given before its click, so the save dialog returns this path without a
        // user.
        files.answer(path);
        child<QPushButton>(w, "buttonSave")->click();
        QVERIFY2(QFileInfo(path).isFile(), c.name);
        const QString report = QString::fromUtf8(readFile(path));
        QCOMPARE(report.contains(QLatin1String("<html"), Qt::CaseInsensitive), c.html);
        // The dock's serial must be in the report whatever its format.
        QVERIFY2(report.contains(QLatin1String("FDB2-1234567")), c.name);
    }
    QVERIFY(answers.boxes.isEmpty());
}

void TestScanCycle::reportThatCannotBeWritten()
{
    loadRig({duoBerth()});
    ModalAnswerer answers;
    // Ok dismisses the error box, which is still recorded for the checks below.
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    SaveFileAnswerer files;
    LMX3 w;
    waitForScan();
    QTemporaryDir out;
    // An empty plain file named "file" makes a parent directory that cannot exist.
    QVERIFY(writeFile(out.filePath("file"), {}));
    files.answer(out.filePath("file/report.txt")); // under a file: cannot be created
    child<QPushButton>(w, "buttonSave")->click();
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].title, QStringLiteral("Failed to save log"));
    QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answers.boxes[0].text,
             QStringLiteral("Unable to save file. If the file is open in another app, please "
                            "close it before saving."));
}

// Closing the program while a scan runs waits for the scan to end instead of
// pulling the manager and the device library out from under it.
void TestScanCycle::closingDuringScanWaitsForIt()
{
    loadRig({}); // no device: the scan pauses in the sleeper
    SleepGate gate;
    // The scan's pause now blocks in the gate, holding the scan thread inside the sleeper.
    sleeps->setInstead([&](uint32_t ms) { gate.wait(ms); });
    auto *w = new LMX3;
    // Waits until the scan thread has entered the pause, so the close below comes mid-scan.
    QTRY_VERIFY(gate.entered);
    // The gate opens a little later, so close() and delete start while the scan is still paused.
    gate.openSoon();
    w->close();
    delete w;
    QVERIFY(gate.left); // the destructor returned only after the scan had ended
    // The scan dialog is gone with the window.
    QVERIFY(!scanDialog());
}

// The demo as scripts/run-demo shows it: every accepted device listed and
// logged once, every rejected one named with its reason, a report saved.
void TestScanCycle::demoRig()
{
    QVERIFY(rigs.loadFile(RigFixture::demoRig()));
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    SaveFileAnswerer files;
    LMX3 w;
    waitForScan();

    auto *combo = child<QComboBox>(w, "comboDeviceList");
    // Data 0 on the first item means at least one device was accepted, not the placeholder.
    QVERIFY(combo->itemData(0).toInt() == 0);
    const QStringList entries = logEntries();
    QCOMPARE(entries.size(), combo->count());
    for (int i = 0; i < combo->count(); ++i) {
        const QString name = combo->itemText(i).section(QStringLiteral(" | "), 0, 0);
        // The trailing space keeps a name from matching an entry for a longer name that begins
        // with it.
        QVERIFY2(entries.filter(QStringLiteral("Detected ") + name + ' ').size() == 1,
                 qPrintable(name));
    }

    QCOMPARE(answers.boxes.size(), 1);
    // Rejected devices are separated by blank lines in the detail, so each part is one device.
    const QStringList rejected =
        answers.boxes[0].detail.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    QVERIFY(!rejected.isEmpty());
    for (const QString &line : rejected)
        QVERIFY2(line.contains(QLatin1String("\nReason: ")) &&
                     !line.contains(QLatin1String("unknown")),
                 qPrintable(line));

    QTemporaryDir out;
    files.answer(out.filePath(QStringLiteral("demo.html")));
    child<QPushButton>(w, "buttonSave")->click();
    // A report saved from the demo rig must not be empty.
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("demo.html"))).size() > 0);
}

// Faults of the registry and of the driver's calls, as the window shows them
// after the first scan and after a rescan on the same rig: a device the
// library left out is neither listed nor logged; one whose fault came only
// once is listed and logged as new at the rescan. Always beside a sound
// dock, and never with a message box.
void TestScanCycle::deviceFaults_data()
{
    QTest::addColumn<QString>("faulty");     // disk3, after the sound duoBerth() on disk2
    QTest::addColumn<QStringList>("first");  // the device list after the first scan
    QTest::addColumn<QStringList>("second"); // and after the rescan
    QTest::addColumn<QStringList>("logged"); // every entry, oldest first, without its time
    QTest::addColumn<int>("smartReads");     // of disk3, by the scans' SMART refresh

    const QString sound = "Forensic DuoBerth | EVIDENCE";
    const QString soundEntry = "Detected Forensic DuoBerth (FDB2-1234567) connected to drive "
                               "KS1000 (KS1-001). Device is write-blocked.";
    const QString faulty = "Forensic Berth | CASE";
    const QString faultyEntry =
        "Detected Forensic Berth (FB4-7654321) connected to drive M2000 (M2-002).";
    const QString withoutDrive = "Detected Forensic Berth (FB4-7654321).";
    const QString uwb = "USB Clampwell | SUSPECT";
    const QString uwbEntry = "Detected USB Clampwell (UCW-000123) connected to drive ST1000DM "
                             "(Z1X2).";
    const QStringList both = {sound, faulty};
    const QStringList alone = {sound};

    // With the registry search failing, not even the sound dock is found: placeholder both times
    // and no entries.
    QTest::newRow("registry cannot be searched")
        << "<registry fail='search'/>" + berth() << QStringList{"No devices found."}
        << QStringList{"No devices found."} << QStringList() << 0;
    // A dock whose parent cannot be found is left out of both scans and never logged.
    QTest::newRow("parent not found") << RigXml(berth()).set("parentFails", "true").xml() << alone
                                      << alone << QStringList{soundEntry} << 0;
    QTest::newRow("open fails") << berth().add(rigFail("open")).xml() << alone << alone
                                << QStringList{soundEntry} << 0;
    // Failing only the first open keeps the dock out of the first scan; the rescan lists it and
    // logs it as new.
    QTest::newRow("open fails once") << berth().add(rigFail("open", 1)).xml() << alone << both
                                     << QStringList{soundEntry, faultyEntry} << 0;
    QTest::newRow("dock record fails once") << berth().add(rigFail("dockRecord", 1)).xml() << alone
                                            << both << QStringList{soundEntry, faultyEntry} << 0;
    // The drive's texts are missing: the dock is logged without them, and
    // again with them once they come.
    QTest::newRow("identify fails") << berth().add(rigFail("identify")).xml() << both << both
                                    << QStringList{soundEntry, withoutDrive} << 0;
    // The drive's texts come at the rescan, so the dock is logged twice: without its drive, then
    // with it.
    QTest::newRow("identify fails once")
        << berth().add(rigFail("identify", 1)).xml() << both << both
        << QStringList{soundEntry, withoutDrive, faultyEntry} << 0;
    // Failures of begin, end and close do not keep the dock out of the list or the log.
    QTest::newRow("begin, end and close fail")
        << berth().add(rigFail("begin")).add(rigFail("end")).add(rigFail("close")).xml() << both
        << both << QStringList{soundEntry, faultyEntry} << 0;
    // An older dock's SMART data is read after each scan; a failed read
    // shows nowhere in the window.
    Dock older = berth();
    older.child("dockRecord").set("version", 2);
    // One SMART read per scan, two in all, though each one fails.
    QTest::newRow("SMART read fails") << older.add(rigFail("smart")).xml() << both << both
                                      << QStringList{soundEntry, faultyEntry} << 2;
    // The drive record failing once keeps this device out of the first scan only; the rescan lists
    // and logs it.
    QTest::newRow("write-blocker: drive record fails once")
        << clampwell("disk3").add(rigFail("driveRecord", 1)).xml() << alone
        << QStringList{sound, uwb} << QStringList{soundEntry, uwbEntry} << 0;
    RigXml errorItem = clampwell("disk3");
    // The item of type "4" in the device record is given status 0xFF, which keeps the device out
    // of both scans.
    errorItem.child("deviceRecord").child("item", "type", "4").set("status", "0xFF");
    QTest::newRow("write-blocker: error item")
        << errorItem.xml() << alone << alone << QStringList{soundEntry} << 0;
}

void TestScanCycle::deviceFaults()
{
    QFETCH(QString, faulty);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, logged);
    // The sound dock's rig text comes first, the faulty dock's after it.
    QVERIFY(rigs.load(duoBerth() + faulty));
    ModalAnswerer answers;
    LMX3 w;
    waitForScan();
    auto items = [&w] {
        QStringList texts;
        auto *combo = child<QComboBox>(w, "comboDeviceList");
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    QCOMPARE(items(), first);
    // Save shows exactly when a device was listed, not the placeholder.
    QCOMPARE(child<QPushButton>(w, "buttonSave")->isVisible(),
             first != QStringList{"No devices found."});
    rescanInNextSecond(w);
    QCOMPARE(items(), second);

    QStringList entries;
    // Prepending turns the newest-first log into oldest first; the part after "] " drops each
    // entry's time.
    for (const QString &entry : logEntries())
        entries.prepend(entry.section(QStringLiteral("] "), 1));
    QCOMPARE(entries, logged);
    QTEST(rig::CallCount("disk3", "smart"), "smartReads");
    QVERIFY(answers.boxes.isEmpty());
    // After the faults every connection the scans opened is closed and every entry they took is
    // released.
    QCOMPARE(rig::OpenConnections(), 0);
    QCOMPARE(rig::OutstandingEntries(), 0);
}

QTEST_MAIN(TestScanCycle)
#include "test_scan_cycle.moc"
