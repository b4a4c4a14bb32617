// The device manager on small rigs: the registry walk and its failures, docks
// and USB write-blockers, volumes, SMART refresh and the firmware-hash worker.
#include <QtTest>

#include "CaptureOutput.h"
#include "Catalog.h"
#include "DeviceInfoMgr.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SleepRecorder.h"
#include "hvWorkerThread.h"

#include <memory>
#include <vector>

namespace {
// The manager is a singleton; cleanup destroys it, so each test starts with a fresh instance.
DeviceInfoMgr *manager()
{
    return DeviceInfoMgr::GetInstance();
}

// Reads a fixed-size char field up to its first zero byte, or to its full size when it has none,
// so a field filled to capacity never reads past its end. TEXT passes sizeof the field, so it must
// be given an array, not a pointer.
QByteArray text(const char *field, size_t size)
{
    return QByteArray(field, int(strnlen(field, size)));
}
#define TEXT(field) text(field, sizeof field)
} // namespace

class TestDeviceManager : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scanReadsDocksAndWriteBlockers();
    void scanLeavesOutWriteBlockersOnRequest();
    void smartOnlyInModeOne();
    void unknownDockSetsTheLastError();
    void registryFailures_data();
    void registryFailures();
    void parentFailureSkipsTheEntry();
    void dockFailures_data();
    void dockFailures();
    void swappedDockRecord();
    void writeBlockerFailures_data();
    void writeBlockerFailures();
    void writeBlockerState();
    void volumesOfTheDiskAndItsSlicesOnly();
    void volumeLimitAndDiskNumber();
    void refreshSmartByDiskNumber();
    void getDevice();
    void hashArrives();
    void hashNeverValid();
    void hashCallOutlastsThePolls();
    void hashWithoutWriteBlocker();

private:
    RigFixture mRig;
    std::unique_ptr<SleepRecorder> mSleeps;
};

void TestDeviceManager::init()
{
    QVERIFY(LoadCatalog(nullptr));
    // Dock lookups need the built-in catalog. The recorder logs each sleep the library asks for
    // and waits for the library's workers instead of the time asked.
    mSleeps = std::make_unique<SleepRecorder>(SleepRecorder::waitForLibraryWorkers);
}

void TestDeviceManager::cleanup()
{
    // Workers must end first, so that no worker still holds a connection or registry entry when
    // the leak counts below are checked.
    QVERIFY(SleepRecorder::libraryWorkersEnded());
    QCOMPARE(rig::OpenConnections(), 0);
    QCOMPARE(rig::OutstandingEntries(), 0);
    DeviceInfoMgr::DestroyInstance();
    ClearCatalog();
    mSleeps.reset();
    rig::Unload();
}

void TestDeviceManager::scanReadsDocksAndWriteBlockers()
{
    QVERIFY(mRig.load(evidenceDock("disk2") + clampwell("disk3") +
                      R"(<device bsd="disk4" kind="other"/>)"));
    // The first argument 0 skips SMART reads (see smartOnlyInModeOne), and true includes
    // write-blockers. The result is the device count, and the "other" disk4 is not counted.
    QCOMPARE(manager()->Scan(0, true), 2);
    QCOMPARE(manager()->DeviceCount(), 2);

    const DeviceInfo dock = manager()->GetDevice(0, false);
    QCOMPARE(dock.id, 0u);
    // The rig's USB interconnect reports as 7 for the dock and, below, for the write-blocker.
    QCOMPARE(dock.interconnect, 7);
    QCOMPARE(dock.isUwbDevice, false);
    QVERIFY(dock.dock.present);
    QCOMPARE(dock.dock.version, 4);
    QCOMPARE(dock.dock.kind, 2);
    QCOMPARE(TEXT(dock.dock.hvCode), QByteArray("HV054"));
    QCOMPARE(dock.dock.productId, 0x54);
    QCOMPARE(TEXT(dock.dock.name), QByteArray("Evidence Dock"));
    QCOMPARE(TEXT(dock.dock.vendor), QByteArray("Maker Inc"));
    QCOMPARE(dock.dock.fireWireVendorId, 0x001122);
    QCOMPARE(TEXT(dock.dock.serialNumber), QByteArray("SN-0001"));
    QCOMPARE(TEXT(dock.dock.firmwareNumber), QByteArray("f.11.0004"));
    QCOMPARE(uint32_t(dock.dock.chipIdLo), 0xDEADBEEFu);
    QCOMPARE(dock.dock.mode, 1);
    QCOMPARE(dock.dock.hpaDcoMode, 2);
    QCOMPARE(QByteArray(dock.dock.dockTag, 4), QByteArray("TAG1"));
    // The five-character model code is followed by a zero in the six bytes compared.
    QCOMPARE(QByteArray(dock.dock.modelCode, 6), QByteArray("518KT\0", 6));
    QCOMPARE(dock.dock.dockFlags[2], 0);
    QCOMPARE(dock.drive.dcoSize, uint64_t(100));
    QCOMPARE(dock.drive.hpaSize, uint64_t(100));
    QCOMPARE(dock.drive.temperature[0], 41);
    QCOMPARE(dock.drive.health[0], 1);
    QCOMPARE(dock.drive.driveValues[2], 33u);
    QCOMPARE(dock.drive.blockSize, 512u);
    QVERIFY(dock.drive.disk.present);
    QCOMPARE(dock.drive.disk.diskNumber, 2);
    // The identify model "WDC WD10EZEX" is split at its space into vendor and model.
    QCOMPARE(TEXT(dock.drive.disk.vendor), QByteArray("WDC"));
    QCOMPARE(TEXT(dock.drive.disk.model), QByteArray("WD10EZEX"));
    QCOMPARE(TEXT(dock.drive.disk.serialNumber), QByteArray("SER-0042"));
    QCOMPARE(TEXT(dock.drive.disk.firmware), QByteArray("FW01"));
    QCOMPARE(dock.drive.disk.volumeCount, 2);
    const VolumeElt &evidence = dock.drive.disk.volumes[0];
    QCOMPARE(TEXT(evidence.name), QByteArray("EVIDENCE"));
    // The volume device is the BSD name plus "s" and the slice number.
    QCOMPARE(TEXT(evidence.device), QByteArray("disk2s1"));
    QCOMPARE(evidence.partition, 1);
    QCOMPARE(evidence.totalBytes, uint64_t(1048576));
    QCOMPARE(evidence.freeBytes, uint64_t(262144));
    // Used bytes are total minus free: 1048576 - 262144 = 786432.
    QCOMPARE(evidence.usedBytes, uint64_t(786432));
    QCOMPARE(int(evidence.letter), 0);
    QCOMPARE(TEXT(dock.drive.disk.volumes[1].name), QByteArray("DATA"));
    QCOMPARE(dock.drive.disk.volumes[1].partition, 3);

    const DeviceInfo uwb = manager()->GetDevice(1, false);
    QCOMPARE(uwb.id, 1u);
    QCOMPARE(uwb.isUwbDevice, true);
    QCOMPARE(uwb.interconnect, 7);
    QVERIFY(uwb.dock.present);
    // A write-blocker has no dock record, so version is -1 and kind is 0. Its fields come from
    // deviceRecord items: the name trimmed of its outer spaces, and firmware 0x0207 as "0207".
    QCOMPARE(uwb.dock.version, -1);
    QCOMPARE(uwb.dock.kind, 0);
    QCOMPARE(TEXT(uwb.dock.name), QByteArray("USB Clampwell"));
    QCOMPARE(TEXT(uwb.dock.vendor), QByteArray("Tovra"));
    QCOMPARE(TEXT(uwb.dock.serialNumber), QByteArray("UCW-000123"));
    QCOMPARE(TEXT(uwb.dock.firmwareNumber), QByteArray("0207"));
    QCOMPARE(uwb.dock.usbVendorId, 0x2B4D);
    QCOMPARE(uwb.dock.productId, 0x0100);
    // Item 7 value "0" gives mode 1; writeBlockerState shows that "1" gives mode 0.
    QCOMPARE(uwb.dock.mode, 1);
    QVERIFY(uwb.drive.present);
    // These two values come from driveRecord items 1 and 2.
    QCOMPARE(uwb.drive.disk.uwbValueA, 5u);
    QCOMPARE(uwb.drive.disk.uwbValueB, 6u);
    QCOMPARE(TEXT(uwb.drive.disk.vendor), QByteArray("Seagate"));
    QCOMPARE(TEXT(uwb.drive.disk.model), QByteArray("ST1000DM"));
    QCOMPARE(TEXT(uwb.drive.disk.serialNumber), QByteArray("Z1X2"));
    QCOMPARE(TEXT(uwb.drive.disk.firmware), QByteArray("0abc"));
    QCOMPARE(uwb.drive.disk.diskNumber, 3);
    QCOMPARE(uwb.drive.disk.volumeCount, 1);
    QCOMPARE(TEXT(uwb.drive.disk.volumes[0].device), QByteArray("disk3s2"));
    // A disk of any other kind is never opened.
    QCOMPARE(rig::CallCount("disk4", "open"), 0);
}

void TestDeviceManager::scanLeavesOutWriteBlockersOnRequest()
{
    QVERIFY(mRig.load(clampwell("disk3") + evidenceDock("disk2")));
    // With false, the write-blocker is skipped and never opened, so the dock becomes id 0 even
    // though the rig lists it second.
    QCOMPARE(manager()->Scan(0, false), 1);
    QCOMPARE(manager()->GetDevice(0, false).dock.productId, 0x54);
    QCOMPARE(rig::CallCount("disk3", "open"), 0); // never opened
    // A new scan rebuilds the list, and the write-blocker, listed first in the rig, now takes id
    // 0.
    QCOMPARE(manager()->Scan(0, true), 2);        // a new list, ids from 0
    QCOMPARE(manager()->GetDevice(0, false).isUwbDevice, true);
    QCOMPARE(manager()->GetDevice(1, false).id, 1u);
}

void TestDeviceManager::smartOnlyInModeOne()
{
    QVERIFY(mRig.load(evidenceDock()));
    QCOMPARE(manager()->Scan(0, true), 1);
    // Mode 0 makes no SMART call, and smartValid stays false.
    QCOMPARE(rig::CallCount("disk2", "smart"), 0);
    QCOMPARE(manager()->GetDevice(0, false).drive.smartValid, false);
    // Mode 1 reads SMART. An attribute the drive does not report, such as 194, stays at -1.
    QCOMPARE(manager()->Scan(1, true), 1);
    const DeviceInfo d = manager()->GetDevice(0, false);
    QVERIFY(d.drive.smartValid);
    QCOMPARE(d.drive.smart.values[SmartSlot(4)], 12);
    QCOMPARE(d.drive.smart.values[SmartSlot(12)], 34);
    QCOMPARE(d.drive.smart.values[SmartSlot(194)], -1);
}

void TestDeviceManager::unknownDockSetsTheLastError()
{
    // Before any scan, the last error is "No error.".
    QCOMPARE(manager()->LastError(), std::string("No error."));
    QVERIFY(mRig.load(
        R"(<device bsd="disk5" kind="dock"><dockRecord code="XYZ" name="No Such Dock" version="4"/></device>)" +
        evidenceDock()));
    // The dock with the unknown code is skipped, so only one device is counted, and the error is
    // recorded.
    QCOMPARE(manager()->Scan(0, true), 1);
    QCOMPARE(manager()->LastError(), std::string("GetDeviceInfo: Not a supported Tovra device."));
    QVERIFY(mRig.load(evidenceDock()));
    // A later clean scan keeps the earlier error text rather than resetting it.
    QCOMPARE(manager()->Scan(0, true), 1);
    QCOMPARE(manager()->LastError(), std::string("GetDeviceInfo: Not a supported Tovra device."));

    // An empty rig gives 0 devices, not the -1 of a registry failure.
    QVERIFY(mRig.load(""));
    QCOMPARE(manager()->Scan(0, true), 0);
    QCOMPARE(manager()->DeviceCount(), 0);
}

void TestDeviceManager::registryFailures_data()
{
    // fail names the registry step the rig makes fail; message is a pattern for the first line
    // printed to stderr.
    QTest::addColumn<QString>("fail");
    QTest::addColumn<QString>("message");
    QTest::newRow("matching") << "matching"
                              << "^IOServiceMatching returned NULL\\.\\n$";
    QTest::newRow("search") << "search"
                            << "^IOServiceGetMatchingServices returned 0x[0-9a-f]{8}\\.\\n$";
}

void TestDeviceManager::registryFailures()
{
    QFETCH(QString, fail);
    QFETCH(QString, message);
    QVERIFY(
        mRig.load(QString(R"(<registry fail="%1"/>)").arg(fail) + evidenceDock() + clampwell()));
    CaptureOutput err(stderr);
    // With the registry failing, Scan returns -1. RefreshSmart and GetFirmwareHash also fail, and
    // the hash buffer is left untouched.
    QCOMPARE(manager()->Scan(0, true), -1);
    SMART_DATA smart;
    QVERIFY(!manager()->RefreshSmart(2, smart));
    char hash[40] = "untouched";
    manager()->GetFirmwareHash(3, hash, sizeof hash);
    const QString printed = QString::fromLatin1(err.finish());
    QCOMPARE(QByteArray(hash), QByteArray("untouched"));
    const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
    // The three calls print three lines in all; only the first is checked against the pattern.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(QRegularExpression(message).match(lines[0] + "\n").hasMatch(), qPrintable(printed));
}

void TestDeviceManager::parentFailureSkipsTheEntry()
{
    // The parent lookup fails for disk7: one exact line is printed, disk7 is skipped, and the
    // evidence dock is still listed as device 0.
    QVERIFY(mRig.load(
        R"(<device bsd="disk7" kind="dock" parentFails="true"><dockRecord code="FB4"/></device>)" +
        evidenceDock()));
    CaptureOutput err(stderr);
    QCOMPARE(manager()->Scan(0, true), 1);
    const QByteArray printed = err.finish();
    QVERIFY2(QRegularExpression("^IORegistryEntryGetParentEntry returned 0x[0-9a-f]{8}\\.\\n$")
                 .match(QString::fromLatin1(printed))
                 .hasMatch(),
             printed.constData());
    QCOMPARE(manager()->GetDevice(0, false).drive.disk.diskNumber, 2);
}

void TestDeviceManager::dockFailures_data()
{
    // fault is the rig step made to fail and count is the expected device count. diskPresent tells
    // whether identify data reached the disk, and smartRefreshed whether a later RefreshSmart(2)
    // succeeds.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("diskPresent");
    QTest::addColumn<bool>("smartRefreshed"); // by a later RefreshSmart
    // A failed open drops the dock, and the later refresh fails as well.
    QTest::newRow("open") << "open" << 0 << false << false;
    // A failed dock record read drops the device, yet a later refresh still succeeds.
    QTest::newRow("dock record") << "dockRecord" << 0 << false << true;
    // A failed identify keeps the device but leaves its disk data absent.
    QTest::newRow("identify") << "identify" << 1 << false << true;
    // A failed SMART read keeps the device with smartValid false, and the later refresh also
    // fails.
    QTest::newRow("smart") << "smart" << 1 << true << false;
    // The reads go on all the same, and the connection is closed once.
    QTest::newRow("begin") << "begin" << 1 << true << true;
    QTest::newRow("end") << "end" << 1 << true << true;
    QTest::newRow("close") << "close" << 1 << true << true;
}

void TestDeviceManager::dockFailures()
{
    QFETCH(QString, fault);
    QFETCH(int, count);
    QFETCH(bool, diskPresent);
    QFETCH(bool, smartRefreshed);
    QVERIFY(mRig.load(evidenceDock("disk2").add(rigFail(fault))));
    // Mode 1 makes the scan read SMART. None of these faults changes LastError.
    QCOMPARE(manager()->Scan(1, true), count);
    QCOMPARE(manager()->LastError(), std::string("No error."));
    if (count) {
        const DeviceInfo d = manager()->GetDevice(0, false);
        QVERIFY(d.dock.present);
        QVERIFY(d.drive.present); // the dock record decoded
        QCOMPARE(d.drive.disk.present, diskPresent);
        QCOMPARE(d.drive.smartValid, fault != "smart");
        // Volumes are found even when identify failed.
        QCOMPARE(d.drive.disk.volumeCount, 2);
    }
    // Once the open has succeeded, end and close are each called exactly once, even when begin,
    // end or close fails.
    if (fault != "open") {
        QCOMPARE(rig::CallCount("disk2", "end"), 1);
        QCOMPARE(rig::CallCount("disk2", "close"), 1);
    }
    SMART_DATA smart;
    QCOMPARE(manager()->RefreshSmart(2, smart), smartRefreshed);
    // A failed refresh leaves the attribute at -1, as the untouched loop in
    // refreshSmartByDiskNumber shows for a fresh SMART_DATA.
    QCOMPARE(smart.values[SmartSlot(4)], smartRefreshed ? 12 : -1);
}

void TestDeviceManager::swappedDockRecord()
{
    RigXml dock = evidenceDock();
    // A dock record in swapped byte order must decode to the same values as the normal one.
    dock.child("dockRecord").set("byteOrder", "swapped");
    QVERIFY(mRig.load(dock));
    QCOMPARE(manager()->Scan(0, true), 1);
    const DeviceInfo d = manager()->GetDevice(0, false);
    QCOMPARE(d.dock.productId, 0x54);
    QCOMPARE(d.dock.fireWireVendorId, 0x001122);
    QCOMPARE(uint32_t(d.dock.chipIdLo), 0xDEADBEEFu);
    QCOMPARE(d.drive.maxCapacity, uint64_t(1000));
    QCOMPARE(d.dock.mode, 1);
    QCOMPARE(TEXT(d.dock.serialNumber), QByteArray("SN-0001"));
    QCOMPARE(d.drive.driveValues[1], 22u);
}

void TestDeviceManager::writeBlockerFailures_data()
{
    QTest::addColumn<QString>("device");
    // Each row makes one write-blocker step fail; writeBlockerFailures expects the write-blocker
    // dropped while the dock stays listed.
    QTest::newRow("open") << clampwell().add(rigFail("open")).xml();
    QTest::newRow("begin") << clampwell().add(rigFail("begin")).xml();
    QTest::newRow("device record") << clampwell().add(rigFail("deviceRecord")).xml();
    QTest::newRow("drive record") << clampwell().add(rigFail("driveRecord")).xml();
    RigXml errorItem = clampwell();
    // A status of 0x81 on one drive-record item is treated as a failure, like the failing steps
    // above.
    errorItem.child("driveRecord")
        .child("item", "type", "4")
        .set("status", "0x81")
        .set("text", "x");
    QTest::newRow("error item") << errorItem.xml();
}

void TestDeviceManager::writeBlockerFailures()
{
    QFETCH(QString, device);
    QVERIFY(mRig.load(device + evidenceDock()));
    // Write-blocker errors go to stdout with a "[UWB]" prefix. They are captured here, and only
    // the open row's message is checked.
    CaptureOutput out(stdout);
    QCOMPARE(manager()->Scan(0, true), 1);
    const QByteArray printed = out.finish();
    QCOMPARE(manager()->GetDevice(0, false).isUwbDevice, false);
    if (QByteArray(QTest::currentDataTag()) == "open")
        QVERIFY(printed.startsWith("[UWB] ERROR: IOServiceOpen returned "));
}

void TestDeviceManager::writeBlockerState()
{
    RigXml writable = clampwell("disk3");
    writable.child("deviceRecord").child("item", "type", "7").set("value", "1");
    QVERIFY(mRig.load(writable));
    QCOMPARE(manager()->Scan(0, true), 1);
    QCOMPARE(manager()->GetDevice(0, false).dock.mode, 0);
}

void TestDeviceManager::volumesOfTheDiskAndItsSlicesOnly()
{
    // disk1 must get only its own volumes, not TEN, even though "disk10" begins with "disk1".
    // disk10 is of kind "other", so it is not a device.
    QVERIFY(mRig.load(R"(<device bsd="disk1" kind="dock"><dockRecord code="FB4"/>
          <volume name="ONE" slice="1" totalBytes="4096" freeBytes="0"/></device>
        <device bsd="disk10" kind="other"><volume name="TEN" slice="1" totalBytes="4096" freeBytes="0"/></device>
        <device bsd="disk11" kind="dock"><dockRecord code="FB4"/>
          <volume name="ELEVEN" slice="4" totalBytes="4096" freeBytes="0"/></device>)"));
    QCOMPARE(manager()->Scan(0, true), 2);
    const DeviceInfo one = manager()->GetDevice(0, false);
    QCOMPARE(one.drive.disk.volumeCount, 1);
    QCOMPARE(TEXT(one.drive.disk.volumes[0].name), QByteArray("ONE"));
    // The slot after the last volume has an empty name.
    QCOMPARE(TEXT(one.drive.disk.volumes[1].name), QByteArray());
    const DeviceInfo eleven = manager()->GetDevice(1, false);
    QCOMPARE(eleven.drive.disk.diskNumber, 11);
    QCOMPARE(eleven.drive.disk.volumeCount, 1);
    QCOMPARE(TEXT(eleven.drive.disk.volumes[0].device), QByteArray("disk11s4"));
    QCOMPARE(eleven.drive.disk.volumes[0].partition, 4);
    // The rig gives disk11 no blockSize, so the value is 0.
    QCOMPARE(eleven.drive.blockSize, 0u); // the disk services have no value
}

void TestDeviceManager::volumeLimitAndDiskNumber()
{
    QString volumes;
    // Builds 34 volumes, of which only the first 32 are kept.
    for (int i = 1; i <= 34; ++i)
        volumes +=
            QString(R"(<volume name="V%1" slice="%1" totalBytes="4096" freeBytes="4096"/>)").arg(i);
    QVERIFY(mRig.load(R"(<device bsd="disk12" kind="dock"><dockRecord code="FB4"/>)" + volumes +
                      "</device>"));
    QCOMPARE(manager()->Scan(0, true), 1);
    const DiskInfo disk = manager()->GetDevice(0, false).drive.disk;
    QCOMPARE(disk.diskNumber, 12);
    QCOMPARE(disk.volumeCount, 32);
    // Free equals total, so used is 0.
    QCOMPARE(disk.volumes[0].usedBytes, uint64_t(0));
    QCOMPARE(TEXT(disk.volumes[31].device), QByteArray("disk12s32"));
}

void TestDeviceManager::refreshSmartByDiskNumber()
{
    // The second dock differs from the first only in SMART attribute 4 (99) and its volume names,
    // so each result shows which disk was read.
    RigXml other = evidenceDock("disk3");
    other.child("smart").child("attribute", "id", "4").set("raw", 99);
    other.child("volume", "name", "EVIDENCE").set("name", "EVIDENCE3");
    other.child("volume", "name", "DATA").set("name", "DATA3");
    QVERIFY(mRig.load(evidenceDock("disk2") + other));
    SMART_DATA smart;
    // A preset value shows that a refresh writes only the attributes the drive reports.
    smart.values[SmartSlot(194)] = 5;
    // RefreshSmart takes a disk number, needs no prior Scan, and reads only that disk.
    QVERIFY(manager()->RefreshSmart(3, smart));
    QCOMPARE(smart.values[SmartSlot(4)], 99);
    QCOMPARE(smart.values[SmartSlot(194)], 5); // absent attributes keep their value
    QCOMPARE(rig::CallCount("disk2", "smart"), 0);
    QVERIFY(manager()->RefreshSmart(2, smart));
    QCOMPARE(smart.values[SmartSlot(4)], 12);

    SMART_DATA untouched;
    // Unknown or negative disk numbers fail. FailNext then makes the next SMART call on disk2
    // fail, and afterwards every value is still the default -1.
    QVERIFY(!manager()->RefreshSmart(9, untouched));
    QVERIFY(!manager()->RefreshSmart(-1, untouched));
    QVERIFY(rig::FailNext("disk2", "smart"));
    QVERIFY(!manager()->RefreshSmart(2, untouched));
    for (int32_t v : untouched.values)
        QCOMPARE(v, -1);
}

void TestDeviceManager::getDevice()
{
    QVERIFY(mRig.load(evidenceDock("disk2") + clampwell("disk3")));
    QCOMPARE(manager()->Scan(0, true), 2);
    QCOMPARE(manager()->GetDevice(1, true).isUwbDevice, true);
    QCOMPARE(manager()->GetDevice(0, true).dock.productId, 0x54);
    // Past-the-end and negative numbers, with either flag, give an empty record: productId -1 and
    // present false.
    const std::pair<int, bool> absent[] = {{2, false}, {-1, false}, {2, true}, {-1, true}};
    for (const auto &[number, byId] : absent) {
        const DeviceInfo empty = manager()->GetDevice(number, byId);
        QCOMPARE(empty.dock.productId, -1);
        QCOMPARE(empty.dock.present, false);
    }
}

void TestDeviceManager::hashArrives()
{
    QVERIFY(mRig.load(evidenceDock("disk2") + clampwell("disk3")));
    char hash[40];
    // The 'x' fill shows that the hash was written with its own terminator.
    std::memset(hash, 'x', sizeof hash);
    // Disk 3 is the write-blocker. Each poll asks for a 1000 ms wait, which the recorder replaces,
    // and a valid hash arrives before the 60th poll.
    manager()->GetFirmwareHash(3, hash, sizeof hash);
    QCOMPARE(QByteArray(hash), QByteArray("00112233445566778899aabbccddeeff"));
    QVERIFY(mSleeps->count() < 60);
    for (uint32_t ms : mSleeps->waits())
        QCOMPARE(ms, 1000u);
    // The device is asked for its hash once, however many polls follow.
    QCOMPARE(rig::CallCount("disk3", "hash"), 1);

    char small[5] = "abcd";
    // A 5-byte buffer receives the first four characters and a terminator.
    manager()->GetFirmwareHash(3, small, sizeof small);
    QCOMPARE(QByteArray(small), QByteArray("0011"));
    manager()->GetFirmwareHash(3, nullptr, 40); // no buffer: read, nothing written
}

void TestDeviceManager::hashNeverValid()
{
    RigXml payload20 = clampwell("disk3");
    // A 20-byte payload never yields a valid hash, so all 60 polls of 1000 ms run and the buffer
    // gets 32 '0' characters.
    payload20.child("hash").unset("value").set("payload",
                                               "000102030405060708090a0b0c0d0e0f10111213");
    QVERIFY(mRig.load(payload20));
    char hash[40] = "before";
    manager()->GetFirmwareHash(3, hash, sizeof hash);
    QCOMPARE(QByteArray(hash), QByteArray(32, '0'));
    QCOMPARE(mSleeps->waits(), std::vector<uint32_t>(60, 1000));

    mSleeps->clear();
    QVERIFY(mRig.load(clampwell("disk3")));
    // A failed hash call gives the same result: zeros after 60 polls.
    QVERIFY(rig::FailNext("disk3", "hash"));
    manager()->GetFirmwareHash(3, hash, sizeof hash);
    QCOMPARE(QByteArray(hash), QByteArray(32, '0'));
    QCOMPARE(mSleeps->count(), 60);
}

void TestDeviceManager::hashCallOutlastsThePolls()
{
    // The device takes longer than the (replaced) polls: the caller gets
    // zeros at once, and the worker keeps, closes and frees the object when
    // the device finally answers.
    RigXml slow = clampwell("disk3");
    slow.child("hash").set("delayMs", 300);
    QVERIFY(mRig.load(slow));
    // With the replacement wait emptied, the 60 polls finish well before the device's 300 ms
    // delay.
    mSleeps->setInstead({});
    char hash[40] = "before";
    QElapsedTimer timer;
    timer.start();
    manager()->GetFirmwareHash(3, hash, sizeof hash);
    QVERIFY(timer.elapsed() < 250);
    QCOMPARE(QByteArray(hash), QByteArray(32, '0'));
    QCOMPARE(mSleeps->count(), 60);
    // When the call returns, the worker is still running and still holds the connection.
    QCOMPARE(hvWorkerThread::RunningCount(), 1);
    QCOMPARE(rig::OpenConnections(), 1);
    // Waits for that worker. Once it ends, the connection has been closed exactly once.
    QVERIFY(SleepRecorder::libraryWorkersEnded());
    QCOMPARE(rig::OpenConnections(), 0);
    QCOMPARE(rig::CallCount("disk3", "close"), 1);
}

void TestDeviceManager::hashWithoutWriteBlocker()
{
    QVERIFY(mRig.load(evidenceDock("disk2") + clampwell("disk3").add(rigFail("open"))));
    // Disk 2 is a dock, disk 3 a write-blocker whose open fails, and disk 4 does not exist. In
    // each case the buffer stays untouched and no poll sleeps, while the captured stdout takes the
    // open-failure message.
    for (int disk : {2, 3, 4}) {
        char hash[40] = "untouched";
        CaptureOutput out(stdout);
        manager()->GetFirmwareHash(disk, hash, sizeof hash);
        out.finish();
        QCOMPARE(QByteArray(hash), QByteArray("untouched"));
    }
    QCOMPARE(mSleeps->count(), 0);
    QCOMPARE(rig::CallCount("disk2", "open"), 0); // a dock is never asked
}

QTEST_GUILESS_MAIN(TestDeviceManager)
#include "test_device_manager.moc"
