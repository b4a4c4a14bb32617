// Defaults of the shared device records: every reader treats -1 as "not
// reported", so a wrong default shows up as a bogus value on every page.
#include <QtTest>

#include "DeviceInfo.h"

// Each slot builds a default DeviceInfo, or copies one byte for byte, and checks the values the
// readers rely on.
class TestDeviceRecords : public QObject {
    Q_OBJECT
private slots:
    void freshRecordReportsNothing();
    void textsAreEmpty();
    void copiesAsBytes();
};

// Returns true only when all n bytes at p are zero, and true when n is 0. Callers pass sizeof of a
// whole char array, so a byte left set after a leading NUL still fails the check.
static bool allBytesZero(const void *p, size_t n)
{
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

// Signed numbers default to -1, unsigned capacities and values to their all-ones maximum, and
// presence flags, counts, id, interconnect, kind and the two aux bytes to zero or false.
void TestDeviceRecords::freshRecordReportsNothing()
{
    const DeviceInfo d;
    QCOMPARE(d.id, 0u);
    QCOMPARE(d.interconnect, 0);
    QCOMPARE(d.isUwbDevice, false);

    QCOMPARE(d.dock.present, false);
    QCOMPARE(d.dock.version, -1);
    QCOMPARE(d.dock.kind, 0);
    QCOMPARE(d.dock.productId, -1);
    QCOMPARE(d.dock.fireWireVendorId, -1);
    QCOMPARE(d.dock.usbVendorId, -1);
    QCOMPARE(d.dock.chipIdHi, -1);
    QCOMPARE(d.dock.chipIdLo, -1);
    QCOMPARE(int(d.dock.auxByte0), 0);
    QCOMPARE(int(d.dock.auxByte1), 0);
    QCOMPARE(d.dock.mode, -1);
    QCOMPARE(d.dock.hpaDcoMode, -1);
    // A single loop covers four entries each of dockBytes, dockFlags and the drive's per-bay
    // temperature and health arrays.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(d.dock.dockBytes[i], -1);
        QCOMPARE(d.dock.dockFlags[i], -1);
        QCOMPARE(d.drive.temperature[i], -1);
        QCOMPARE(d.drive.health[i], -1);
    }

    QCOMPARE(d.drive.present, false);
    QCOMPARE(d.drive.smartValid, false);
    QCOMPARE(d.drive.maxCapacity, UINT64_MAX);
    QCOMPARE(d.drive.visibleCapacity, UINT64_MAX);
    QCOMPARE(d.drive.hpaSize, UINT64_MAX);
    QCOMPARE(d.drive.dcoSize, UINT64_MAX);
    // Range-for walks the whole array, so any number of drive values or SMART slots is covered.
    for (uint32_t v : d.drive.driveValues)
        QCOMPARE(v, UINT32_MAX);
    for (int32_t v : d.drive.smart.values)
        QCOMPARE(v, -1);

    QCOMPARE(d.drive.disk.present, false);
    QCOMPARE(d.drive.disk.diskNumber, -1);
    QCOMPARE(d.drive.disk.volumeCount, 0);
    QCOMPARE(d.drive.disk.diskValue, UINT64_MAX);
    // Every volume slot is checked, not just the first volumeCount, because a fresh record has a
    // count of 0 and no slot may hold leftover data.
    for (const VolumeElt &v : d.drive.disk.volumes) {
        QCOMPARE(int(v.letter), 0);
        QCOMPARE(v.partition, -1);
        QCOMPARE(v.totalBytes, UINT64_MAX);
        QCOMPARE(v.usedBytes, UINT64_MAX);
        QCOMPARE(v.freeBytes, UINT64_MAX);
    }
}

// Each text field must be zero over its full size, not just start with a NUL.
void TestDeviceRecords::textsAreEmpty()
{
    const DeviceInfo d;
    const DockInfo &k = d.dock;
    QVERIFY(allBytesZero(k.hvCode, sizeof k.hvCode));
    QVERIFY(allBytesZero(k.name, sizeof k.name));
    QVERIFY(allBytesZero(k.vendor, sizeof k.vendor));
    QVERIFY(allBytesZero(k.serialNumber, sizeof k.serialNumber));
    QVERIFY(allBytesZero(k.firmwareNumber, sizeof k.firmwareNumber));
    QVERIFY(allBytesZero(k.hashText, sizeof k.hashText));
    QVERIFY(allBytesZero(k.modelCode, sizeof k.modelCode));
    QVERIFY(allBytesZero(k.dockTag, sizeof k.dockTag));
    const DiskInfo &s = d.drive.disk;
    QVERIFY(allBytesZero(s.vendor, sizeof s.vendor));
    QVERIFY(allBytesZero(s.model, sizeof s.model));
    QVERIFY(allBytesZero(s.serialNumber, sizeof s.serialNumber));
    QVERIFY(allBytesZero(s.firmware, sizeof s.firmware));
    for (const VolumeElt &v : s.volumes) {
        QVERIFY(allBytesZero(v.name, sizeof v.name));
        QVERIFY(allBytesZero(v.device, sizeof v.device));
    }
}

// A record set on one object must read back the same through another after a raw memcpy of sizeof
// DeviceInfo bytes.
void TestDeviceRecords::copiesAsBytes()
{
    DeviceInfo a;
    a.dock.productId = 0x54;
    // This code fills the six-byte modelCode to the end with no terminator, so it must be read
    // back with an explicit length.
    std::memcpy(a.dock.modelCode, "ABCDEF", 6); // six bytes, no terminator
    a.drive.disk.volumeCount = 1;
    std::strcpy(a.drive.disk.volumes[0].name, "EVIDENCE");
    DeviceInfo b;
    // Raw copy of the whole object over b's defaults; every check below reads through b a value
    // written only on a.
    std::memcpy(static_cast<void *>(&b), &a, sizeof a);
    QCOMPARE(b.dock.productId, 0x54);
    QCOMPARE(QByteArray(b.dock.modelCode, 6), QByteArray("ABCDEF"));
    QCOMPARE(QByteArray(b.drive.disk.volumes[0].name), QByteArray("EVIDENCE"));
}

QTEST_GUILESS_MAIN(TestDeviceRecords)
#include "test_device_records.moc"
