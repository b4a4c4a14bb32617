// Hostile device texts, once, everywhere: every text of the corpus
// (hostile-texts.txt) goes into the names, serials, vendors, firmware and
// drive texts of three rig devices (a dock with a volume of that name, a USB
// write-blocker, and a dock the scan turns away) and is followed through the
// scan (with the write-block test on every dock's volume), the activity log,
// the main window's device list and the Incompatible Devices box, the Drive,
// Product, HPA/DCO, Firmware and Log pages, both shapes of the Log page's
// save and both report formats. Each is stored byte for byte as far as the
// device's fields hold it (HostileDevices.h), shown as plain text or escaped
// inside the program's own markup, and never executed or interpreted.
#include <QtTest>

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

#include "AppSettingsReset.h"
#include "FileBytes.h"
#include "HostileDevices.h"
#include "HostileTexts.h"
#include "ModalAnswerer.h"
#include "ProgressDialogWatch.h"
#include "RigFixture.h"
#include "SaveFileAnswerer.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "device/Device.h"
#include "device/IdentificationRules.h"
#include "device/RecordTexts.h"
#include "mainwindow/lmx3.h"
#include "pages/drive/WidgetDrive.h"
#include "pages/firmware/WidgetFirmware.h"
#include "pages/hpadco/WidgetHpaDco.h"
#include "pages/log/WidgetLog.h"
#include "pages/product/WidgetProduct.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"
#include "scan/DeviceIoManager.h"

namespace {

const int kDockProduct = 54;
const int kWriteBlockerProduct = 100;
const QByteArray kOldFirmware = "OLD-FW";

QString text(const QByteArray &stored)
{
    return QString::fromUtf8(stored);
}

// The log's label of a product: its name, and its serial in parentheses.
QString logLabel(const StoredTexts &t)
{
    return text(t.name) + (t.serial.isEmpty() ? QString() : " (" + text(t.serial) + ")");
}

QString detectionEntry(const StoredTexts &t)
{
    QString entry = "Detected " + text(t.name);
    if (!t.serial.isEmpty()) entry += " (" + text(t.serial) + ")";
    if (!t.driveModel.isEmpty()) {
        entry += " connected to drive " + text(t.driveModel);
        if (!t.driveSerial.isEmpty()) entry += " (" + text(t.driveSerial) + ")";
    }
    return entry + ".";
}

QString firmwareChangeEntry(const StoredTexts &t)
{
    QString entry = "Firmware for " + logLabel(t) + " has changed since last detected.";
    if (!t.firmware.isEmpty()) entry += " Current: " + text(t.firmware) + ".";
    return entry + " Previous: " + text(kOldFirmware) + ".";
}

// A record's text field up to its NUL, which must lie within the field.
template <size_t N>
QByteArray stored(const char (&field)[N])
{
    const size_t length = qstrnlen(field, N);
    return length < N ? QByteArray(field, int(length)) : QByteArray("<not ended within its field>");
}

// Lists of one item a line (the Drive page's volumes, the Log page's entries
// in the view and in both saved files) show every line or paragraph break
// inside an item as one U+21B5 (the return arrow), and nothing else changes.
QString oneLine(QString s)
{
    for (QChar &c : s)
        if (QStringLiteral("\n\r\v\f\x1c\x1d\x1e\u0085\u2028\u2029\ufdd0\ufdd1").contains(c))
            c = QChar(0x21B5);
    return s;
}

QStringList oneLine(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << oneLine(l);
    return out;
}

// A label that shows a device's text shows it as plain text, exactly; an
// empty text may show the page's own placeholder instead.
void checkShown(QWidget &page, const char *name, const QString &expected)
{
    QLabel *label = child<QLabel>(page, name);
    if (expected.isEmpty()) return;
    QVERIFY2(label->textFormat() == Qt::PlainText, name);
    QCOMPARE(label->text(), expected);
}

// A text as a plain-text view (a text browser, a message box's details)
// holds it: every kind of line break becomes the view's own; the raw form
// keeps every other character, the plain form is what the view gives back.
QString inPlainTextView(const QString &s, bool raw)
{
    QTextDocument document;
    document.setPlainText(s);
    return raw ? document.toRawText() : document.toPlainText();
}

// Files hold the texts as UTF-8: bytes that are not UTF-8 were read as
// replacement characters, before anything showed or stored them.
QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

} // namespace

class TestHostileTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void scanStoresTheTexts_data();
    void scanStoresTheTexts();
    void turnedAwayDevicesAreListedAsTheyAre_data();
    void turnedAwayDevicesAreListedAsTheyAre();
    void pagesShowTheTexts_data();
    void pagesShowTheTexts();
    void activityLogAndLogPageKeepTheTexts_data();
    void activityLogAndLogPageKeepTheTexts();
    void logSaveOfAllDevicesHoldsEveryText();
    void reportsHoldTheTexts_data();
    void reportsHoldTheTexts();
    void nothingWasExecuted();

private:
    void textRows();
    const Device *scanned(int disk) const;
    int logDeviceId(const StoredTexts &t);

    QList<HostileText> mTexts;
    std::unique_ptr<RigFixture> mRig;
    QTemporaryDir mWorkDir; // every program's working folder: where a command would create its file
    QString mOldWorkDir;
    std::vector<Device> mScanned;
    QList<IncompatibleDevice> mTurnedAway;
    std::unique_ptr<SleepRecorder> mSleeps;
    std::unique_ptr<ModalAnswerer> mAnswers;
    std::unique_ptr<LMX3> mWindow;
    QString mIncompatibleBox; // the Incompatible Devices box's details
};

void TestHostileTexts::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
    QString error;
    mTexts = loadHostileTexts(QStringLiteral(LMX_HOSTILE_TEXTS), &error);
    QVERIFY2(!mTexts.isEmpty(), qPrintable(error));
    QVERIFY(mTexts.size() <= 100); // the rows number the disks

    QString devices;
    for (int row = 0; row < mTexts.size(); ++row) {
        const HostileDevices d(row, mTexts.at(row).bytes);
        devices += d.dock() + d.writeBlocker() + d.rejected();
    }
    mRig = std::make_unique<RigFixture>();
    QVERIFY(mRig->loadShared(devices));
    QVERIFY(mWorkDir.isValid());
    mOldWorkDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(mWorkDir.path()));

    // The records as a scan of our own stores them.
    ResetAppSettings();
    AppSettings::setWarnings(false, false, false, false);
    AppSettings::setDetect(false, false);
    DeviceIoManager manager;
    manager.Scan();
    for (int i = 0; i < manager.deviceCount(); ++i)
        mScanned.push_back(manager.device(i));
    for (int i = 0; i < manager.incompatibleCount(); ++i)
        mTurnedAway.append(manager.incompatibleDevice(i));

    // Every product already known with other firmware, so that the window's
    // scan logs a firmware change for each, with the device's firmware text.
    {
        ActivityLog log;
        for (int row = 0; row < mTexts.size(); ++row) {
            const HostileDevices d(row, mTexts.at(row).bytes);
            for (const auto &[product, t] :
                 {std::pair(kDockProduct, d.dockTexts()),
                  std::pair(kWriteBlockerProduct, d.writeBlockerTexts())})
                log.addDevice(product, text(t.name), text(t.serial), text(kOldFirmware));
        }
    }

    // The window's first scan runs the write-block test on each dock's
    // volume, through the disk tool and a shell.
    AppSettings::setDetect(false, true);
    mSleeps = std::make_unique<SleepRecorder>();
    mAnswers = std::make_unique<ModalAnswerer>();
    mAnswers->setDefaultBoxAnswer(QMessageBox::Ok);
    mWindow = std::make_unique<LMX3>();
    QVERIFY(ProgressDialogWatch::current());
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 60000);
    for (const ModalAnswerer::Box &box : mAnswers->boxes)
        if (box.title == "Incompatible Devices") mIncompatibleBox = box.detail;
}

void TestHostileTexts::cleanupTestCase()
{
    mWindow.reset();
    mAnswers.reset();
    mSleeps.reset();
    QDir::setCurrent(mOldWorkDir);
    mRig.reset();
}

void TestHostileTexts::textRows()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < mTexts.size(); ++row)
        QTest::newRow(qPrintable(mTexts.at(row).name)) << row;
}

const Device *TestHostileTexts::scanned(int disk) const
{
    for (const Device &d : mScanned)
        if (d.drive.disk.diskNumber == disk) return &d;
    return nullptr;
}

void TestHostileTexts::scanStoresTheTexts_data()
{
    textRows();
}

void TestHostileTexts::scanStoresTheTexts()
{
    QFETCH(int, row);
    const HostileDevices devices(row, mTexts.at(row).bytes);
    const struct {
        int disk;
        StoredTexts expected;
    } cases[] = {{100 + row, devices.dockTexts()}, {200 + row, devices.writeBlockerTexts()}};
    for (const auto &c : cases) {
        const Device *d = scanned(c.disk);
        QVERIFY2(d, qPrintable(QStringLiteral("disk%1 is not among the devices").arg(c.disk)));
        const StoredTexts &e = c.expected;
        // Byte for byte, and nothing after the first NUL of each field.
        QCOMPARE(stored(d->dock.name), e.name);
        QCOMPARE(stored(d->dock.vendor), e.vendor);
        QCOMPARE(stored(d->dock.serialNumber), e.serial);
        QCOMPARE(stored(d->dock.firmwareNumber), e.firmware);
        QCOMPARE(stored(d->drive.disk.vendor), e.driveVendor);
        QCOMPARE(stored(d->drive.disk.model), e.driveModel);
        QCOMPARE(stored(d->drive.disk.serialNumber), e.driveSerial);
        QCOMPARE(stored(d->drive.disk.firmware), e.driveFirmware);
        QCOMPARE(stored(d->drive.disk.volumes[0].name), e.volume);
        QCOMPARE(d->drive.disk.volumeCount, e.volume.isEmpty() ? 0 : 1);
    }
}

void TestHostileTexts::turnedAwayDevicesAreListedAsTheyAre_data()
{
    textRows();
}

void TestHostileTexts::turnedAwayDevicesAreListedAsTheyAre()
{
    QFETCH(int, row);
    const StoredTexts e = HostileDevices(row, mTexts.at(row).bytes).rejectedTexts();
    const auto it =
        std::find_if(mTurnedAway.begin(), mTurnedAway.end(),
                     [&](const IncompatibleDevice &d) { return d.name == text(e.name); });
    QVERIFY2(it != mTurnedAway.end(), e.name.constData());
    QCOMPARE(it->serial, text(e.serial));
    // The box's details are plain text: the device's words, with no
    // placeholder of the box's own line filled from them.
    const QString serial = e.serial.isEmpty() ? QString() : "(" + text(e.serial) + ")";
    const QString lines =
        text(e.name) + " " + serial + "\nProduct ID: 99\nReason: Unrecognized Tovra product.\n\n";
    QVERIFY2(mIncompatibleBox.contains(inPlainTextView(lines, false)), qPrintable(lines));
}

void TestHostileTexts::pagesShowTheTexts_data()
{
    textRows();
}

void TestHostileTexts::pagesShowTheTexts()
{
    QFETCH(int, row);
    const HostileDevices devices(row, mTexts.at(row).bytes);
    LMX3 &w = *mWindow;
    auto *combo = child<QComboBox>(w, "comboDeviceList");
    auto *drive = w.findChild<WidgetDrive *>();
    auto *product = w.findChild<WidgetProduct *>();
    auto *hpaDco = w.findChild<WidgetHpaDco *>();
    auto *firmware = w.findChild<WidgetFirmware *>();

    for (const bool dock : {true, false}) {
        const StoredTexts e = dock ? devices.dockTexts() : devices.writeBlockerTexts();
        // The device list: the name, then the volumes, as they are.
        const QString entry = text(e.name) + " | " + text(e.volume);
        const int index = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(entry));
        combo->setCurrentIndex(index);

        const struct {
            QWidget *page;
            const char *label;
            QString text;
        } shown[] = {
            {drive, "manufacturer", text(e.driveVendor)},
            {drive, "model", text(e.driveModel)},
            {drive, "serial", text(e.driveSerial)},
            {drive, "fwRev", text(e.driveFirmware)},
            {drive, "volumes", oneLine(text(e.volume))},
            {product, "title", text(e.name)},
            {product, "manufacturer", text(e.vendor)},
            {product, "uniqueId", text(e.serial)},
            {product, "firmware", text(e.firmware)},
            {firmware, "device",
             dock ? IdentificationRules::productNameWithoutRevision(text(e.name)) : QString()},
            {firmware, "firmware", dock ? text(e.firmware) : QString()},
        };
        for (const auto &s : shown) {
            checkShown(*s.page, s.label, s.text);
            if (QTest::currentTestFailed()) return;
        }

        // The HPA/DCO page shows none of a device's texts: products 54 and
        // 100 without "Forensic" in their names do not handle HPA/DCO.
        QCOMPARE(child<QLabel>(*hpaDco, "message")->text(),
                 QString("This device does not support HPA/DCO handling."));

        if (dock) {
            // The scan's write-block test found the volume, whatever its name
            // holds, and wrote to it. A name longer than the record's 31
            // bytes is cut there: it names no volume, or one of another
            // drive ("exactly 40 bytes" is cut to "exactly 31 bytes"'s),
            // which is not tested.
            const QString result = child<QLabel>(*product, "writeBlockTestResult")->text();
            if (devices.volumeName().toUtf8().size() <= 31)
                QVERIFY2(result.contains("read/write"), qPrintable(result));
            else
                QVERIFY2(result.contains("Test failed"), qPrintable(result));
        } else {
            QCOMPARE(child<QLabel>(*firmware, "message")->text(),
                     QString("<p>This device does not support firmware updates.</p>"));
        }
    }
}

int TestHostileTexts::logDeviceId(const StoredTexts &t)
{
    ActivityLog log;
    QList<QPair<QString, int>> devices;
    log.devices(&devices);
    for (const auto &d : devices)
        if (d.first == logLabel(t)) return d.second;
    return -1;
}

void TestHostileTexts::activityLogAndLogPageKeepTheTexts_data()
{
    textRows();
}

void TestHostileTexts::activityLogAndLogPageKeepTheTexts()
{
    QFETCH(int, row);
    const HostileDevices devices(row, mTexts.at(row).bytes);
    auto *page = mWindow->findChild<WidgetLog *>();
    page->refresh();
    auto *combo = child<QComboBox>(*page, "device");
    auto *view = child<QTextBrowser>(*page, "log");

    for (const StoredTexts &e : {devices.dockTexts(), devices.writeBlockerTexts()}) {
        // One row per product, found again by its own name and serial.
        const int id = logDeviceId(e);
        QVERIFY2(id != -1, qPrintable(logLabel(e)));
        // The log keeps each text as it came.
        QStringList lines;
        ActivityLog().entries(&lines, id);
        const QString stored = lines.join('\n');
        QVERIFY2(stored.contains(detectionEntry(e)), qPrintable(stored));
        QVERIFY2(stored.contains(firmwareChangeEntry(e)), qPrintable(stored));

        // The Log page lists the product and shows its entries, one a line.
        const int index = combo->findText(logLabel(e), Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index > 0, qPrintable(logLabel(e)));
        combo->setCurrentIndex(index);
        QCOMPARE(combo->currentData().toInt(), id);
        const QString entries = oneLine(lines).join('\n');
        QCOMPARE(view->document()->toRawText(), inPlainTextView(entries, true));
        QCOMPARE(view->document()->blockCount(), lines.size());

        // Saved for the selected device: the lines as shown.
        const QString path = mWorkDir.filePath("selected.txt");
        SaveFileAnswerer files;
        files.answer(path);
        mAnswers->clickButtons({QStringLiteral("Selected Device")});
        QMetaObject::invokeMethod(page, "saveLog");
        QCOMPARE(readFile(path), utf8(entries));
        QVERIFY(QFile::remove(path));
    }
}

void TestHostileTexts::logSaveOfAllDevicesHoldsEveryText()
{
    auto *page = mWindow->findChild<WidgetLog *>();
    page->refresh(); // "All devices": saved without a question
    const QString path = mWorkDir.filePath("all.txt");
    SaveFileAnswerer files;
    files.answer(path);
    QMetaObject::invokeMethod(page, "saveLog");
    const QByteArray saved = readFile(path);
    QVERIFY(QFile::remove(path));
    // One entry a line, whatever the texts hold.
    QStringList entries;
    ActivityLog().entries(&entries, -1);
    QCOMPARE(saved.count('\n'), entries.size());
    for (int row = 0; row < mTexts.size(); ++row) {
        const HostileDevices devices(row, mTexts.at(row).bytes);
        for (const StoredTexts &e : {devices.dockTexts(), devices.writeBlockerTexts()}) {
            const QString detection = oneLine(detectionEntry(e));
            const QString firmwareChange = oneLine(firmwareChangeEntry(e));
            QVERIFY2(saved.contains(utf8(detection)), qPrintable(detection));
            QVERIFY2(saved.contains(utf8(firmwareChange)), qPrintable(firmwareChange));
        }
    }
}

void TestHostileTexts::reportsHoldTheTexts_data()
{
    textRows();
}

void TestHostileTexts::reportsHoldTheTexts()
{
    QFETCH(int, row);
    const HostileDevices devices(row, mTexts.at(row).bytes);
    auto *combo = child<QComboBox>(*mWindow, "comboDeviceList");

    for (const StoredTexts &e : {devices.dockTexts(), devices.writeBlockerTexts()}) {
        combo->setCurrentIndex(combo->findText(text(e.name) + " | " + text(e.volume),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
        QVERIFY(combo->currentIndex() >= 0);
        const auto orUnknown = [](const QByteArray &b) {
            return b.isEmpty() ? QStringLiteral("Unknown") : text(b);
        };
        // Each value with what precedes it in the report's templates.
        const QString name = orUnknown(e.name);
        const QList<QPair<QString, QString>> cells = {
            {"<b>Drive Details</b><table><tr><td>Manufacturer</td><td>", text(e.driveVendor)},
            {"<tr><td>Model Number</td><td>", text(e.driveModel)},
            {"<tr><td>Serial Number</td><td>", text(e.driveSerial)},
            {"<tr><td>Firmware Revision</td><td>", text(e.driveFirmware)},
            {"<tr><td>Mouted Volume(s)</td><td>", text(e.volume)},
            {"<tr><td>Product Name</td><td>", name},
            {"<tr><td>Product Name</td><td>" + name.toHtmlEscaped() +
                 "</td></tr><tr><td>Manufacturer</td><td>",
             orUnknown(e.vendor)},
            {"<tr><td>Unique ID/Serial No.</td><td>", orUnknown(e.serial)},
            {"<tr><td>Fimrware Version</td><td>", orUnknown(e.firmware)},
        };
        const QList<QPair<QString, QString>> lines = {
            {"   Manufacturer      = ", text(e.driveVendor)},
            {"   Model Number      = ", text(e.driveModel)},
            {"   Serial Number     = ", text(e.driveSerial)},
            {"   Firmware Revision = ", text(e.driveFirmware)},
            {"   Mounted Volume(s) = ", text(e.volume)},
            {"   Product Name         = ", name},
            {"   Manufacturer         = ", orUnknown(e.vendor)},
            {"   Unique ID/Serial No. = ", orUnknown(e.serial)},
            {"   Firmware Version     = ", orUnknown(e.firmware)},
        };

        const QString htmlPath = mWorkDir.filePath("report.html");
        const QString textPath = mWorkDir.filePath("report.txt");
        SaveFileAnswerer files;
        files.answer(htmlPath);
        files.answer(textPath);
        mWindow->saveInfoToFile();
        mWindow->saveInfoToFile();
        const QByteArray html = readFile(htmlPath);
        const QByteArray plain = readFile(textPath);
        QVERIFY(QFile::remove(htmlPath) && QFile::remove(textPath));

        // HTML: escaped inside the report's own cells, never as markup.
        for (const auto &c : cells) {
            const QByteArray cell = utf8(c.first + c.second.toHtmlEscaped() + "</td></tr>");
            QVERIFY2(html.contains(cell), cell.constData());
        }
        // Text: each value as it is, on its line.
        for (const auto &l : lines) {
            const QByteArray line = utf8(l.first + l.second + "\n");
            QVERIFY2(plain.contains(line), line.constData());
        }
    }
}

void TestHostileTexts::nothingWasExecuted()
{
    // No command in a text ran: no file of the names the texts give appeared
    // in the working folder, the rig's volumes or the home folder, and the
    // working folder stayed empty.
    QStringList created =
        QDir(mWorkDir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &folder : {mRig->stateDir(), QDir::homePath()}) {
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (QFileInfo(it.next()).fileName().startsWith("pwned")) created << it.filePath();
    }
    QVERIFY2(created.isEmpty(), qPrintable(created.join(", ")));

    // No statement in a text ran: both tables are there, with every product.
    ActivityLog log;
    QList<QPair<QString, int>> products;
    log.devices(&products);
    QCOMPARE(products.size(), 2 * mTexts.size());
    QStringList entries;
    log.entries(&entries, -1);
    QVERIFY(entries.size() >= 2 * mTexts.size());
}

QTEST_MAIN(TestHostileTexts)
#include "test_hostile_texts.moc"
