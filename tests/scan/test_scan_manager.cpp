// Whole scans on rigs: sorting devices into accepted and incompatible ones,
// the automatic write-block test and hash read per the detection settings,
// the SMART refresh, the accessors and the scan thread.
#include <QtTest>

#include <QThread>

#include "AppSettingsReset.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SleepRecorder.h"
#include "device/RecordTexts.h"
#include "records/AppSettings.h"
#include "scan/DeviceIoManager.h"

#include <memory>

namespace {

const char kKnownHash[] = "59f5a2a4666921a8634399ba4ef1d89c";

// A dock of the catalog, read through the dock requests: the model's code
// (none for a dock known by its name alone), name and product id as the dock
// reports them.
RigXml dock(const QString &bsd, const QString &code, const QString &name, const QString &productId)
{
    RigXml device = rigDock(bsd);
    RigXml &record = device.child("dockRecord");
    if (!code.isEmpty()) record.set("code", code);
    record.set("name", name).set("productId", productId);
    return device;
}

RigXml berthDock5(const QString &bsd)
{
    return dock(bsd, "HV023", "Berth Dock 5", "0x23");
}

// A USB write-blocker read through the device-record items, without hash or
// volume.
RigXml writeBlocker(const QString &bsd, const QString &name = "USB Clampwell",
                    int productId = 0x0100)
{
    RigXml device = clampwell(bsd).remove("hash").remove("volume");
    RigXml &items = device.child("deviceRecord");
    items.child("item", "type", "2").set("value", productId);
    items.child("item", "type", "4").set("text", name);
    items.child("item", "type", "5").set("text", "UCW-1");
    return device;
}

RigXml withHash(RigXml device, const QString &hash)
{
    return device.add(RigXml("hash").set("value", hash));
}

// A dock this program handles and one it does not.
QString oneAcceptedOneRejected()
{
    return berthDock5("disk2") + dock("disk3", "HV022", "Tidegate 2", "0x22");
}

QString hashOf(const Device &d)
{
    return RecordTexts::fieldText(d.dock.hashText, sizeof d.dock.hashText);
}
QString nameOf(const Device &d)
{
    return RecordTexts::fieldText(d.dock.name, sizeof d.dock.name);
}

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
    // The stand-in diskutil sees the same rig.
    bool loadRig(const QString &devices) { return m_rig->loadShared(devices); }
    void scanOnThread(DeviceIoManager *manager);

    std::unique_ptr<RigFixture> m_rig;
    std::unique_ptr<SleepRecorder> m_sleeps;
};

void TestScanManager::init()
{
    ResetAppSettings();
    m_rig = std::make_unique<RigFixture>();
    qunsetenv("LMX_DISKUTIL");
    // In place of a second of the hash poll: until the library's reader has ended.
    m_sleeps = std::make_unique<SleepRecorder>(SleepRecorder::waitForLibraryWorkers);
}

void TestScanManager::cleanup()
{
    SleepRecorder::libraryWorkersEnded();
    m_sleeps.reset();
    m_rig.reset();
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
    connect(
        manager, &DeviceIoManager::Finished, manager,
        [manager, home] { manager->moveToThread(home); }, Qt::DirectConnection);
    thread.start();
    QVERIFY(QMetaObject::invokeMethod(manager, "Scan", Qt::QueuedConnection));
    // quit() is queued to this thread: wait with the event loop running.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 120000);
    QCOMPARE(manager->thread(), home);
}

void TestScanManager::noDevices()
{
    if (!loadRig(QString())) QFAIL("rig not loaded");
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    QVERIFY(manager.lastScanTime().isNull());
    manager.Scan();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(manager.deviceCount(), 0);
    QCOMPARE(manager.incompatibleCount(), 0);
    QCOMPARE(m_sleeps->waits(), std::vector<uint32_t>{1000}); // one second when nothing was found
    QVERIFY(manager.lastScanTime().isValid());
}

void TestScanManager::sortsDevices()
{
    RigXml serialWithPunctuation = berthDock5("disk2");
    serialWithPunctuation.child("dockRecord").set("serial", "BD5 0001#");
    RigXml otherVendor = berthDock5("disk6");
    otherVendor.child("dockRecord").set("usbVendorId", "0x1234");
    RigXml otherVendorNamed = berthDock5("disk7");
    otherVendorNamed.child("dockRecord").set("usbVendorId", "0x0928").set("vendor", "  halvane ");
    RigXml vendorOfDigits = berthDock5("disk9");
    vendorOfDigits.child("dockRecord").set("vendor", "1234").set("serial", "NV-9");
    if (!loadRig(serialWithPunctuation + dock("disk3", "HV022", "Tidegate 2", "0x22") +
                 // 0x4B is no decimal number: product 0, found by its name.
                 dock("disk4", {}, "Berth Dock 9", "0x4B") +
                 dock("disk5", "HV053", "Berth Dock 9", "0x99") + otherVendor + otherVendorNamed +
                 writeBlocker("disk8", QString::fromUtf8("USB \xc2\xae"
                                                         "Clampwell")) +
                 vendorOfDigits + R"(<device bsd="disk10" kind="other"/>)" +
                 berthDock5("disk11").add(rigFail("dockRecord")) +
                 writeBlocker("disk12", "Capstan Duo R3", 0x0042)))
        QFAIL("rig not loaded");
    DeviceIoManager manager;
    manager.Scan();

    QCOMPARE(manager.deviceCount(), 4);
    struct Accepted {
        const char *name;
        int productId;
        const char *serial;
        bool uwb;
    };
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
        QCOMPARE(RecordTexts::fieldText(d.dock.serialNumber, sizeof d.dock.serialNumber),
                 QString(accepted[i].serial));
        QCOMPARE(d.isUwbDevice, accepted[i].uwb);
        QCOMPARE(d.writeBlockResult, WriteBlockResult::kNotTested);
    }
    QCOMPARE(RecordTexts::fieldText(manager.device(2).dock.vendor, 100), QString("halvane"));

    struct Rejected {
        const char *name;
        const char *serial;
        int productId;
        int reason;
    };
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
    QCOMPARE(m_sleeps->count(), 0);
}

void TestScanManager::repeatedScanReplacesTheLists()
{
    if (!loadRig(oneAcceptedOneRejected())) QFAIL("rig not loaded");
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
    if (!loadRig(berthDock5("disk2").set("writes", "pass").add(rigVolume("RW")) +
                 berthDock5("disk3").set("writes", "blocked").add(rigVolume("WB")) +
                 berthDock5("disk4") +
                 berthDock5("disk5").set("unmountFailures", 3).add(rigVolume("STUCK")) +
                 withHash(writeBlocker("disk6"), kKnownHash)
                     .set("writes", "blocked")
                     .add(rigVolume("CLAMPED")) +
                 withHash(writeBlocker("disk7"), kKnownHash) +
                 // A hash record of the wrong size: the library gives up with 32 zeros.
                 writeBlocker("disk8")
                     .add(RigXml("hash").set("payload", "00112233445566778899aabbccddeeff00112233"))
                     .add(rigVolume("ZEROS"))))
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
    QCOMPARE(m_sleeps->count(250), 0);
    // Only write-blockers with a volume are asked for their hash.
    QCOMPARE(rig::CallCount("disk6", "hash") > 0, hash);
    QCOMPARE(rig::CallCount("disk7", "hash"), 0);
    if (!hash && !wbtest) QCOMPARE(m_sleeps->count(), 0);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(host::VolumesRoot()) + "/RW/TOVRATESTFILES"));
}

void TestScanManager::smartRefresh()
{
    if (!loadRig(
            berthDock5("disk2").addXml(
                R"(<smart><attribute id="194" raw="41"/><attribute id="12" raw="7"/></smart>)") +
            // Without attribute 194 a read counts for nothing.
            berthDock5("disk3").addXml(R"(<smart><attribute id="4" raw="9"/></smart>)")))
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
    if (!loadRig(oneAcceptedOneRejected())) QFAIL("rig not loaded");
    DeviceIoManager manager;
    manager.Scan();
    QCOMPARE(manager.deviceCount(), 1);
    QVERIFY(manager.devicePointer(0));
    QCOMPARE(manager.devicePointer(0)->dock.productId, 23);
    // The Product page writes in place.
    manager.devicePointer(0)->writeBlockResult = WriteBlockResult::kWriteBlocked;
    QCOMPARE(manager.device(0).writeBlockResult, WriteBlockResult::kWriteBlocked);
    for (int i : {-1, 1, 1000}) {
        const Device d = manager.device(i);
        QCOMPARE(d.dock.productId, -1);
        QCOMPARE(d.writeBlockResult, WriteBlockResult::kNotTested);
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
    if (!loadRig(QString())) QFAIL("rig not loaded");
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    QSignalSpy retrieved(&manager, &DeviceIoManager::SmartDataRetrieved);
    // The scan's closing pause is the moment to come in again.
    m_sleeps->setInstead([&](uint32_t) {
        manager.Scan();
        manager.getSmartData(0);
    });
    manager.Scan();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(retrieved.count(), 0);
    QCOMPARE(m_sleeps->waits(), std::vector<uint32_t>{1000});
    m_sleeps->setInstead(SleepRecorder::waitForLibraryWorkers);
    manager.Scan(); // and the next one runs again
    QCOMPARE(finished.count(), 2);
}

void TestScanManager::demoRigOnTheScanThread()
{
    if (!m_rig->loadFile(RigFixture::demoRig())) QFAIL("demo rig not loaded");
    AppSettings::setDetect(false, true);
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    scanOnThread(&manager);
    QCOMPARE(finished.count(), 1);
    QVERIFY(manager.lastScanTime().isValid());

    // Every dock record level, the write-blocker; results as each rig behaviour implies:
    // no volume, read/write, blocked, writes failing, blocked, blocked read-only, and two
    // write-blockers whose volumes return three seconds after a remount: in real time,
    // while the recorded sleeps of the test's five checks a second apart take none, so
    // the checks end before the volumes are back; then a dock that reports
    // write-blocked yet lets writes through.
    const QList<int> productIds = {20, 23, 53, 51, 54, 55, 100, 56, 57};
    const QList<int> results = {0, 1, 2, -1, 2, 2, -1, -1, 1};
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
