// What an examiner does with Lumaris, end to end: each journey starts the
// real main window (offscreen) on the journeys' rig with the stand-in for the
// maker's services, and goes through the program as a user does, by the
// navigation tree, the device combo and the buttons, checking what is shown,
// stored, written and logged. The journeys share one activity log, in the
// order declared, so that the Log page's journey finds there every entry the
// ones before it wrote. The last one goes to the demo's desk, in real time.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextBrowser>

#include <memory>

#include "FileBytes.h"
#include "Journey.h"
#include "ProgressDialogWatch.h"
#include "ServiceStandInProcess.h"
#include "common/ProgramFolder.h"
#include "common/ProgressUpload.h"
#include "common/Version.h"
#include "pages/about/WidgetAbout.h"
#include "pages/about/WindowUpdate.h"
#include "pages/drive/WidgetDrive.h"
#include "pages/firmware/WidgetFirmware.h"
#include "pages/hpadco/WidgetHpaDco.h"
#include "pages/log/WidgetLog.h"
#include "pages/product/WidgetProduct.h"
#include "pages/settings/WidgetSettings.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"

namespace {

const QString kKnownHash = QStringLiteral("59f5a2a4666921a8634399ba4ef1d89c");

QString testResult(const char *verdict, const char *colour)
{
    return QStringLiteral("Test complete. Device is <font color='%1'><b>%2</b></font>.")
        .arg(QLatin1String(colour), QLatin1String(verdict));
}
const QString kNotTested = QStringLiteral("<font color='gray'>Not tested.</font>");

// The activity log's lines, newest first.
QStringList logEntries()
{
    ActivityLog log;
    QStringList lines;
    log.entries(&lines, -1);
    return lines;
}

// What a device leaves in the log when a scan finds it first.
const QStringList kDetections = {
    "Detected Forensic Berth (FB4-0012345) connected to drive KS1000EZ (KS10-77F3-20931).",
    "Detected USB Clampwell (UCW-2200871) connected to drive Pocket 64 (4C5310019907).",
    "Detected Berth Dock 10 (BD10-0000815) connected to drive KS500LX (KS5L-0412-9930).",
    "Detected Tovra Berth Dock 5 (BD5-0007731) connected to drive KS500DM (KS5X0938112).",
};

} // namespace

class TestJourneys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void startAndLookAtEveryDevice();
    void writeBlockTests();
    void firmwareHash();
    void firmwareCheck();
    void applicationUpdate();
    void settingsFollowedByTheNextScan();
    void deviceReports();
    void logPage();
    void demoWriteBlockerInRealTime();

private:
    std::unique_ptr<StandIn> services;
    QStringList written; // every entry the journeys so far had the program log
};

void TestJourneys::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
    services = std::make_unique<StandIn>(QStringLiteral(LMX_JOURNEYS_DIR "/services.xml"));
    QVERIFY(!services->origin().isEmpty());
    services->pointClientsHere();
    ProgramFolder::setPath(QStringLiteral(LMX_PROGRAM_DIR)); // the download program's folder
}

// The program asks before it scans, names the device it cannot handle, lists
// the others and opens the first one's drive; every device page then shows
// whichever device is chosen.
void TestJourneys::startAndLookAtEveryDevice()
{
    Journey j;
    QVERIFY(j.start());
    QCOMPARE(j.answers.titles(), QStringList({"Please Read", "Incompatible Devices"}));
    QCOMPARE(
        j.answers.boxes[1].detail,
        QStringLiteral("Tovra Bridge (PS-0091)\nProduct ID: 0\nReason: Non-Tovra device.\n\n"));
    auto *combo = child<QComboBox>(j.window(), "comboDeviceList");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    QCOMPARE(entries, QStringList({"Forensic Berth | EXHIBIT-01", "USB Clampwell | THUMBDRIVE",
                                   "Berth Dock 10 | CASE-3310", "Tovra Berth Dock 5 | "}));
    auto *stack = child<QStackedWidget>(j.window(), "stackedWidget");
    QCOMPARE(stack->currentWidget(), &j.page<WidgetDrive>());
    QVERIFY(child<QPushButton>(j.window(), "buttonSave")->isVisible());

    struct Look {
        const char *device;
        const char *driveModel;  // Drive page
        bool driveStatus;        //   its status group
        const char *productLine; // Product page: the firmware button
        const char *hpaDco;      // HPA/DCO page
        bool hpaDcoModes;        //   its four modes
        const char *noFirmware;  // Firmware page: why there is no check, or null
    };
    const Look looks[] = {
        {"Forensic Berth", "KS1000EZ", true, "Check for Updates",
         "To modify HPA/DCO behavior, use Lumaris for Windows.", true, nullptr},
        {"USB Clampwell", "Pocket 64", false, "Calculate Firmware Hash",
         "This device does not support HPA/DCO handling.", false,
         "<p>This device does not support firmware updates.</p>"},
        {"Berth Dock 10", "KS500LX", true, "Check for Updates",
         "To view or modify HPA/DCO behavior, use Lumaris for Windows.", false, nullptr},
        {"Tovra Berth Dock 5", "KS500DM", true, "Check for Updates",
         "To view or modify HPA/DCO behavior, use Lumaris for Windows.", false, nullptr},
    };
    auto &drive = j.page<WidgetDrive>();
    auto &product = j.page<WidgetProduct>();
    auto &hpaDco = j.page<WidgetHpaDco>();
    auto &firmware = j.page<WidgetFirmware>();
    for (const Look &look : looks) {
        const QString name = QString::fromLatin1(look.device);
        QVERIFY2(j.select(name), look.device);

        QVERIFY(j.open("Drive"));
        QCOMPARE(Journey::text(drive, "model"), QString(look.driveModel));
        QCOMPARE(child<QGroupBox>(drive, "groupStatus")->isVisible(), look.driveStatus);
        QVERIFY(child<QWidget>(j.window(), "frameInfo")->isVisible()); // "last retrieved"

        QVERIFY(j.open("Product"));
        QCOMPARE(Journey::text(product, "title"), name);
        QCOMPARE(child<QPushButton>(product, "buttonFirmware")->text(), QString(look.productLine));
        QCOMPARE(Journey::text(product, "writeBlockTestResult"), kNotTested);

        QVERIFY(j.open("HPA/DCO Behavior"));
        QCOMPARE(Journey::text(hpaDco, "message"), QString(look.hpaDco));
        QCOMPARE(child<QWidget>(hpaDco, "frameHpaDco")->isVisible(), look.hpaDcoModes);

        QVERIFY(j.open("Firmware"));
        QCOMPARE(child<QWidget>(firmware, "frameFirmware")->isVisible(), !look.noFirmware);
        if (look.noFirmware) {
            QCOMPARE(Journey::text(firmware, "message"), QString(look.noFirmware));
        } else {
            QCOMPARE(Journey::text(firmware, "device"), name);
            QVERIFY(child<QPushButton>(firmware, "buttonCheck")->isEnabled());
        }
    }
    // The forensic dock's mode, as the dock reports it: view only.
    QVERIFY(j.select("Forensic Berth"));
    QVERIFY(j.open("HPA/DCO Behavior"));
    auto *mode = child<QRadioButton>(hpaDco, "radioPermUnideHpa");
    QVERIFY(mode->isChecked());
    QVERIFY(!mode->isEnabled());
    // The older dock carries the banner that sends the user elsewhere.
    QVERIFY(j.select("Tovra Berth Dock 5"));
    QVERIFY(j.open("Product"));
    QCOMPARE(
        Journey::text(product, "message"),
        QStringLiteral("Use Lumaris for Windows to view more information about this product."));

    QCOMPARE(j.answers.boxes.size(), 2); // nothing further asked or warned
    written << kDetections;
}

// The examiner tests three devices from the Product page: a dock that blocks,
// one that lets the write through (the warning), and the USB write-blocker,
// whose remount button is pressed at each prompt. Each result stays with its
// device.
void TestJourneys::writeBlockTests()
{
    Journey j;
    QVERIFY(j.start());
    auto &product = j.page<WidgetProduct>();
    auto *test = child<QPushButton>(product, "buttonTest");
    const QStringList start = {"Preparing for test...", "Writing test file to drive..."};
    const QStringList byDiskutil = {"Unmounting the drive...", "Remounting the drive...",
                                    "Checking the test file..."};
    const QStringList blocked = {"Test file not found.\nThe device is write-blocked.",
                                 "Test complete."};
    const QStringList readWrite = {"Test file found.\nRemoving the test file...",
                                   "The device is read-write.", "Test complete."};
    j.pressRemountButtonWhenAsked();

    struct Run {
        const char *device;
        const char *volume;
        QStringList states; // what the progress dialog showed
        QString result;
        QStringList boxes;
        QString entry;
    };
    const Run runs[] = {
        {"Forensic Berth",
         "EXHIBIT-01",
         start + byDiskutil + blocked,
         testResult("write-blocked", "seagreen"),
         {"Would you like to proceed?"},
         "Write-block test for Forensic Berth (FB4-0012345) completed successfully. The device "
         "is write-blocked."},
        {"Berth Dock 10",
         "CASE-3310",
         start + byDiskutil + readWrite,
         testResult("read/write", "crimson"),
         {"Would you like to proceed?", "Write-block test failed"},
         "Write-block test for Berth Dock 10 (BD10-0000815) completed successfully. The device "
         "is read/write."},
        {"USB Clampwell",
         "THUMBDRIVE",
         Journey::buttonTestStates(),
         testResult("write-blocked", "seagreen"),
         {"Would you like to proceed?"},
         "Write-block test for USB Clampwell (UCW-2200871) completed successfully. The device "
         "is write-blocked."},
    };
    for (const Run &run : runs) {
        QVERIFY(j.select(run.device));
        QVERIFY(j.open("Product"));
        QCOMPARE(Journey::text(product, "writeBlockTestResult"), kNotTested);
        j.answers.boxes.clear();
        j.answers.answerBoxes({QMessageBox::Yes});
        ProgressDialogWatch dialogs;
        QTest::mouseClick(test, Qt::LeftButton); // returns when the run has ended

        QCOMPARE(dialogs.hidden.size(), 1);
        QCOMPARE(dialogs.hidden[0].history, run.states);
        QCOMPARE(Journey::text(product, "writeBlockTestResult"), run.result);
        QCOMPARE(j.answers.titles(), run.boxes);
        // The drive is back, without anything of the test on it.
        QVERIFY2(Journey::mounted().contains(run.volume), run.device);
        QVERIFY(!QFileInfo::exists(j.volumesRoot() + '/' + run.volume + "/TOVRATESTFILES"));
        written << run.entry;
    }
    QCOMPARE(j.presses(), 2);

    // Each device shows its own result again when chosen; the one that let
    // the write through warns each time.
    for (const Run &run : runs) {
        j.answers.boxes.clear();
        QVERIFY(j.select(run.device));
        QCOMPARE(Journey::text(product, "writeBlockTestResult"), run.result);
        QCOMPARE(j.answers.titles(), QStringList(run.boxes.mid(1)));
    }
}

// The USB write-blocker's firmware hash, read behind the progress bar, shown
// as verified and kept with the device for the rest of the session.
void TestJourneys::firmwareHash()
{
    Journey j;
    QVERIFY(j.start());
    QVERIFY(j.select("USB Clampwell"));
    QVERIFY(j.open("Product"));
    auto &product = j.page<WidgetProduct>();
    auto *button = child<QPushButton>(product, "buttonFirmware");
    QVERIFY(!child<QLabel>(product, "firmwareHash")->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<ProgressUpload> dialog = ProgressDialogWatch::current();
    QVERIFY(dialog && dialog->isModal());
    QCOMPARE(dialog->maximum(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000); // the run's end takes it away
    QVERIFY(!ProgressDialogWatch::current());

    QCOMPARE(Journey::text(product, "firmwareHash"), kKnownHash);
    QVERIFY(child<QLabel>(product, "firmwareVerified")->isVisible());
    QVERIFY(!button->isVisible());
    // Another device and back: the hash is shown without a second run.
    QVERIFY(j.select("Forensic Berth"));
    QVERIFY(j.select("USB Clampwell"));
    QCOMPARE(Journey::text(product, "firmwareHash"), kKnownHash);
    QCOMPARE(j.answers.boxes.size(), 2); // the scan's question and the incompatible device
    written << "Firmware hash calculated and verified for USB Clampwell (UCW-2200871). Hash: " +
                   kKnownHash + ".";
}

// From the forensic dock's Product page to the Firmware page, a check against
// the maker's service that finds newer firmware, and the way to the
// configuration application that installs it.
void TestJourneys::firmwareCheck()
{
    Journey j;
    QVERIFY(j.start());
    QVERIFY(j.select("Forensic Berth"));
    QVERIFY(j.open("Product"));
    QTest::mouseClick(child<QPushButton>(j.page<WidgetProduct>(), "buttonFirmware"),
                      Qt::LeftButton);
    auto &firmware = j.page<WidgetFirmware>();
    QCOMPARE(child<QStackedWidget>(j.window(), "stackedWidget")->currentWidget(), &firmware);
    QCOMPARE(Journey::text(firmware, "firmware"), QStringLiteral("f.12.0004"));
    QCOMPARE(Journey::text(firmware, "status"),
             QStringLiteral("Click below to check for updates."));

    j.answers.boxes.clear();
    j.answers.answerBoxes({QMessageBox::Yes});
    QTest::mouseClick(child<QPushButton>(firmware, "buttonCheck"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(firmware, "buttonCheck")->isEnabled(), 20000);
    QCOMPARE(j.answers.titles(), QStringList{"Check for firmware updates?"});
    QCOMPARE(Journey::text(firmware, "status"),
             QStringLiteral("<html><p>The firmware has an update available.<br>The most recent "
                            "firmware is <b>f.12.0005</b>.</p></html>"));
    QVERIFY(child<QGroupBox>(firmware, "groupUpdate")->isVisible());
    QCOMPARE(Journey::text(firmware, "updateFirmware"), QStringLiteral("f.12.0005"));
    QCOMPARE(Journey::text(firmware, "updateSize"), QStringLiteral("787 KB"));
    QCOMPARE(Journey::text(firmware, "updateChangeLog"),
             QStringLiteral("- Reads the DCO of drives that report it late."));

    auto *tunewright = child<QPushButton>(firmware, "buttonTunewright");
    QCOMPARE(tunewright->text(), QStringLiteral("Download Tunewright"));
    j.answers.answerBoxes({QMessageBox::Yes});
    QTest::mouseClick(tunewright, Qt::LeftButton);
    QCOMPARE(j.answers.titles(), QStringList({"Check for firmware updates?", "External Link"}));
    QCOMPARE(j.urls.opened.size(), 1);
    QCOMPARE(j.urls.opened[0].scheme(), QStringLiteral("https"));
}

// From the About page the examiner asks for a newer Lumaris, is offered it in
// the update dialog and downloads the installer through the download program.
void TestJourneys::applicationUpdate()
{
    Journey j;
    QVERIFY(j.start());
    QVERIFY(j.open("About"));
    QTemporaryDir folder;
    const QString installer = folder.filePath(QStringLiteral("Lumaris-3.1.0.0.pkg"));
    j.saves.answer(installer);
    QString version, size, outcome;
    bool manualOffered = true;
    j.answers.handleDialogs([&](QDialog *d) {
        auto *update = qobject_cast<WindowUpdate *>(d);
        if (!update) return; // the busy dialog of the check
        version = Journey::text(*update, "version");
        size = Journey::text(*update, "size");
        manualOffered = child<QPushButton>(*update, "manual")->isVisible();
        QPushButton *download = child<QPushButton>(*update, "download");
        QTest::mouseClick(download, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return update->isEnabled() && !download->isEnabled(); }, 20000);
        outcome = download->text();
        update->accept();
    });
    j.answers.boxes.clear();
    j.answers.answerBoxes({QMessageBox::Yes});
    QTest::mouseClick(child<QPushButton>(j.page<WidgetAbout>(), "buttonCheck"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(outcome, QStringLiteral("App Downloaded"), 30000);

    QCOMPARE(j.answers.titles(), QStringList{"Check for updates?"});
    QCOMPARE(version, QStringLiteral("3.1.0.0 (Current is %1)").arg(QLatin1String(kAppVersion)));
    QCOMPARE(size, QStringLiteral("1.50 MB"));
    QVERIFY(!manualOffered);
    QCOMPARE(j.saves.questions.size(), 1);
    QCOMPARE(j.saves.questions[0].caption, QStringLiteral("Save Installer"));
    QCOMPARE(j.saves.questions[0].fileName(), QStringLiteral("Lumaris-3.1.0.0.pkg"));
    QCOMPARE(readFile(installer),
             QByteArray("Lumaris 3.1.0.0 installer, as the journeys download it.\n"));
    QTRY_COMPARE(j.reveals.calls(), folder.path() + '\n');
    QVERIFY(AppSettings::lastAppCheck() > 0);
}

// The examiner has every scan test each drive and read the write-blocker's
// hash: the next scan does both, without a prompt, and each device's Product
// page shows what it found.
void TestJourneys::settingsFollowedByTheNextScan()
{
    Journey j;
    QVERIFY(j.start());
    QVERIFY(j.open("Settings"));
    auto &settings = j.page<WidgetSettings>();
    auto *wbTest = child<QCheckBox>(settings, "detectWbTest");
    auto *hash = child<QCheckBox>(settings, "detectHash");
    QVERIFY(!wbTest->isChecked() && !hash->isChecked());
    Journey::tick(wbTest);
    Journey::tick(hash);
    QCOMPARE(Journey::text(settings, "saveStatus"), QStringLiteral("Changes not yet saved."));
    QTest::mouseClick(child<QPushButton>(settings, "buttonSave"), Qt::LeftButton);
    QCOMPARE(Journey::text(settings, "saveStatus"), QStringLiteral("Changes saved."));

    j.answers.boxes.clear();
    const QStringList logged = logEntries();
    ProgressDialogWatch dialogs;
    QVERIFY(j.rescan());
    QCOMPARE(j.answers.titles(), QStringList({"Please Read", "Incompatible Devices"}));
    QCOMPARE(dialogs.hidden.size(), 1); // the scan's own; the tests in it show nothing
    QCOMPARE(j.presses(), 0);
    QCOMPARE(logEntries(), logged); // the same devices again, and the scan's checks log nothing

    struct Found {
        const char *device;
        QString result;
        QString hash;
    };
    const Found found[] = {
        {"Forensic Berth", testResult("write-blocked", "seagreen"), ""},
        {"USB Clampwell", testResult("write-blocked", "seagreen"), kKnownHash},
        {"Berth Dock 10", testResult("read/write", "crimson"), ""},
        {"Tovra Berth Dock 5", kNotTested, ""}, // no volume to test on
    };
    QVERIFY(j.open("Product"));
    auto &product = j.page<WidgetProduct>();
    for (const Found &f : found) {
        j.answers.boxes.clear();
        QVERIFY(j.select(f.device));
        QCOMPARE(Journey::text(product, "writeBlockTestResult"), f.result);
        QCOMPARE(Journey::text(product, "firmwareHash"), f.hash);
        QCOMPARE(j.answers.titles(), f.result.contains("read/write")
                                         ? QStringList{"Write-block test failed"}
                                         : QStringList());
    }
    QStringList mounted = Journey::mounted();
    mounted.sort();
    QCOMPARE(mounted, QStringList({"BACKUP", "CASE-3310", "EXHIBIT-01", "THUMBDRIVE"}));
    for (const char *volume : {"EXHIBIT-01", "THUMBDRIVE", "CASE-3310"})
        QVERIFY2(!QFileInfo::exists(j.volumesRoot() + '/' + volume + "/TOVRATESTFILES"), volume);
}

// A report of the forensic dock as HTML, the type the settings start with;
// then the examiner makes text the default and saves the write-blocker's.
void TestJourneys::deviceReports()
{
    Journey j;
    QVERIFY(j.start());
    QTemporaryDir folder;
    const QString html = folder.filePath(QStringLiteral("berth.html"));
    const QString text = folder.filePath(QStringLiteral("clampwell.txt"));
    auto *save = child<QPushButton>(j.window(), "buttonSave");

    QVERIFY(j.select("Forensic Berth"));
    j.saves.answer(html);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(j.saves.questions.size(), 1);
    QCOMPARE(j.saves.questions[0].caption, QStringLiteral("Save Device Information"));
    QCOMPARE(j.saves.questions[0].fileName(), QStringLiteral("New Device Report.html"));
    QCOMPARE(j.saves.questions[0].selectedFilter, QStringLiteral("HTML File (*.html)"));
    const QString page = QString::fromUtf8(readFile(html));
    QVERIFY2(page.contains("<html", Qt::CaseInsensitive), qPrintable(page));
    for (const char *field : {"Forensic Berth", "FB4-0012345", "KS1000EZ", "KS10-77F3-20931",
                              "EXHIBIT-01", "f.12.0004", "Tovra Product Information"})
        QVERIFY2(page.contains(QLatin1String(field)), field);

    QVERIFY(j.open("Settings"));
    auto *type = child<QComboBox>(j.page<WidgetSettings>(), "comboFileType");
    type->setCurrentIndex(type->findText("Text"));
    QTest::mouseClick(child<QPushButton>(j.page<WidgetSettings>(), "buttonSave"), Qt::LeftButton);

    QVERIFY(j.select("USB Clampwell"));
    j.saves.answer(text);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(j.saves.questions.size(), 2);
    QCOMPARE(j.saves.questions[1].fileName(), QStringLiteral("New Device Report.txt"));
    QCOMPARE(j.saves.questions[1].selectedFilter, QStringLiteral("Text File (*.txt)"));
    const QString report = QString::fromUtf8(readFile(text));
    QVERIFY2(!report.contains("<html", Qt::CaseInsensitive), qPrintable(report));
    QVERIFY(report.contains(QString(69, '*') + "\n\nHard Drive Information\n" + QString(69, '.')));
    for (const char *field : {"USB Clampwell", "UCW-2200871", "Pocket 64", "THUMBDRIVE"})
        QVERIFY2(report.contains(QLatin1String(field)), field);
    QCOMPARE(j.answers.boxes.size(), 2); // the scan's question and the incompatible device
}

// The Log page after all of the above: every entry there, one device's own
// entries saved and cleared, the rest saved, then all cleared.
void TestJourneys::logPage()
{
    if (written.isEmpty()) QSKIP("shows what the journeys before it logged: run them all");
    Journey j;
    QVERIFY(j.start());
    QVERIFY(j.open("Log"));
    auto &page = j.page<WidgetLog>();
    auto *view = child<QTextBrowser>(page, "log");
    auto *devices = child<QComboBox>(page, "device");
    QStringList shown = view->toPlainText().split('\n');
    for (const QString &entry : written)
        QVERIFY2(!shown.filter(entry).isEmpty(), qPrintable(entry));
    QStringList listed;
    for (int i = 0; i < devices->count(); ++i)
        listed << devices->itemText(i);
    QCOMPARE(listed, QStringList({"All devices", "Forensic Berth (FB4-0012345)",
                                  "USB Clampwell (UCW-2200871)", "Berth Dock 10 (BD10-0000815)",
                                  "Tovra Berth Dock 5 (BD5-0007731)"}));

    // One device: only its entries, saved as shown, then cleared.
    QTemporaryDir folder;
    devices->setCurrentIndex(listed.indexOf("Berth Dock 10 (BD10-0000815)"));
    const QString own = view->toPlainText();
    for (const QString &line : own.split('\n'))
        QVERIFY2(line.contains("Berth Dock 10 (BD10-0000815)"), qPrintable(line));
    QVERIFY(own.contains("The device is read/write."));
    j.answers.boxes.clear();
    j.answers.clickButtons({"Selected Device"});
    j.saves.answer(folder.filePath("dock10.txt"));
    QTest::mouseClick(child<QPushButton>(page, "buttonSave"), Qt::LeftButton);
    QCOMPARE(j.saves.questions.last().caption, QStringLiteral("Save Log"));
    QCOMPARE(j.saves.questions.last().fileName(), QStringLiteral("New Log.txt"));
    QCOMPARE(readFile(folder.filePath("dock10.txt")), own.toUtf8());

    j.answers.clickButtons({"Selected Device"});
    QTest::mouseClick(child<QPushButton>(page, "buttonClear"), Qt::LeftButton);
    QCOMPARE(j.answers.titles(), QStringList({"Save Log", "Clear Log"}));
    QCOMPARE(devices->currentText(), QStringLiteral("All devices"));
    QCOMPARE(devices->findText("Berth Dock 10 (BD10-0000815)"), -1);
    const QString rest = view->toPlainText();
    QVERIFY(!rest.contains("Berth Dock 10"));

    // All devices: saved without a question, one line each.
    j.saves.answer(folder.filePath("all.txt"));
    QTest::mouseClick(child<QPushButton>(page, "buttonSave"), Qt::LeftButton);
    QCOMPARE(readFile(folder.filePath("all.txt")), (rest + '\n').toUtf8());

    j.answers.answerBoxes({QMessageBox::Yes});
    QTest::mouseClick(child<QPushButton>(page, "buttonClear"), Qt::LeftButton);
    QCOMPARE(
        j.answers.boxes.last().text,
        QStringLiteral("Are you sure you would like to clear the log? This cannot be undone."));
    QCOMPARE(view->toPlainText(), QStringLiteral("No log information could be found."));
    QCOMPARE(devices->count(), 1);
    j.saves.answer(folder.filePath("empty.txt"));
    QTest::mouseClick(child<QPushButton>(page, "buttonSave"), Qt::LeftButton);
    QCOMPARE(readFile(folder.filePath("empty.txt")), QByteArray());
}

// The write-block test of the demo's USB write-blocker, as scripts/run-demo
// shows it: every wait sat out, the drive away for as long as the demo rig
// says after each press of its button, one press at each prompt.
void TestJourneys::demoWriteBlockerInRealTime()
{
    Journey j(Journey::Desk::Demo);
    QVERIFY(j.start());
    QVERIFY(j.select("USB Clampwell"));
    QVERIFY(j.open("Product"));
    auto &product = j.page<WidgetProduct>();
    j.pressRemountButtonWhenAsked();
    j.answers.boxes.clear();
    j.answers.answerBoxes({QMessageBox::Yes});
    ProgressDialogWatch dialogs;
    QTest::mouseClick(child<QPushButton>(product, "buttonTest"), Qt::LeftButton);

    QCOMPARE(dialogs.hidden.size(), 1);
    QCOMPARE(dialogs.hidden[0].history, Journey::buttonTestStates());
    QCOMPARE(Journey::text(product, "writeBlockTestResult"),
             testResult("write-blocked", "seagreen"));
    QCOMPARE(j.presses(), 2);
    QCOMPARE(j.answers.titles(), QStringList{"Would you like to proceed?"});
    QVERIFY(Journey::mounted().contains("THUMBDRIVE"));
    QVERIFY(!QFileInfo::exists(j.volumesRoot() + "/THUMBDRIVE/TOVRATESTFILES"));
}

QTEST_MAIN(TestJourneys)
#include "test_journeys.moc"
