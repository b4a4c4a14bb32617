// Whole scans on rigs: sorting devices into accepted and incompatible ones,
// the automatic write-block test and hash read per the detection settings,
// the SMART refresh, the accessors and the scan thread.
#include <QtTest>

#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "AppSettings.h"
#include "DeviceIoManager.h"
#include "Host.h"
#include "RecordText.h"
#include "Rig.h"
#include "hvWorkerThread.h"

namespace {

const char kKnownHash[] = "59f5a2a4666921a8634399ba4ef1d89c";

// A dock of the catalog, read through the dock requests. `record` holds the
// dock record's attributes; vendor, USB vendor id and serial have defaults.
QString dock(const QString &bsd, QString record, const QString &device = {},
             const QString &children = {})
{
    for (const char *fallback : {R"(vendor="Tovra")", R"(usbVendorId="0x2B4D")", R"(serial="SN-1")"}) {
        const QString attribute = QString::fromLatin1(fallback);
        if (!record.contains(attribute.section('=', 0, 0) + '=')) record += ' ' + attribute;
    }
    return QString(R"(<device bsd="%1" kind="dock" interconnect="USB" blockSize="512" %3>
        <dockRecord version="4" %2/>
        <identify model="WDC WD10EZEX" serial="D-1" firmware="FW01"/>%4</device>)")
        .arg(bsd, record, device, children);
}

QString evidence(const QString &name = "EVIDENCE")
{
    return QString(R"(<volume name="%1" slice="1" totalBytes="1048576" freeBytes="4096"/>)")
        .arg(name);
}

// A USB write-blocker (the device-record items), with a hash and, optionally, a volume.
QString clampwell(const QString &bsd, const QString &device = {}, const QString &children = {},
                  const QString &name = "USB Clampwell", int productId = 0x0100)
{
    return QString(R"(<device bsd="%1" kind="uwb" idVendor="0x2B4D" idProduct="0x0100" %2>
        <deviceRecord><item type="1" value="0x2B4D"/><item type="2" value="%5"/>
          <item type="3" text="Tovra"/><item type="4" text="%4"/><item type="5" text="UCW-1"/>
          <item type="6" value="0x0207"/><item type="7" value="0"/></deviceRecord>
        <driveRecord><item type="4" text="ST1000DM"/></driveRecord>%3</device>)")
        .arg(bsd, device, children, name)
        .arg(productId);
}

// A dock this program handles and one it does not.
QString oneAcceptedOneRejected()
{
    return dock("disk2", R"(code="HV023" name="Berth Dock 5" productId="0x23")") +
           dock("disk3", R"(code="HV022" name="Tidegate 2" productId="0x22")");
}

QString hashOf(const Device &d) { return fieldText(d.dock.hashText, sizeof d.dock.hashText); }
QString nameOf(const Device &d) { return fieldText(d.dock.name, sizeof d.dock.name); }

} // namespace

class TestScanManager : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void noDevices();
    void sortsDevices();
    void repeatedScanReplacesTheLists();
    void detectionChecks_data();
    void detectionChecks();
    void smartRefresh();
    void accessorsOutOfRange();
    void scanArrivingDuringAScanIsIgnored();
    void demoRigOnTheScanThread();

private:
    bool loadRig(const QString &devices);
    bool loadRigFile(const QString &path);
    void scanOnThread(DeviceIoManager *manager);

    QScopedPointer<QTemporaryDir> m_dir;
    std::vector<uint32_t> m_sleeps;
    std::function<void(uint32_t)> m_onSleep;
};

void TestScanManager::init()
{
    QSettings(QStringLiteral("Tovra"), QStringLiteral("LMX")).clear();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    qunsetenv("LMX_DISKUTIL");
    m_sleeps.clear();
    m_onSleep = nullptr;
    host::SetSleeper([this](uint32_t ms) {
        m_sleeps.push_back(ms);
        if (m_onSleep) m_onSleep(ms);
        // In place of a second of the hash poll: until the library's reader has ended.
        for (int i = 0; i < 500 && hvWorkerThread::RunningCount() > 0; ++i) QThread::msleep(1);
    });
}

void TestScanManager::cleanup()
{
    for (int i = 0; i < 5000 && hvWorkerThread::RunningCount() > 0; ++i) QThread::msleep(1);
    host::SetSleeper(nullptr);
    rig::Unload();
    m_dir.reset();
}

bool TestScanManager::loadRig(const QString &devices)
{
    const QString path = m_dir->filePath("rig.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(("<rig>" + devices + "</rig>").toUtf8());
    file.close();
    return loadRigFile(path);
}

bool TestScanManager::loadRigFile(const QString &path)
{
    const QString state = m_dir->filePath("state");
    qputenv("LMX_RIG", path.toLocal8Bit()); // for the diskutil stand-in
    qputenv("LMX_RIG_STATE", state.toLocal8Bit());
    return rig::LoadFile(path.toStdString(), state.toStdString());
}

// As the main window runs it: the manager on a thread of its own, the scan
// queued by name, Finished() ending the thread.
void TestScanManager::scanOnThread(DeviceIoManager *manager)
{
    QThread thread;
    QThread *home = QThread::currentThread();
    manager->moveToThread(&thread);
    connect(manager, &DeviceIoManager::Finished, &thread, &QThread::quit);
    // Back to the test's thread before the scan thread ends.
    connect(manager, &DeviceIoManager::Finished, manager, [manager, home] { manager->moveToThread(home); },
            Qt::DirectConnection);
    thread.start();
    QVERIFY(QMetaObject::invokeMethod(manager, "Scan", Qt::QueuedConnection));
    // quit() is queued to this thread: wait with the event loop running.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 120000);
    QCOMPARE(manager->thread(), home);
}

void TestScanManager::noDevices()
{
    if (!loadRig(QString()))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    QVERIFY(manager.lastScanTime().isNull());
    manager.Scan();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(manager.deviceCount(), 0);
    QCOMPARE(manager.incompatibleCount(), 0);
    QCOMPARE(m_sleeps, std::vector<uint32_t>{1000}); // one second when nothing was found
    QVERIFY(manager.lastScanTime().isValid());
}

void TestScanManager::sortsDevices()
{
    if (!loadRig(
        dock("disk2", R"(code="HV023" name="Berth Dock 5" productId="0x23" serial="BD5 0001#")") +
        dock("disk3", R"(code="HV022" name="Tidegate 2" productId="0x22")") +
        // 0x4B is no decimal number: product 0, found by its name.
        dock("disk4", R"(name="Berth Dock 9" productId="0x4B")") +
        dock("disk5", R"(code="HV053" name="Berth Dock 9" productId="0x99")") +
        dock("disk6", R"(code="HV023" name="Berth Dock 5" productId="0x23" usbVendorId="0x1234")") +
        dock("disk7", R"(code="HV023" name="Berth Dock 5" productId="0x23" usbVendorId="0x0928" vendor="  halvane ")") +
        clampwell("disk8", {}, {}, "USB &#xae;Clampwell") +
        dock("disk9", R"(code="HV023" name="Berth Dock 5" productId="0x23" vendor="1234" serial="NV-9")") +
        R"(<device bsd="disk10" kind="other"/>)" +
        dock("disk11", R"(code="HV023" name="Berth Dock 5" productId="0x23")", {}, R"(<fail on="dockRecord"/>)") +
        clampwell("disk12", {}, {}, "Capstan Duo R3", 0x0042)))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    manager.Scan();

    QCOMPARE(manager.deviceCount(), 4);
    struct Accepted { const char *name; int productId; const char *serial; bool uwb; };
    const Accepted accepted[] = {
        {"Tovra Berth Dock 5", 23, "BD50001", false},
        {"Berth Dock 9", 0, "SN-1", false},
        {"Tovra Berth Dock 5", 23, "SN-1", false},
        {"USB Clampwell", 100, "UCW-1", true},
    };
    for (int i = 0; i < 4; ++i) {
        const Device d = manager.device(i);
        QCOMPARE(nameOf(d), QString(accepted[i].name));
        QCOMPARE(d.dock.productId, accepted[i].productId);
        QCOMPARE(fieldText(d.dock.serialNumber, sizeof d.dock.serialNumber), QString(accepted[i].serial));
        QCOMPARE(d.isUwbDevice, accepted[i].uwb);
        QCOMPARE(d.writeBlockResult, 0);
    }
    QCOMPARE(fieldText(manager.device(2).dock.vendor, 100), QString("halvane"));

    struct Rejected { const char *name; const char *serial; int productId; int reason; };
    const Rejected rejected[] = {
        {"Tovra Tidegate 2", "SN-1", 22, 3},
        {"Berth Dock 9", "SN-1", 99, 2},
        {"Tovra Berth Dock 5", "SN-1", 23, 1},
        {"Tovra Berth Dock 5", "NV-9", 23, IncompatibleDevice::kNoReason}, // no vendor left
        {"Capstan Duo R3", "UCW-1", 42, 3},
    };
    QCOMPARE(manager.incompatibleCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const IncompatibleDevice d = manager.incompatibleDevice(i);
        QCOMPARE(d.name, QString(rejected[i].name));
        QCOMPARE(d.serial, QString(rejected[i].serial));
        QCOMPARE(d.productId, rejected[i].productId);
        QCOMPARE(d.reason, rejected[i].reason);
    }
    QVERIFY(m_sleeps.empty());
}

void TestScanManager::repeatedScanReplacesTheLists()
{
    if (!loadRig(oneAcceptedOneRejected()))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    manager.Scan();
    manager.Scan();
    QCOMPARE(manager.deviceCount(), 1);
    QCOMPARE(manager.incompatibleCount(), 1);
    rig::Unload();
    manager.Scan();
    QCOMPARE(manager.deviceCount(), 0);
    QCOMPARE(manager.incompatibleCount(), 0);
}

void TestScanManager::detectionChecks_data()
{
    QTest::addColumn<bool>("hash");
    QTest::addColumn<bool>("wbtest");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QStringList>("hashes");

    // Devices: read/write dock, blocking dock, dock without a volume, dock that
    // cannot unmount, blocking write-blocker, write-blocker without a volume,
    // write-blocker whose hash never arrives.
    const QList<int> untested = {0, 0, 0, 0, 0, 0, 0};
    const QList<int> tested = {1, 2, 0, -1, 2, 0, 1};
    const QStringList none = {"", "", "", "", "", "", ""};
    const QStringList read = {"", "", "", "", kKnownHash, "", ""};
    QTest::newRow("both off") << false << false << untested << none;
    QTest::newRow("hash") << true << false << untested << read;
    QTest::newRow("write-block test") << false << true << tested << none;
    QTest::newRow("both") << true << true << tested << read;
}

void TestScanManager::detectionChecks()
{
    QFETCH(bool, hash);
    QFETCH(bool, wbtest);
    const QString known = QString(R"(<hash value="%1"/>)").arg(kKnownHash);
    if (!loadRig(
        dock("disk2", R"(code="HV023" name="Berth Dock 5" productId="0x23")", R"(writes="pass")", evidence("RW")) +
        dock("disk3", R"(code="HV023" name="Berth Dock 5" productId="0x23")", R"(writes="blocked")", evidence("WB")) +
        dock("disk4", R"(code="HV023" name="Berth Dock 5" productId="0x23")") +
        dock("disk5", R"(code="HV023" name="Berth Dock 5" productId="0x23")", R"(unmountFailures="3")", evidence("STUCK")) +
        clampwell("disk6", R"(writes="blocked")", known + evidence("CLAMPED")) +
        clampwell("disk7", {}, known) +
        // A hash record of the wrong size: the library gives up with 32 zeros.
        clampwell("disk8", {}, R"(<hash payload="00112233445566778899aabbccddeeff00112233"/>)" +
                                   evidence("ZEROS"))))
        QFAIL("rig not loaded");
    AppSettings::setDetect(hash, wbtest);
    DeviceIoManager manager;
    manager.Scan();

    QCOMPARE(manager.deviceCount(), 7);
    QList<int> results;
    QStringList hashes;
    for (int i = 0; i < manager.deviceCount(); ++i) {
        results << manager.device(i).writeBlockResult;
        hashes << hashOf(manager.device(i));
    }
    QTEST(results, "results");
    QTEST(hashes, "hashes");
    // No remount prompt during a scan: a write-blocker is remounted like a dock.
    QVERIFY(std::find(m_sleeps.begin(), m_sleeps.end(), 250u) == m_sleeps.end());
    // Only write-blockers with a volume are asked for their hash.
    QCOMPARE(rig::CallCount("disk6", "hash") > 0, hash);
    QCOMPARE(rig::CallCount("disk7", "hash"), 0);
    if (!hash && !wbtest) QVERIFY(m_sleeps.empty());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(host::VolumesRoot()) + "/RW/TOVRATESTFILES"));
}

void TestScanManager::smartRefresh()
{
    if (!loadRig(
        dock("disk2", R"(code="HV023" name="Berth Dock 5" productId="0x23")", {},
             R"(<smart><attribute id="194" raw="41"/><attribute id="12" raw="7"/></smart>)") +
        // Without attribute 194 a read counts for nothing.
        dock("disk3", R"(code="HV023" name="Berth Dock 5" productId="0x23")", {}, R"(<smart><attribute id="4" raw="9"/></smart>)")))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    manager.Scan();
    QCOMPARE(manager.deviceCount(), 2);
    QVERIFY(!manager.device(0).drive.smartValid); // the scan reads no SMART data
    QSignalSpy retrieved(&manager, &DeviceIoManager::SmartDataRetrieved);

    manager.getSmartData(0);
    QVERIFY(manager.device(0).drive.smartValid);
    QCOMPARE(manager.device(0).drive.smart.values[12], 41);
    QCOMPARE(manager.device(0).drive.smart.values[9], 7);

    manager.getSmartData(1);
    QVERIFY(!manager.device(1).drive.smartValid);
    QCOMPARE(manager.device(1).drive.smart.values[3], -1);

    // A failed refresh keeps what the last good one brought.
    QVERIFY(rig::FailNext("disk2", "smart"));
    manager.getSmartData(0);
    QVERIFY(manager.device(0).drive.smartValid);
    QCOMPARE(manager.device(0).drive.smart.values[12], 41);

    manager.getSmartData(-1);
    manager.getSmartData(2);
    QCOMPARE(retrieved.count(), 5);
}

void TestScanManager::accessorsOutOfRange()
{
    if (!loadRig(oneAcceptedOneRejected()))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    manager.Scan();
    QCOMPARE(manager.deviceCount(), 1);
    QVERIFY(manager.devicePointer(0));
    QCOMPARE(manager.devicePointer(0)->dock.productId, 23);
    manager.devicePointer(0)->writeBlockResult = 2; // the Product page writes in place
    QCOMPARE(manager.device(0).writeBlockResult, 2);
    for (int i : {-1, 1, 1000}) {
        const Device d = manager.device(i);
        QCOMPARE(d.dock.productId, -1);
        QCOMPARE(d.writeBlockResult, 0);
        QVERIFY(!d.dock.present);
        QVERIFY(!manager.devicePointer(i));
    }
    for (int i : {-1, 1}) {
        const IncompatibleDevice d = manager.incompatibleDevice(i);
        QVERIFY(d.name.isEmpty() && d.serial.isEmpty());
        QCOMPARE(d.productId, 0);
        QCOMPARE(d.reason, 0);
    }
}

void TestScanManager::scanArrivingDuringAScanIsIgnored()
{
    if (!loadRig(QString()))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    QSignalSpy retrieved(&manager, &DeviceIoManager::SmartDataRetrieved);
    // The scan's closing pause is the moment to come in again.
    m_onSleep = [&](uint32_t) {
        manager.Scan();
        manager.getSmartData(0);
    };
    manager.Scan();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(retrieved.count(), 0);
    QCOMPARE(m_sleeps, std::vector<uint32_t>{1000});
    m_onSleep = nullptr;
    manager.Scan(); // and the next one runs again
    QCOMPARE(finished.count(), 2);
}

void TestScanManager::demoRigOnTheScanThread()
{
    const QString demo = QFINDTESTDATA("../../rigs/demo.xml");
    if (!loadRigFile(demo))
        QFAIL("demo rig not loaded");
    AppSettings::setDetect(false, true);
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    scanOnThread(&manager);
    QCOMPARE(finished.count(), 1);
    QVERIFY(manager.lastScanTime().isValid());

    // Every dock record level, the write-blocker; results as each rig behaviour implies:
    // no volume, read/write, blocked, writes failing, blocked, blocked read-only, and a
    // write-blocker whose volume returns seven seconds after a remount, later than the
    // five checks a second apart that the test waits.
    const QList<int> productIds = {20, 23, 53, 51, 54, 55, 100};
    const QList<int> results = {0, 1, 2, -1, 2, 2, -1};
    QCOMPARE(manager.deviceCount(), productIds.size());
    for (int i = 0; i < manager.deviceCount(); ++i) {
        QCOMPARE(manager.device(i).dock.productId, productIds[i]);
        QCOMPARE(manager.device(i).writeBlockResult, results[i]);
    }
    QVERIFY(manager.device(6).isUwbDevice);
    QCOMPARE(nameOf(manager.device(0)), QString("Tovra Berth Dock 3"));

    QCOMPARE(manager.incompatibleCount(), 2);
    const IncompatibleDevice handledElsewhere = manager.incompatibleDevice(0);
    QCOMPARE(handledElsewhere.name, QString("Tovra Capstan Duo"));
    QCOMPARE(handledElsewhere.serial, QString("CD16-0088104"));
    QCOMPARE(handledElsewhere.productId, 16);
    QCOMPARE(handledElsewhere.reason, 3);
    const IncompatibleDevice bridge = manager.incompatibleDevice(1);
    QCOMPARE(bridge.name, QString("Tovra Bridge"));
    QCOMPARE(bridge.productId, 0);
    QCOMPARE(bridge.reason, 1);

    // The drives are as they were: the examiner's files, and no test files.
    const QString root = QString::fromStdString(host::VolumesRoot());
    QVERIFY(QFileInfo::exists(root + "/WORKSPACE/readme.txt"));
    QVERIFY(QFileInfo::exists(root + "/EXHIBIT-01/Documents/ledger.txt"));
    for (const QString &volume : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY2(!QFileInfo::exists(root + '/' + volume + "/TOVRATESTFILES"), qPrintable(volume));
}

QTEST_GUILESS_MAIN(TestScanManager)
#include "test_scan_manager.moc"
