// The demo rig as the program sees it: through the device library's flat
// interface, the diskutil stand-in and rigctl.
#include <QtTest>

#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "SleepRecorder.h"
#include "StandInTool.h"
#include "tovralib.h"

class TestDemoRig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void devicesDecode();
    void forensicDockAreasAndSmart();
    void writeBlockerHash();
    void standInsSeeTheVolumes();

private:
    RigFixture rig_;
    // Every tool run in this class is given this rig file together with rig_.stateDir().
    const QString rigFile_ = RigFixture::demoRig();
};

void TestDemoRig::initTestCase()
{
    // The rig must be loaded before the library starts, so the library finds its devices.
    // Initialisation must return 1.
    QVERIFY(rig_.loadFile(rigFile_));
    QCOMPARE(LibInitDefault(), 1);
}

void TestDemoRig::cleanupTestCase()
{
    // Shuts the library down once, after every test in the class has run.
    LibShutdown();
}

void TestDemoRig::devicesDecode()
{
    struct Expected {
        const char *name;
        int version, productId, disk, volumes;
        bool uwb;
    };
    // One row per device, in the order the library reports them. The two Clampwells are the only
    // write-blockers and the only devices with version -1.
    const Expected expected[] = {
        {"Tovra Berth Dock 3", 0, 0x20, 2, 0, false},
        {"Tovra Berth Dock 5", 1, 0x23, 3, 1, false},
        {"Berth Dock 9", 2, 0x53, 4, 1, false},
        {"Berth Bay 2", 3, 0x51, 5, 1, false}, // the other byte order
        {"Forensic Berth", 4, 0x54, 6, 2, false},
        {"Forensic DuoBerth", 4, 0x55, 7, 1, false},
        {"USB Clampwell", -1, 0x100, 8, 1, true},
        {"Tovra Capstan Duo", 2, 0x16, 9, 1, false},
        {"Tovra Bridge", 2, 0, 10, 1, false},
        {"Media Clampwell", -1, 0x56, 20, 1, true},
        {"Berth Dock 10", 2, 0x57, 21, 1, false},
    };
    const int count = int(sizeof expected / sizeof expected[0]);
    // A rescan must find exactly the 11 devices listed.
    QCOMPARE(LibRescan(0, 1, 0), count);
    for (int i = 0; i < count; ++i) {
        DeviceInfo info;
        QCOMPARE(LibGetDeviceInfo(i, &info), 1);
        QCOMPARE(info.dock.name, expected[i].name);
        QCOMPARE(info.dock.version, expected[i].version);
        QCOMPARE(info.dock.productId, expected[i].productId);
        QCOMPARE(info.drive.disk.diskNumber, expected[i].disk);
        QCOMPARE(info.drive.disk.volumeCount, expected[i].volumes);
        QCOMPARE(info.isUwbDevice, expected[i].uwb);
        // Index 8 is the Tovra Bridge, the only device whose vendor id is 0x0928.
        QCOMPARE(info.dock.usbVendorId, i == 8 ? 0x0928 : 0x2B4D);
    }
}

void TestDemoRig::forensicDockAreasAndSmart()
{
    DeviceInfo info;
    // Index 4 is the Forensic Berth. Its HPA of 4194304 is 4 × 1048576 bytes, and its DCO of
    // 2097152 is half that.
    QCOMPARE(LibGetDeviceInfo(4, &info), 1);
    QCOMPARE(info.drive.hpaSize, uint64_t(4194304));
    QCOMPARE(info.drive.dcoSize, uint64_t(2097152));
    QCOMPARE(info.dock.kind, 2);
    SMART_DATA smart;
    QCOMPARE(LibRefreshSmart(6, &smart), 1);
    SMART_DATA none;
    QVERIFY(std::memcmp(&smart, &none, sizeof smart) != 0);
}

void TestDemoRig::writeBlockerHash()
{
    // The write-blocker takes three seconds: each poll waits for the reader
    // to end rather than for a second, however slowly the machine runs.
    SleepRecorder sleeps(SleepRecorder::waitForLibraryWorkers);
    // 40 zeroed bytes leave room for 32 hex digits plus a terminator.
    char hash[40] = {0};
    LibGetFirmwareHash(8, hash, sizeof hash);
    QCOMPARE(hash, "59f5a2a4666921a8634399ba4ef1d89c");
    QVERIFY(sleeps.count(1000) >= 1);
}

void TestDemoRig::standInsSeeTheVolumes()
{
    const std::vector<host::MountEntry> table = host::MountTable();
    QCOMPARE(table.size(), size_t(12)); // every drive but the first, and the plain disk
    for (const host::MountEntry &entry : table) {
        const QString source = QString::fromStdString(entry.source);
        ToolRun list = RunTool("diskutil", {"list", QString::fromStdString(entry.mountPoint)},
                               rigFile_, rig_.stateDir());
        QCOMPARE(list.exitCode, 0);
        // The first line of "diskutil list" for a mount point must be the mount source cut at its
        // last 's'. For example, /dev/disk3s1 becomes /dev/disk3.
        QCOMPARE(list.out.section('\n', 0, 0), source.left(source.lastIndexOf('s')));
        // Each mounted volume must have at least one entry besides . and ..
        QVERIFY(!QDir(QString::fromStdString(entry.mountPoint))
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                     .isEmpty());
    }
    const ToolRun rigctl = RunTool("rigctl", {}, rigFile_, rig_.stateDir());
    QCOMPARE(rigctl.exitCode, 0);
    // rigctl must print each of the twelve disk numbers at the start of a line, followed by two
    // spaces.
    for (int disk : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21})
        QVERIFY(rigctl.out.contains(QString("\ndisk%1  ").arg(disk)));
}

QTEST_GUILESS_MAIN(TestDemoRig)

#include "test_demo_rig.moc"
