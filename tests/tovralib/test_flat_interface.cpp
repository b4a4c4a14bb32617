// The flat interface on small rigs: start and stop, index and buffer rules,
// every getter's result and output convention, and the console dump.
#include <QtTest>

#include "CaptureOutput.h"
#include "FileBytes.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SleepRecorder.h"
#include "tovralib.h"

#include <memory>

namespace {
// A level-0 dock: only what the catalog gives.
const QString kCatalogOnlyDock =
    R"(<device bsd="disk6" kind="dock" interconnect="FireWire"><dockRecord code="FB4"/></device>)";
// A level-5 dock whose tag starts with FF and that reports product id 0.
const QString kLevelFiveDock = R"(<device bsd="disk7" kind="dock" interconnect="Thunderbolt">
  <dockRecord name="Berth Dock 9" version="5" productId="0" dockTag="FF414243" modelCode="526KE"/></device>)";
} // namespace

// Checks the library's flat C functions against a rig of four devices, indexed in load order: the
// evidence dock on disk2, the write-blocker on disk3, the catalog-only FireWire dock on disk6 and
// the level-five Thunderbolt dock on disk7. init loads that rig, starts the library with its
// default catalog and rescans. cleanup shuts the library down before dropping the sleep recorder
// and unloading the rig, so every test starts from the same four-device list. Getters return 1
// when they deliver a value and 0 otherwise. Outputs are primed with sentinels such as "keep", 99
// or 1234, which lets a test tell an untouched output from one that was cleared or set to -1.
class TestFlatInterface : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startAndStop();
    void scanWithoutCatalog();
    void deviceInfoIndexRules();
    void texts_data();
    void texts();
    void textsAreCutToTheBuffer();
    void numbers_data();
    void numbers();
    void outOfRangeArguments();
    void volumeLetters();
    void smartData();
    void catalogLookups();
    void firmwareHash();
    void dump();

private:
    RigFixture mRig;
    std::unique_ptr<SleepRecorder> mSleeps;
};

void TestFlatInterface::init()
{
    // The recorder exists before the library starts and is released only after LibShutdown in
    // cleanup.
    mSleeps = std::make_unique<SleepRecorder>(SleepRecorder::waitForLibraryWorkers);
    QVERIFY(
        mRig.load(evidenceDock("disk2") + clampwell("disk3") + kCatalogOnlyDock + kLevelFiveDock));
    QCOMPARE(LibInitDefault(), 1);
    // The rescan returns the device count, one per loaded device, and later tests index the
    // devices 0 to 3 in the order they were loaded.
    QCOMPARE(LibRescan(0, 1, 0), 4);
}

void TestFlatInterface::cleanup()
{
    LibShutdown();
    mSleeps.reset();
    rig::Unload();
}

void TestFlatInterface::startAndStop()
{
    char error[64];
    LibGetLastError(error, sizeof error);
    QCOMPARE(QByteArray(error), QByteArray("No error."));
    QCOMPARE(LibGetDeviceCount(), 4);
    QCOMPARE(LibGetCounterA(), 0);
    QCOMPARE(LibGetCounterB(), 0);

    LibShutdown(); // the list goes with the manager
    QCOMPARE(LibGetDeviceCount(), 0);
    // A catalog path that can't be read makes LibInit return 0, and the device list stays empty.
    QCOMPARE(LibInit("/nonexistent/catalog.xml"), 0);
    QCOMPARE(LibGetDeviceCount(), 0);

    QTemporaryDir dir;
    // This one-entry catalog matches the catalog-only dock by its code FB4 and gives the entry no
    // display name.
    QVERIFY(writeFile(dir.filePath("c.xml"),
                      "<catalog><device><productId>54</productId><names>FB4</names>"
                      "<appLmx>true</appLmx></device></catalog>"));
    QCOMPARE(LibInit(dir.filePath("c.xml").toLocal8Bit().constData()), 1);
    QCOMPARE(LibScanDevices(0), 1); // only the dock whose code is in this catalog
    char name[16] = "";
    QCOMPARE(LibGetProductName(0, name, sizeof name), 0); // that entry names nothing
}

void TestFlatInterface::scanWithoutCatalog()
{
    LibShutdown();
    // Without a started library, LibScanDevices refuses with -1, but LibRescan still runs and
    // lists only the write-blocker, whose info marks it as a UWB device.
    QCOMPARE(LibScanDevices(0), -1);
    QCOMPARE(LibRescan(0, 1, 0), 1); // no dock decodes: the write-blocker only
    DeviceInfo info;
    QCOMPARE(LibGetDeviceInfo(0, &info), 1);
    QVERIFY(info.isUwbDevice);
    // With the second argument 0, even the write-blocker is left out, so the count is 0.
    QCOMPARE(LibRescan(0, 0, 0), 0);
}

void TestFlatInterface::deviceInfoIndexRules()
{
    DeviceInfo info;
    // The struct is primed here so the refused calls can be shown to leave it untouched.
    info.dock.productId = 1234;
    // 4 is one past the last index of the four-device list.
    for (int32_t index : {-1, 4, 100}) {
        QCOMPARE(LibGetDeviceInfo(index, &info), 0);
        QCOMPARE(info.dock.productId, 1234);
    }
    QCOMPARE(LibGetDeviceInfo(0, nullptr), 0);
    QCOMPARE(LibGetDeviceInfo(0, &info), 1);
    // Index 0 is the evidence dock, and its product id 0x54 is the value the texts test sees as
    // "0054".
    QCOMPARE(info.dock.productId, 0x54);
    QCOMPARE(QByteArray(info.dock.name), QByteArray("Evidence Dock"));
    QCOMPARE(info.drive.disk.volumeCount, 2);
}

void TestFlatInterface::texts_data()
{
    // Each row gives a getter, an index, the expected return and the expected buffer text. "keep"
    // means the buffer's starting text survived, and an empty array means the getter cleared the
    // buffer.
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("name") << "ProductName" << 0 << 1 << QByteArray("Evidence Dock");
    // The catalog-only dock at index 2 gets its name, vendor and FireWire vendor id from the
    // catalog or from defaults rather than from the device.
    QTest::newRow("catalog name") << "ProductName" << 2 << 1
                                  << QByteArray("Tovra Forensic Berth 4");
    QTest::newRow("hv code") << "HvCode" << 0 << 1 << QByteArray("HV054");
    QTest::newRow("no hv code") << "HvCode" << 1 << 0 << QByteArray();
    // Product ids are written as four zero-padded hex digits, so 0x54 becomes "0054".
    QTest::newRow("product id") << "ProductId" << 0 << 1 << QByteArray("0054");
    // A product id of 0, which the level-five dock reports, counts as absent, and the buffer keeps
    // its text.
    QTest::newRow("product id 0") << "ProductId" << 3 << 0 << QByteArray("keep");
    QTest::newRow("write-blocker id") << "ProductId" << 1 << 1 << QByteArray("0100");
    QTest::newRow("vendor") << "Vendor" << 0 << 1 << QByteArray("Maker Inc");
    QTest::newRow("default vendor") << "Vendor" << 2 << 1 << QByteArray("Tovra");
    QTest::newRow("firewire id") << "FireWireVendorId" << 0 << 1 << QByteArray("001122");
    QTest::newRow("firewire default") << "FireWireVendorId" << 2 << 1 << QByteArray("3C7A15");
    QTest::newRow("firewire absent") << "FireWireVendorId" << 1 << 0 << QByteArray("keep");
    QTest::newRow("usb id") << "UsbVendorId" << 1 << 1 << QByteArray("2B4D");
    QTest::newRow("serial") << "SerialNumber" << 1 << 1 << QByteArray("UCW-000123");
    QTest::newRow("firmware") << "FirmwareNumber" << 0 << 1 << QByteArray("f.11.0004");
    QTest::newRow("chip hi") << "ChipIdHi" << 0 << 1 << QByteArray("7C");
    QTest::newRow("chip hi absent") << "ChipIdHi" << 2 << 0 << QByteArray("keep");
    QTest::newRow("chip lo") << "ChipIdLo" << 0 << 1 << QByteArray("DEADBEEF");
    QTest::newRow("volume") << "VolumeName1" << 0 << 1 << QByteArray("DATA");
    // The write-blocker's volume 1 is empty, so the getter returns 0 but still clears the buffer.
    QTest::newRow("empty volume") << "VolumeName1" << 1 << 0 << QByteArray();
    QTest::newRow("drive model") << "DriveModel" << 0 << 1 << QByteArray("WD10EZEX");
    QTest::newRow("drive serial") << "DriveSerial" << 1 << 1 << QByteArray("Z1X2");
    QTest::newRow("drive firmware") << "DriveFirmware" << 0 << 1 << QByteArray("FW01");
    QTest::newRow("no drive model") << "DriveModel" << 2 << 0 << QByteArray();
    // LibGetDockText returns 0 in both of these rows, yet it writes the text.
    QTest::newRow("dock text, level 4") << "DockText" << 0 << 0 << QByteArray("TAG1");
    // The literal is split because "\xffABC" would parse as one hex escape that swallows A, B and
    // C.
    QTest::newRow("dock text, level 5 FF") << "DockText" << 3 << 0
                                           << QByteArray("\xff"
                                                         "ABC");
    QTest::newRow("model code") << "ModelCode" << 0 << 1 << QByteArray("518KT");
    QTest::newRow("no model code") << "ModelCode" << 2 << 0 << QByteArray();
}

void TestFlatInterface::texts()
{
    QFETCH(QString, function);
    QFETCH(int, index);
    QFETCH(int, result);
    QFETCH(QByteArray, text);
    // Priming with "keep" separates a getter that writes nothing from one that writes an empty
    // string.
    char buffer[128] = "keep";
    // All these getters share the (index, buffer, size) signature. LibGetVolumeName takes an extra
    // volume number, so it is called directly below. at() throws std::out_of_range for a name that
    // is missing from the map.
    const std::map<QString, int32_t (*)(int32_t, char *, size_t)> getters = {
        {"ProductName", LibGetProductName},
        {"HvCode", LibGetHvCode},
        {"ProductId", LibGetProductId},
        {"Vendor", LibGetVendor},
        {"FireWireVendorId", LibGetFireWireVendorId},
        {"UsbVendorId", LibGetUsbVendorId},
        {"SerialNumber", LibGetSerialNumber},
        {"FirmwareNumber", LibGetFirmwareNumber},
        {"ChipIdHi", LibGetChipIdHi},
        {"ChipIdLo", LibGetChipIdLo},
        {"DriveModel", LibGetDriveModel},
        {"DriveSerial", LibGetDriveSerial},
        {"DriveFirmware", LibGetDriveFirmware},
        {"DockText", LibGetDockText},
        {"ModelCode", LibGetModelCode}};
    int32_t got;
    if (function == "VolumeName1")
        got = LibGetVolumeName(index, 1, buffer, sizeof buffer);
    else
        got = getters.at(function)(index, buffer, sizeof buffer);
    QCOMPARE(got, result);
    QCOMPARE(QByteArray(buffer), text);
}

void TestFlatInterface::textsAreCutToTheBuffer()
{
    char small[4] = {'x', 'x', 'x', 'x'};
    // Truncation keeps size minus one characters plus a terminator and still returns 1, so
    // "Evidence Dock" in 4 bytes becomes "Evi".
    QCOMPARE(LibGetProductName(0, small, sizeof small), 1);
    QCOMPARE(QByteArray(small, 4), QByteArray("Evi\0", 4));
    char one[1] = {'x'};
    QCOMPARE(LibGetVendor(0, one, 1), 1);
    QCOMPARE(one[0], '\0');
    QCOMPARE(LibGetVendor(0, one, 0), 0); // no room even for the terminator
    QCOMPARE(LibGetVendor(0, nullptr, 10), 0);
    char five[5];
    QCOMPARE(LibGetModelCode(0, five, sizeof five), 1);
    QCOMPARE(QByteArray(five), QByteArray("518K"));
    char error[5];
    // The last-error text follows the same rule: 5 bytes hold "No e" and the terminator.
    LibGetLastError(error, sizeof error);
    QCOMPARE(QByteArray(error), QByteArray("No e"));
    char productId[3];
    // In 3 bytes, the four-digit product id "0054" is cut to "00".
    QCOMPARE(LibGetProductId(0, productId, sizeof productId), 1);
    QCOMPARE(QByteArray(productId), QByteArray("00"));
}

void TestFlatInterface::numbers_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("value"); // 99 when nothing may be written
    // Interconnect codes are 0 for USB and 1 for FireWire. For the Thunderbolt dock the getter
    // returns 0 and writes -1.
    QTest::newRow("interconnect USB") << "Interconnect" << 0 << 1 << qint64(0);
    QTest::newRow("interconnect FireWire") << "Interconnect" << 2 << 1 << qint64(1);
    QTest::newRow("interconnect other") << "Interconnect" << 3 << 0 << qint64(-1);
    QTest::newRow("dock version") << "DockVersion" << 0 << 1 << qint64(4);
    // Dock version and mode write -1 when the value is absent. Max capacity, disk value, bay
    // health, drive values, dock flags and HPA/DCO mode leave the output at 99.
    QTest::newRow("no dock version") << "DockVersion" << 1 << 0 << qint64(-1);
    QTest::newRow("mode") << "Mode" << 0 << 1 << qint64(1);
    QTest::newRow("no mode") << "Mode" << 2 << 0 << qint64(-1);
    QTest::newRow("write-blocker mode") << "Mode" << 1 << 1 << qint64(1);
    // LibIsForensicProduct returns 1 in both cases, and the answer is carried in the output.
    QTest::newRow("forensic") << "Forensic" << 2 << 1 << qint64(1);
    QTest::newRow("not forensic") << "Forensic" << 0 << 1 << qint64(0);
    // The level-five dock on disk7 reports disk number 7.
    QTest::newRow("disk number") << "DiskNumber" << 3 << 1 << qint64(7);
    // The dump prints max capacity 1000 and the HPA/DCO sizes of 100 in hex, as 3E8 and 64.
    QTest::newRow("max capacity") << "MaxCapacity" << 0 << 1 << qint64(1000);
    QTest::newRow("no max capacity") << "MaxCapacity" << 2 << 0 << qint64(99);
    QTest::newRow("disk value") << "DiskValue" << 0 << 1 << qint64(0);
    QTest::newRow("no disk value") << "DiskValue" << 1 << 0 << qint64(99);
    QTest::newRow("hpa") << "HpaSize" << 0 << 1 << qint64(100);
    QTest::newRow("dco") << "DcoSize" << 0 << 1 << qint64(100);
    QTest::newRow("temperature") << "Temperature" << 0 << 1 << qint64(41);
    QTest::newRow("health") << "Health" << 0 << 1 << qint64(1);
    QTest::newRow("bay 1 health") << "BayHealth1" << 0 << 0 << qint64(99);
    QTest::newRow("bay 1 temperature") << "BayTemperature1" << 0 << 1 << qint64(0);
    QTest::newRow("drive value 0") << "DriveValue0" << 0 << 1 << qint64(11);
    QTest::newRow("drive value 2") << "DriveValue2" << 0 << 1 << qint64(33);
    QTest::newRow("no drive value") << "DriveValue1" << 2 << 0 << qint64(99);
    QTest::newRow("dock byte 0") << "DockByte0" << 0 << 1 << qint64(9);
    QTest::newRow("dock byte 3") << "DockByte3" << 0 << 1 << qint64(6);
    // DockByte4 to DockByte7 read the dock flags, starting with flag 0 at DockByte4.
    QTest::newRow("dock flag 0") << "DockByte4" << 0 << 1 << qint64(1);
    QTest::newRow("dock flag 2") << "DockByte6" << 0 << 1 << qint64(0);
    QTest::newRow("no dock flag") << "DockByte7" << 1 << 0 << qint64(99);
    QTest::newRow("hpa dco mode") << "HpaDcoMode" << 0 << 1 << qint64(2);
    QTest::newRow("no hpa dco mode") << "HpaDcoMode" << 2 << 0 << qint64(99);
}

void TestFlatInterface::numbers()
{
    QFETCH(QString, function);
    QFETCH(int, index);
    QFETCH(int, result);
    QFETCH(qint64, value);
    // Getters are split by output width. A name is looked up in the wide map first, and the two
    // bay getters, which take a bay number, are called directly.
    const std::map<QString, int32_t (*)(int32_t, int32_t *)> ints = {
        {"Interconnect", LibGetInterconnect},
        {"DockVersion", LibGetDockVersion},
        {"Mode", LibGetMode},
        {"Forensic", LibIsForensicProduct},
        {"DiskNumber", LibGetDiskNumber},
        {"Temperature", LibGetTemperature},
        {"Health", LibGetHealth},
        {"DriveValue0", LibGetDriveValue0},
        {"DriveValue1", LibGetDriveValue1},
        {"DriveValue2", LibGetDriveValue2},
        {"DockByte0", LibGetDockByte0},
        {"DockByte3", LibGetDockByte3},
        {"DockByte4", LibGetDockByte4},
        {"DockByte6", LibGetDockByte6},
        {"DockByte7", LibGetDockByte7},
        {"HpaDcoMode", LibGetHpaDcoMode}};
    const std::map<QString, int32_t (*)(int32_t, uint64_t *)> wide = {
        {"MaxCapacity", LibGetMaxCapacity},
        {"DiskValue", LibGetDiskValue},
        {"HpaSize", LibGetHpaSize},
        {"DcoSize", LibGetDcoSize}};
    int32_t got;
    qint64 written;
    if (wide.count(function)) {
        // Both outputs start at 99, so a row can state that nothing was written.
        uint64_t out = 99;
        got = wide.at(function)(index, &out);
        written = qint64(out);
    } else {
        int32_t out = 99;
        if (function == "BayHealth1")
            got = LibGetBayHealth(index, 1, &out);
        else if (function == "BayTemperature1")
            got = LibGetBayTemperature(index, 1, &out);
        else
            got = ints.at(function)(index, &out);
        written = out;
    }
    QCOMPARE(got, result);
    QCOMPARE(written, value);
}

// Every refused call below shares the same outputs, so the three final checks prove that none of
// these calls wrote anything.
void TestFlatInterface::outOfRangeArguments()
{
    int32_t out = 99;
    uint64_t wide = 99;
    char buffer[8] = "keep";
    // -1 and 4 lie just outside the four-device list.
    for (int32_t index : {-1, 4}) {
        QCOMPARE(LibGetMode(index, &out), 0);
        QCOMPARE(LibGetInterconnect(index, &out), 0);
        QCOMPARE(LibIsForensicProduct(index, &out), 0);
        QCOMPARE(LibGetMaxCapacity(index, &wide), 0);
        QCOMPARE(LibGetProductName(index, buffer, sizeof buffer), 0);
        QCOMPARE(LibGetVolumeLetters(index, buffer, sizeof buffer), 0);
    }
    QCOMPARE(LibGetInterconnect(0, nullptr), 0);
    QCOMPARE(LibGetMode(0, nullptr), 0);
    // Bays 4 and -1 are refused, and so are volume numbers 32 and -1.
    QCOMPARE(LibGetBayTemperature(0, 4, &out), 0);
    QCOMPARE(LibGetBayHealth(0, -1, &out), 0);
    QCOMPARE(LibGetVolumeName(0, 32, buffer, sizeof buffer), 0);
    QCOMPARE(LibGetVolumeName(0, -1, buffer, sizeof buffer), 0);
    QCOMPARE(out, 99);
    QCOMPARE(wide, uint64_t(99));
    QCOMPARE(QByteArray(buffer), QByteArray("keep"));
}

void TestFlatInterface::volumeLetters()
{
    char letters[40];
    std::memset(letters, 'x', sizeof letters);
    // In a 40-byte buffer, LibGetVolumeLetters zeroes the first 32 bytes and leaves the other 8
    // alone.
    QCOMPARE(LibGetVolumeLetters(0, letters, sizeof letters), 0); // the library sets none
    QCOMPARE(QByteArray(letters, 40), QByteArray(32, '\0') + QByteArray(8, 'x'));
    std::memset(letters, 'x', sizeof letters);
    // With room for only 3 bytes it zeroes just those 3, so it writes at most 32 bytes and never
    // more than the size, and the fourth byte keeps its x.
    QCOMPARE(LibGetVolumeLetters(0, letters, 3), 0);
    QCOMPARE(QByteArray(letters, 4), QByteArray("\0\0\0x", 4));
}

void TestFlatInterface::smartData()
{
    SMART_DATA smart;
    smart.values[0] = 5;
    QCOMPARE(LibGetSmartData(0, &smart), 0); // copied, but not read in mode 0
    // Without a SMART read, the copied values hold -1.
    QCOMPARE(smart.values[0], -1);
    // A rescan with third argument 1 reads SMART data, and the count is still 4.
    QCOMPARE(LibRescan(0, 1, 1), 4);
    QCOMPARE(LibGetSmartData(0, &smart), 1);
    // SMART attribute 12, the power cycle count in the SMART standard, holds 34, which matches the
    // evidence dock's "power cycles" line in the dump.
    QCOMPARE(smart.values[SmartSlot(12)], 34);
    QCOMPARE(LibGetSmartData(0, nullptr), 0);

    SMART_DATA refreshed;
    // With argument 2, the refresh yields attribute 4, the start/stop count, as 12, the same
    // figure the dump shows for the dock on disk2. Argument 8 is refused.
    QCOMPARE(LibRefreshSmart(2, &refreshed), 1);
    QCOMPARE(refreshed.values[SmartSlot(4)], 12);
    QCOMPARE(LibRefreshSmart(8, &refreshed), 0);
    QCOMPARE(LibRefreshSmart(2, nullptr), 0);
}

void TestFlatInterface::catalogLookups()
{
    CatalogRecord record;
    std::memset(&record, 0, sizeof record);
    // With third argument -1, the name lookup fills product id, HV code and the appLmx flag. The
    // lookup also succeeds with 0 but fails with 54 below.
    QCOMPARE(LibFindCatalogByName("Forensic DuoBerth", &record, -1), 1);
    QCOMPARE(record.productId, 55);
    QCOMPARE(QByteArray(record.hvCode), QByteArray("HV055"));
    QVERIFY(record.appLmx);
    QCOMPARE(LibFindCatalogByName("Forensic DuoBerth", &record, 0), 1);
    QCOMPARE(LibFindCatalogByProductId(100, &record), 1);
    QCOMPARE(record.productId, 100);
    // Product 100 has no eSATA display text, so that field comes back empty.
    QCOMPARE(QByteArray(record.displayEsata), QByteArray());

    // The record is primed with 77 so the failed lookups below can be shown to leave it as it was.
    record.productId = 77;
    QCOMPARE(LibFindCatalogByName("Forensic DuoBerth", &record, 54), 0);
    QCOMPARE(LibFindCatalogByName(nullptr, &record, -1), 0);
    QCOMPARE(LibFindCatalogByProductId(11, &record), 0);
    QCOMPARE(LibFindCatalogByProductId(54, nullptr), 0);
    QCOMPARE(record.productId, 77);
}

void TestFlatInterface::firmwareHash()
{
    char hash[40] = "untouched";
    // Argument 9 returns 1 but writes nothing. Argument 3 writes the 16-byte hash as 32 lowercase
    // hex digits.
    QCOMPARE(LibGetFirmwareHash(9, hash, sizeof hash), 1);
    QCOMPARE(QByteArray(hash), QByteArray("untouched"));
    QCOMPARE(LibGetFirmwareHash(3, hash, sizeof hash), 1);
    QCOMPARE(QByteArray(hash), QByteArray("00112233445566778899aabbccddeeff"));

    LibShutdown(); // the hash read needs no start: the manager comes on demand
    // The buffer is reset so that the second read must write the hash again.
    std::strcpy(hash, "again");
    QCOMPARE(LibGetFirmwareHash(3, hash, sizeof hash), 1);
    QCOMPARE(QByteArray(hash), QByteArray("00112233445566778899aabbccddeeff"));
}

void TestFlatInterface::dump()
{
    // Reloading leaves only the evidence dock and the write-blocker, and the rescan reads SMART
    // data so the drive section is filled.
    QVERIFY(mRig.load(evidenceDock("disk2") + clampwell("disk3")));
    QCOMPARE(LibRescan(0, 1, 1), 2);
    CaptureOutput out(stdout);
    LibDumpDevices();
    const QByteArray printed = out.finish();

    // Each device opens with a 62-slash banner naming "DEVICE n [connection]", numbered from 1,
    // followed by DOCK and DRIVE sections, each headed by a 54-plus rule. Every label is
    // right-aligned to 21 columns before ": ".
    const QByteArray banner(62, '/');
    const QByteArray rule(54, '+');
    auto header = [&](int n, const char *connection) {
        return banner + "\n//\n//  DEVICE " + QByteArray::number(n) + " [" + connection +
               "]\n//\n" + banner + "\n\n";
    };
    const QByteArray dock = rule + "\n   DOCK\n" + rule + "\n";
    const QByteArray drive = rule + "\n   DRIVE\n" + rule + "\n";
    const QByteArray expected = header(1, "USB") + dock +
                                "         ex5a version: 4\n"
                                "               hvcode: HV054\n"
                                "           product id: 0054\n"
                                "                 name: Evidence Dock\n"
                                "               vendor: Maker Inc\n"
                                "   firewire vendor id: 001122\n"
                                "        usb vendor id: 2B4D\n"
                                "        serial number: SN-0001\n"
                                "      firmware number: f.11.0004\n"
                                "           chip id hi: 7C\n"
                                "           chip id lo: DEADBEEF\n"
                                "                 mode: 1\n"
                                "         hpa dco mode: 2\n" +
                                drive +
                                "         max capacity: 3E8\n"
                                "     visible capacity: 320\n"
                                "             hpa size: 64\n"
                                "             dco size: 64\n"
                                "          temperature: 41\n"
                                "               health: 1\n"
                                "         starts/stops: 12\n"
                                "         power cycles: 34\n"
                                "          bad sectors: 0\n" +
                                header(2, "USB") + dock +
                                "         ex5a version: -1\n"
                                "               hvcode: \n"
                                "           product id: 0100\n"
                                "                 name: USB Clampwell\n"
                                "               vendor: Tovra\n"
                                "   firewire vendor id: FFFFFFFF\n"
                                "        usb vendor id: 2B4D\n"
                                "        serial number: UCW-000123\n"
                                "      firmware number: 0207\n"
                                "           chip id hi: FFFFFFFF\n"
                                "           chip id lo: FFFFFFFF\n"
                                "                 mode: 1\n"
                                "         hpa dco mode: -1\n" +
                                drive +
                                "         max capacity: FFFFFFFFFFFFFFFF\n"
                                "     visible capacity: FFFFFFFFFFFFFFFF\n"
                                "             hpa size: FFFFFFFFFFFFFFFF\n"
                                "             dco size: FFFFFFFFFFFFFFFF\n"
                                "          temperature: -1\n"
                                "               health: -1\n"
                                "         starts/stops: -1\n"
                                "         power cycles: -1\n"
                                "          bad sectors: -1\n";
    QCOMPARE(printed, expected);

    // With an empty rig there is nothing to list, and the dump prints a single notice line
    // instead.
    QVERIFY(mRig.load(""));
    QCOMPARE(LibRescan(0, 1, 0), 0);
    CaptureOutput none(stdout);
    LibDumpDevices();
    QCOMPARE(none.finish(), QByteArray("No devices found. :(\n"));
}

QTEST_GUILESS_MAIN(TestFlatInterface)
#include "test_flat_interface.moc"
