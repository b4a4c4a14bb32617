// The Product page's two runs end to end on rig devices, offscreen: the
// firmware-hash run through the device library, the write-block test through
// the rig's volumes, diskutil stand-in and remount button. Each run is checked
// in the record, the activity log and the page. No prescribed wait is sat
// out: the sleeper only counts (or holds a run where a case needs it), and
// the hash run's poll ticks as fast as the event loop turns.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <atomic>
#include <chrono>
#include <memory>

#include "AppSettingsReset.h"
#include "ModalAnswerer.h"
#include "ProgressDialogWatch.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SampleDevice.h"
#include "SleepGate.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "common/ProgressUpload.h"
#include "device/Device.h"
#include "device/RecordTexts.h"
#include "mainwindow/lmx3.h"
#include "pages/product/ProductPageTexts.h"
#include "pages/product/WidgetProduct.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"
#include "tovralib.h"

namespace {

const QString kKnown = QStringLiteral("59f5a2a4666921a8634399ba4ef1d89c");
const QString kUnknown = QStringLiteral("00112233445566778899aabbccddeeff");
const QString kZeros = QString(32, QLatin1Char('0'));
const QString kFirstPrompt =
    QStringLiteral("<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (1 of 2) ***</b><br>"
                   "Please press the remount button on the device.</p></html>");
const QString kSecondPrompt =
    QStringLiteral("<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (2 of 2) ***</b><br>"
                   "Please press the remount button on the device.</p></html>");

// What the bar must show after the dialog's n-th tick: each tick counts
// 100 ms, and values past the maximum leave the bar full.
int barAfterTicks(int n)
{
    return qMin(100, ProductPageTexts::hashProgressValue((n - 1) * 100));
}

QString testText(const char *verdict, const char *colour)
{
    return QStringLiteral("Test complete. Device is <font color='%1'><b>%2</b></font>.")
        .arg(QLatin1String(colour), QLatin1String(verdict));
}

QLabel *label(QWidget &page, const char *name)
{
    return child<QLabel>(page, name);
}

} // namespace

class TestProductRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hashRun_data();
    void hashRun();
    void slowHashRunFillsTheBarByTicks();
    void secondHashRunStartsFromZero();
    void writeBlockRun_data();
    void writeBlockRun();
    void noDrive();
    void declinedQuestion();
    void closingThePageDuringATestWaitsForIt();
    void closingTheWindowDuringAHashRunWaitsForIt();
    void demoRigThroughTheMainWindow();

private:
    // Loads the devices as a rig shared with the stand-in tools and scans it
    // through the device library: the first device's record.
    Device scan(const QString &devices);
    // The page on a record that the log knows and has made current, as the
    // main window does at every refresh.
    void show(WidgetProduct &page, Device &d);
    QStringList logged() const;

    std::unique_ptr<RigFixture> rig;
    std::unique_ptr<SleepRecorder> sleeps;
    std::unique_ptr<ActivityLog> log;
};

void TestProductRuns::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
}

void TestProductRuns::init()
{
    ResetAppSettings();
    QFile::remove(ActivityLog::databasePath());
    log = std::make_unique<ActivityLog>();
    rig = std::make_unique<RigFixture>();
    sleeps = std::make_unique<SleepRecorder>(SleepRecorder::waitForLibraryWorkers);
}

void TestProductRuns::cleanup()
{
    QVERIFY(SleepRecorder::libraryWorkersEnded());
    sleeps.reset();
    rig.reset();
    log.reset();
    QVERIFY(!ProgressDialogWatch::current());
}

Device TestProductRuns::scan(const QString &devices)
{
    Device d;
    if (!rig->loadShared(devices)) qFatal("rig not loaded");
    if (LibInitDefault() != 1 || LibRescan(0, 1, 0) < 1 || LibGetDeviceInfo(0, &d) != 1)
        qFatal("rig not scanned");
    LibShutdown();
    return d;
}

void TestProductRuns::show(WidgetProduct &page, Device &d)
{
    const QString name = RecordTexts::fieldText(d.dock.name);
    const QString serial = RecordTexts::fieldText(d.dock.serialNumber);
    log->addDevice(d.dock.productId, name, serial, RecordTexts::fieldText(d.dock.firmwareNumber));
    log->setDevice(d.dock.productId, name, serial);
    page.setPollInterval(0);
    page.refresh(&d);
}

QStringList TestProductRuns::logged() const
{
    QStringList lines, out;
    log->entries(&lines, -1);
    for (const QString &line : lines)
        out << line.section(QStringLiteral("] "), 1);
    return out;
}

// ---- Firmware-hash run -------------------------------------------------------

void TestProductRuns::hashRun_data()
{
    QTest::addColumn<QString>("hashRecord");
    QTest::addColumn<QString>("hash"); // stored, logged and shown; empty for none
    QTest::addColumn<bool>("verified");

    const QString known = QStringLiteral("<hash value='%1'/>").arg(kKnown);
    QTest::newRow("known") << known << kKnown << true;
    QTest::newRow("unknown") << QStringLiteral("<hash value='%1'/>").arg(kUnknown) << kUnknown
                             << false;
    QTest::newRow("all zeros") << QStringLiteral("<hash value='%1'/>").arg(kZeros) << "" << false;
    // The device never answers: the library polls its minute and gives zeros.
    QTest::newRow("read fails") << known + "<fail on='hash'/>"
                                << "" << false;
}

void TestProductRuns::hashRun()
{
    QFETCH(QString, hashRecord);
    QFETCH(QString, hash);
    QFETCH(bool, verified);
    Device d = scan(clampwell("disk3").remove("hash").addXml(hashRecord));
    WidgetProduct page(log.get());
    show(page, d);
    auto *button = child<QPushButton>(page, "buttonFirmware");
    QCOMPARE(button->text(), QStringLiteral("Calculate Firmware Hash"));

    button->click();
    QPointer<ProgressUpload> dialog = ProgressDialogWatch::current();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->maximum(), 100);
    QTRY_VERIFY(dialog.isNull());

    QCOMPARE(RecordTexts::fieldText(d.dock.hashText), hash);
    QCOMPARE(logged(), hash.isEmpty()
                           ? QStringList()
                           : QStringList(QStringLiteral("Firmware hash calculated %1for "
                                                        "USB Clampwell (UCW-000123). "
                                                        "Hash: %2.")
                                             .arg(verified ? "and verified " : "", hash)));
    QCOMPARE(label(page, "firmwareHash")->isVisibleTo(&page), !hash.isEmpty());
    QCOMPARE(label(page, "firmwareHash")->text(), hash);
    QCOMPARE(label(page, "firmwareVerified")->isVisibleTo(&page), verified);
    // Without a hash the button stays for another try.
    QCOMPARE(button->isVisibleTo(&page), hash.isEmpty());
    if (QTest::currentDataTag() == QLatin1String("read fails")) QCOMPARE(sleeps->count(1000), 60);

    // Shown again from the record, without a new run.
    page.refresh(nullptr);
    page.refresh(&d);
    QCOMPARE(label(page, "firmwareHash")->text(), hash);
    QCOMPARE(logged().size(), hash.isEmpty() ? 0 : 1);
}

// A read that takes longer than the bar: full at 42 s of ticks, and full it
// stays; the dialog goes at the first tick after the worker has reported.
void TestProductRuns::slowHashRunFillsTheBarByTicks()
{
    Device d = scan(clampwell("disk3").remove("hash").addXml(
        QStringLiteral("<hash value='%1' delayMs='50'/>").arg(kKnown)));
    WidgetProduct page(log.get());
    show(page, d);
    SleepGate gate(SleepRecorder::waitForLibraryWorkers);
    sleeps->setInstead([&](uint32_t ms) { gate.wait(ms); });

    child<QPushButton>(page, "buttonFirmware")->click();
    QPointer<ProgressUpload> dialog = ProgressDialogWatch::current();
    QVERIFY(dialog);
    for (int ticks : {211, 421, 501}) {
        QTRY_VERIFY(dialog->labelHistory().size() >= ticks);
        const int n = dialog->labelHistory().size();
        QCOMPARE(dialog->value(), barAfterTicks(n));
    }
    QCOMPARE(dialog->value(), 100);
    QCOMPARE(dialog->labelText(), QStringLiteral("Calculating firmware hash..."));
    QVERIFY(gate.entered);

    gate.open = true;
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(label(page, "firmwareHash")->text(), kKnown);
    QVERIFY(label(page, "firmwareVerified")->isVisibleTo(&page));
}

void TestProductRuns::secondHashRunStartsFromZero()
{
    Device d = scan(clampwell("disk3").remove("hash").addXml(
        QStringLiteral("<hash value='%1' delayMs='50'/>").arg(kKnown)));
    QVERIFY(rig::FailNext("disk3", "hash")); // the first read gives zeros
    WidgetProduct page(log.get());
    show(page, d);
    auto *button = child<QPushButton>(page, "buttonFirmware");

    for (const QString &expected : {QString(), kKnown}) {
        SleepGate gate(SleepRecorder::waitForLibraryWorkers);
        sleeps->setInstead([&](uint32_t ms) { gate.wait(ms); });
        button->click();
        QPointer<ProgressUpload> dialog = ProgressDialogWatch::current();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->labelHistory().size() >= 1);
        QCOMPARE(dialog->value(), barAfterTicks(dialog->labelHistory().size()));
        QTRY_VERIFY(dialog->labelHistory().size() >= 50);
        QCOMPARE(dialog->value(), barAfterTicks(dialog->labelHistory().size()));
        gate.open = true;
        QTRY_VERIFY(dialog.isNull());
        sleeps->setInstead(SleepRecorder::waitForLibraryWorkers);
        QCOMPARE(label(page, "firmwareHash")->text(), expected);
        QCOMPARE(button->isVisibleTo(&page), expected.isEmpty());
    }
    QCOMPARE(logged().size(), 1);
}

// ---- Write-block test run ----------------------------------------------------

void TestProductRuns::writeBlockRun_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("ask");   // "warn/wbtest"
    QTest::addColumn<bool>("press"); // the examiner presses the remount button
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warning");

    const QString dockName = "Write-block test for Evidence Dock (SN-0001) ";
    const QString uwbName = "Write-block test for USB Clampwell (UCW-000123) ";
    const QString failed = "failed to complete.";
    const QString readWrite = "completed successfully. The device is read/write.";
    const QString blocked = "completed successfully. The device is write-blocked.";
    const QString failedText = "<font color='gray'>Test failed. Try again.</font>";
    const QStringList start = {"Preparing for test...", "Writing test file to drive..."};
    const QStringList remount = {"Unmounting the drive...", "Remounting the drive...",
                                 "Checking the test file..."};
    const QStringList found = {"Test file found.\nRemoving the test file...",
                               "The device is read-write.", "Test complete."};
    const QStringList notFound = {"Test file not found.\nThe device is write-blocked.",
                                  "Test complete."};
    const QStringList uwbRemount = {kSecondPrompt, "Waiting for drive to remount...",
                                    "Checking the test file..."};
    const QStringList uwbStart =
        QStringList{kFirstPrompt, "Waiting for drive to remount..."} + start;

    RigXml dock = evidenceDock("disk2");
    dock.set("writes", "blocked");
    QTest::newRow("dock that blocks writes")
        << dock.xml() << true << false << start + remount + notFound << 2 << dockName + blocked
        << testText("write-blocked", "seagreen") << false;
    dock.set("writes", "pass");
    QTest::newRow("dock that reports write-blocked, lets writes through, not asked")
        << dock.xml() << false << false << start + remount + found << 1 << dockName + readWrite
        << testText("read/write", "crimson") << true;
    dock.set("writes", "fail");
    QTest::newRow("dock on which the write fails")
        << dock.xml() << true << false << start + QStringList{"Failed to write test file."} << -1
        << dockName + failed << failedText << false;

    RigXml uwb = clampwell("disk3");
    uwb.set("remountDelayMs", -1).set("writes", "blocked");
    QTest::newRow("write-blocker, button pressed")
        << uwb.xml() << true << true << uwbStart + uwbRemount + notFound << 2 << uwbName + blocked
        << testText("write-blocked", "seagreen") << false;
    uwb.set("writes", "pass");
    QTest::newRow("write-blocker, button pressed, lets writes through")
        << uwb.xml() << true << true << uwbStart + uwbRemount + found << 1 << uwbName + readWrite
        << testText("read/write", "crimson") << true;
    QTest::newRow("write-blocker, button never pressed")
        << uwb.xml() << true << false
        << QStringList{kFirstPrompt, "Failed to remount drive attached to USB/Media Clampwell."}
        << -1 << uwbName + failed << failedText << false;
}

void TestProductRuns::writeBlockRun()
{
    QFETCH(QString, device);
    QFETCH(bool, ask);
    QFETCH(bool, press);
    QFETCH(int, result);
    QFETCH(bool, warning);
    QFETCH(QString, entry);
    AppSettings::setWarnings(true, ask, true, true);
    Device d = scan(device);
    const QString bsd = QStringLiteral("disk%1").arg(d.drive.disk.diskNumber);
    const QString volume = RecordTexts::fieldText(d.drive.disk.volumes[0].name);
    WidgetProduct page(log.get());
    show(page, d);
    QCOMPARE(label(page, "writeBlockTestResult")->text(),
             QStringLiteral("<font color='gray'>Not tested.</font>"));

    // The examiner presses the button at the first look after each prompt;
    // the drive is back once the test has seen it gone (five checks).
    std::atomic<bool> pressed{false};
    std::atomic<int> missing{0};
    if (press)
        sleeps->setInstead([&](uint32_t ms) {
            if (ms == 250 && !pressed) {
                pressed = rig::Press(bsd.toStdString());
                missing = 0;
            } else if (ms == 1000 && pressed && ++missing == 6) {
                rig::Attach(bsd.toStdString());
                pressed = false;
            }
        });
    ModalAnswerer answers;
    answers.answerBoxes(ask ? QList<QMessageBox::StandardButton>{QMessageBox::Yes}
                            : QList<QMessageBox::StandardButton>{});
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    ProgressDialogWatch dialogs;

    child<QPushButton>(page, "buttonTest")->click(); // returns when the run has ended

    QCOMPARE(dialogs.hidden.size(), 1);
    const ProgressDialogWatch::Seen &seen = dialogs.hidden.at(0);
    QCOMPARE(seen.title, QStringLiteral("DO NOT UNPLUG DEVICE"));
    QVERIFY(seen.modal);
    QCOMPARE(seen.maximum, 0); // a busy bar
    QTEST(seen.history, "states");
    QCOMPARE(d.writeBlockResult, result);
    QCOMPARE(logged(), QStringList{entry});
    QTEST(label(page, "writeBlockTestResult")->text(), "shown");

    // The question, then the warning when a device that reports write-blocked
    // let the write through.
    QStringList expected;
    if (ask) expected << "Would you like to proceed?";
    if (warning) expected << "Write-block test failed";
    QCOMPARE(answers.titles(), expected);
    if (ask) QCOMPARE(answers.boxes[0].icon, QMessageBox::Question);

    // The volume is back, and nothing of the test is left on it.
    const QString volumePath = rig->stateDir() + "/Volumes/" + volume;
    QVERIFY(QFileInfo(volumePath).isDir());
    QVERIFY(!QFileInfo::exists(volumePath + "/TOVRATESTFILES"));
    if (QTest::currentDataTag() == QLatin1String("write-blocker, button never pressed"))
        QCOMPARE(sleeps->count(250), 120);
}

void TestProductRuns::noDrive()
{
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    ProgressDialogWatch dialogs;
    Device d = sample::device(sample::dockWithoutDrive());
    WidgetProduct page(log.get());
    show(page, d);
    child<QPushButton>(page, "buttonTest")->click();
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].title, QStringLiteral("No Drive Detected"));
    QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answers.boxes[0].text,
             QStringLiteral("Lumaris was unable to find a drive connected to this device. Connect "
                            "a drive and rescan before performing the write-block test."));
    QVERIFY(dialogs.hidden.isEmpty());
    QCOMPARE(d.writeBlockResult, WriteBlockResult::kNotTested);
    QVERIFY(logged().isEmpty());
}

void TestProductRuns::declinedQuestion()
{
    ModalAnswerer answers; // No
    ProgressDialogWatch dialogs;
    Device d = sample::device(sample::dockWithDrive(), WriteBlockResult::kWriteBlocked);
    WidgetProduct page(log.get());
    show(page, d);
    const QString before = label(page, "writeBlockTestResult")->text();
    child<QPushButton>(page, "buttonTest")->click();
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].title, QStringLiteral("Would you like to proceed?"));
    QVERIFY(dialogs.hidden.isEmpty());
    QCOMPARE(d.writeBlockResult, WriteBlockResult::kWriteBlocked);
    QCOMPARE(label(page, "writeBlockTestResult")->text(), before);
    QVERIFY(logged().isEmpty());
}

// ---- Closing during a run ----------------------------------------------------

// The page goes while its write-block test waits for the remount button: the
// test's thread is neither deleted nor left running; the page waits for it.
void TestProductRuns::closingThePageDuringATestWaitsForIt()
{
    AppSettings::setWarnings(true, false, true, true);
    Device d = scan(clampwell("disk3"));
    auto *page = new WidgetProduct(log.get());
    show(*page, d);
    SleepGate gate(SleepRecorder::waitForLibraryWorkers);
    sleeps->setInstead([&](uint32_t ms) {
        if (ms == 250 && !gate.left) gate.wait(ms);
    });
    // Closed from the dialog's own event loop, once the test holds at the
    // gate and the loop has turned twice more (so never from inside a call
    // of the dialog's).
    bool closed = false;
    int turns = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (!gate.entered || ++turns < 2 || closed) return;
        closed = true;
        gate.openSoon();
        delete page;
        // The page's destructor returned only after the whole test had run.
        QCOMPARE(sleeps->count(250), 120);
    });
    closer.start(5);

    QVERIFY(QMetaObject::invokeMethod(page, "testWriteBlock")); // returns when the page is gone
    QVERIFY(closed);
    QVERIFY(gate.left);
    QCOMPARE(sleeps->count(250), 120);
    QTest::qWait(0);
}

void TestProductRuns::closingTheWindowDuringAHashRunWaitsForIt()
{
    AppSettings::setWarnings(false, true, true, true);
    QVERIFY(rig->loadShared(clampwell("disk3").remove("hash").addXml(
        QStringLiteral("<hash value='%1' delayMs='50'/>").arg(kKnown))));
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    auto *w = new LMX3;
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000); // the first scan
    w->switchToTab(MainWindowRules::TabProduct);
    auto *page = qobject_cast<WidgetProduct *>(
        child<QStackedWidget>(*w, "stackedWidget")->widget(MainWindowRules::TabProduct));
    QVERIFY(page);
    page->setPollInterval(0);

    SleepGate gate(SleepRecorder::waitForLibraryWorkers);
    sleeps->setInstead([&](uint32_t ms) { gate.wait(ms); });
    child<QPushButton>(*page, "buttonFirmware")->click();
    QTRY_VERIFY(gate.entered);
    gate.openSoon();
    w->close();
    delete w;
    QVERIFY(gate.left); // the hash thread had ended before the window was gone
    QVERIFY(!ProgressDialogWatch::current());
}

// ---- The demo rig ------------------------------------------------------------

// The demo's devices on the Product page, through the main window: the older
// dock's banner, a dock that blocks writes, one that reports write-blocked and
// lets writes through, a write-blocker with known firmware and one whose hash
// read is still to be started.
void TestProductRuns::demoRigThroughTheMainWindow()
{
    AppSettings::setWarnings(false, true, true, true);
    QVERIFY(rig->loadFile(RigFixture::demoRig()));
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    LMX3 w;
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000);
    auto *combo = child<QComboBox>(w, "comboDeviceList");
    auto *page = qobject_cast<WidgetProduct *>(
        child<QStackedWidget>(w, "stackedWidget")->widget(MainWindowRules::TabProduct));
    QVERIFY(page);
    page->setPollInterval(0);
    auto select = [&](const QString &name) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(name + " | ")) {
                combo->setCurrentIndex(i);
                break;
            }
        // Opening the page from elsewhere refreshes it once more.
        if (!page->isVisible()) w.switchToTab(MainWindowRules::TabProduct);
        return label(*page, "title")->text() == name;
    };
    // The log keeps one entry per product and second, and the scan has just
    // logged each device's detection: a run's entry goes into a later second,
    // as it does when the test's own pauses are sat out.
    auto nextSecond = [] {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > now, 2000);
    };
    auto *test = child<QPushButton>(*page, "buttonTest");
    auto *firmware = child<QPushButton>(*page, "buttonFirmware");
    answers.boxes.clear();

    QVERIFY(select("Tovra Berth Dock 5"));
    QVERIFY(label(*page, "message")->isVisibleTo(page));

    QVERIFY(select("Berth Dock 9"));
    QVERIFY(!label(*page, "message")->isVisibleTo(page));
    QCOMPARE(label(*page, "fwChipId")->text(), QStringLiteral("00C0FFEE"));
    answers.answerBoxes({QMessageBox::Yes});
    nextSecond();
    test->click();
    QCOMPARE(label(*page, "writeBlockTestResult")->text(), testText("write-blocked", "seagreen"));

    QVERIFY(select("Berth Dock 10"));
    QCOMPARE(label(*page, "usbPid")->text(), QStringLiteral("0057"));
    QCOMPARE(label(*page, "fwChipId")->text(), QStringLiteral("8BADF00D"));
    answers.answerBoxes({QMessageBox::Yes});
    nextSecond();
    test->click();
    QCOMPARE(label(*page, "writeBlockTestResult")->text(), testText("read/write", "crimson"));
    QCOMPARE(answers.boxes.last().title, QStringLiteral("Write-block test failed"));
    // And again each time the device is shown: selected, and the page opened.
    const int boxes = answers.boxes.size();
    QVERIFY(select("Berth Dock 9"));
    QVERIFY(select("Berth Dock 10"));
    QCOMPARE(answers.boxes.size(), boxes + 1);
    w.switchToTab(MainWindowRules::TabDrive);
    w.switchToTab(MainWindowRules::TabProduct);
    QCOMPARE(answers.boxes.size(), boxes + 2);

    QVERIFY(select("Media Clampwell"));
    QVERIFY(firmware->isVisibleTo(page));
    QCOMPARE(firmware->text(), QStringLiteral("Calculate Firmware Hash"));
    QVERIFY(!child<QWidget>(*page, "groupFireWire")->isVisibleTo(page));

    QVERIFY(select("USB Clampwell"));
    nextSecond();
    firmware->click();
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000);
    QCOMPARE(label(*page, "firmwareHash")->text(), kKnown);
    QVERIFY(label(*page, "firmwareVerified")->isVisibleTo(page));
    QVERIFY(!firmware->isVisibleTo(page));

    // Newest first.
    const QStringList entries = logged().filter(QRegularExpression("^(Write-block|Firmware)"));
    QCOMPARE(entries,
             QStringList({"Firmware hash calculated and verified for USB Clampwell (UCW-2200871). "
                          "Hash: " +
                              kKnown + ".",
                          "Write-block test for Berth Dock 10 (BD10-0000815) completed "
                          "successfully. The device is read/write.",
                          "Write-block test for Berth Dock 9 (BD9-1100482) completed "
                          "successfully. The device is write-blocked."}));
}

QTEST_MAIN(TestProductRuns)
#include "test_product_runs.moc"
