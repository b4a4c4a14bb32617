// Capacity breakdown of a drive and the HPA/DCO and read/write texts. The
// unused count is what an examiner reads as space hidden from nobody: a
// wrapped subtraction would show an enormous phantom area.
#include <QtTest>

#include "device/CapacityTexts.h"

using namespace CapacityTexts;

namespace {
// U, all bits set, marks an unknown value. The rows use it both as an input and as an expected
// result.
const quint64 U = UINT64_MAX;
}

class TestCapacityTexts : public QObject {
    Q_OBJECT
private slots:
    void nullDriveWritesNothing();
    void capacities_data();
    void capacities();
    void volumesBeyondTheTableAreNotRead();
    void bytes_data();
    void bytes();
    void hpaDcoModeText_data();
    void hpaDcoModeText();
    void readWriteStatusText_data();
    void readWriteStatusText();
};

void TestCapacityTexts::nullDriveWritesNothing()
{
    // The outputs start at distinct nonzero values, so any write made through a null drive would
    // show up in the checks below.
    uint64_t max = 1, vis = 2, hpa = 3, dco = 4, unused = 5;
    int sector = 6;
    driveCapacityInfo(nullptr, &max, &vis, &hpa, &dco, &unused, &sector);
    QCOMPARE(quint64(max), 1ull);
    QCOMPARE(quint64(vis), 2ull);
    QCOMPARE(quint64(hpa), 3ull);
    QCOMPARE(quint64(dco), 4ull);
    QCOMPARE(quint64(unused), 5ull);
    QCOMPARE(sector, 6);
}

void TestCapacityTexts::capacities_data()
{
    QTest::addColumn<quint64>("max");
    QTest::addColumn<quint64>("visible");
    QTest::addColumn<quint64>("hpa");
    QTest::addColumn<quint64>("dco");
    QTest::addColumn<uint>("blockSize");
    QTest::addColumn<QList<quint64>>("volumes"); // totalBytes of each mounted volume
    QTest::addColumn<quint64>("expVisible");
    QTest::addColumn<quint64>("expUnused");

    const QList<quint64> none;
    const QList<quint64> two = {512000, 1024000};
    // unused = 1000000 - 900000 - 50000 - 30000 = 20000.
    QTest::newRow("all reported") << 1000000ull << 900000ull << 50000ull << 30000ull << 512u << none
                                  << 900000ull << 20000ull;
    // Visible comes from the volumes: (512000 + 1024000) / 512 = 3000 sectors. Unused is then
    // 10000 - 3000 = 7000.
    QTest::newRow("visible from volumes")
        << 10000ull << U << 0ull << 0ull << 512u << two << 3000ull << 7000ull;
    // 1999 / 1000 gives 1 sector, and the remainder is dropped. Max is unknown, so unused is
    // unknown too.
    QTest::newRow("volumes drop a remainder")
        << U << U << 0ull << 0ull << 1000u << QList<quint64>{1999} << 1ull << U;
    QTest::newRow("no visible, no volume")
        << 10000ull << U << 0ull << 0ull << 512u << none << U << U;
    // Any unknown term makes unused unknown, while visible still passes through.
    QTest::newRow("HPA unknown") << 1000ull << 900ull << U << 0ull << 512u << none << 900ull << U;
    QTest::newRow("DCO unknown") << 1000ull << 900ull << 0ull << U << 512u << none << 900ull << U;
    QTest::newRow("max unknown") << U << 900ull << 0ull << 0ull << 512u << none << 900ull << U;
    // With a sector size of 0 or of all bits set, the volume bytes cannot be turned into sectors,
    // so visible stays unknown.
    QTest::newRow("sector size 0") << 10000ull << U << 0ull << 0ull << 0u << two << U << U;
    QTest::newRow("sector size all bits set")
        << 10000ull << U << 0ull << 0ull << 0xFFFFFFFFu << two << U << U;
    // A single unknown volume size spoils the whole sum.
    QTest::newRow("volume size unknown")
        << 10000ull << U << 0ull << 0ull << 512u << QList<quint64>{512000, U} << U << U;
    // (U-1) + (U-1) overflows 64 bits, so visible is unknown rather than wrapped.
    QTest::newRow("volume sizes overflow")
        << U << U << 0ull << 0ull << 512u << QList<quint64>{U - 1, U - 1} << U << U;
    // 1000 - 900 - 60 - 40 = 0, exactly nothing unused.
    QTest::newRow("nothing unused")
        << 1000ull << 900ull << 60ull << 40ull << 512u << none << 900ull << 0ull;
    // 0 - 900 would wrap, so unused reads unknown instead.
    QTest::newRow("max 0 while spinning up")
        << 0ull << 900ull << 0ull << 0ull << 512u << none << 900ull << U;
    QTest::newRow("28-bit max below visible")
        << 268435455ull << 976773168ull << 0ull << 0ull << 512u << none << 976773168ull << U;
    // 10 + 600 + 600 = 1210 exceeds max 1000, so unused is unknown rather than a wrapped value.
    QTest::newRow("HPA and DCO past max")
        << 1000ull << 10ull << 600ull << 600ull << 512u << none << 10ull << U;
    // The HPA and DCO sum overflows before it can be compared with max.
    QTest::newRow("HPA plus DCO overflows")
        << 1000ull << 10ull << (U - 1) << (U - 1) << 512u << none << 10ull << U;
}

void TestCapacityTexts::capacities()
{
    QFETCH(quint64, max);
    QFETCH(quint64, visible);
    QFETCH(quint64, hpa);
    QFETCH(quint64, dco);
    QFETCH(uint, blockSize);
    QFETCH(QList<quint64>, volumes);

    DriveInfo drive;
    drive.maxCapacity = max;
    drive.visibleCapacity = visible;
    drive.hpaSize = hpa;
    drive.dcoSize = dco;
    drive.blockSize = blockSize;
    // volumeCount follows the list, and the volumes fill the table in order from index 0.
    drive.disk.volumeCount = volumes.size();
    for (int i = 0; i < volumes.size(); ++i)
        drive.disk.volumes[i].totalBytes = volumes[i];

    uint64_t outMax = 0, outVis = 0, outHpa = 0, outDco = 0, outUnused = 0;
    // -7 is no block size that any row uses, so the check below proves the sector size was
    // written.
    int sector = -7;
    driveCapacityInfo(&drive, &outMax, &outVis, &outHpa, &outDco, &outUnused, &sector);
    // Max, HPA and DCO pass through unchanged, even when they are U.
    QCOMPARE(quint64(outMax), max);
    QCOMPARE(quint64(outHpa), hpa);
    QCOMPARE(quint64(outDco), dco);
    QTEST(quint64(outVis), "expVisible");
    QTEST(quint64(outUnused), "expUnused");
    // For the all-bits-set row, int(blockSize) is -1.
    QCOMPARE(sector, int(blockSize));
}

void TestCapacityTexts::volumesBeyondTheTableAreNotRead()
{
    DriveInfo drive;
    // With a block size of 1, the visible sector count equals the byte sum.
    drive.blockSize = 1;
    for (VolumeElt &v : drive.disk.volumes)
        v.totalBytes = 10;
    drive.disk.volumeCount = 1000; // a corrupt count must not walk past the 32 entries
    uint64_t vis = 0;
    // Null pointers are accepted for the outputs a caller does not need.
    driveCapacityInfo(&drive, nullptr, &vis, nullptr, nullptr, nullptr, nullptr);
    // The count is capped at the table, giving 32 × 10 = 320.
    QCOMPARE(quint64(vis), 320ull);

    // A negative count gives unknown, not 0. vis still holds 320 from above, so the U also proves
    // a write.
    drive.disk.volumeCount = -3;
    driveCapacityInfo(&drive, nullptr, &vis, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(quint64(vis), U);
}

void TestCapacityTexts::bytes_data()
{
    QTest::addColumn<quint64>("sectors");
    QTest::addColumn<int>("sectorSize");
    QTest::addColumn<quint64>("expected");

    // 1000 × 512 = 512000.
    QTest::newRow("512-byte sectors") << 1000ull << 512 << 512000ull;
    QTest::newRow("4096-byte sectors") << 1000ull << 4096 << 4096000ull;
    QTest::newRow("none") << 0ull << 512 << 0ull;
    QTest::newRow("count unknown") << U << 512 << U;
    // A product past 64 bits is no size at all, not a wrapped one.
    QTest::newRow("past 64 bits") << (1ull << 60) << 512 << U;
    // 2^54 × 512 = 2^63, which still fits in 64 bits.
    QTest::newRow("just inside 64 bits") << (1ull << 54) << 512 << (1ull << 63);
    // A size that is no size gives no bytes, not 0 and not 2 GiB a sector.
    QTest::newRow("size 0, not reported") << 1000ull << 0 << U;
    QTest::newRow("size all bits set") << 1000ull << -1 << U;
    // 0x80000000 as an int is negative.
    QTest::newRow("size with its high bit set") << 2ull << int(0x80000000u) << U;
    // 2 × 2147483647 = 4294967294 = 0xFFFFFFFE.
    QTest::newRow("largest size") << 2ull << INT_MAX << 0xFFFFFFFEull;
}

void TestCapacityTexts::bytes()
{
    QFETCH(quint64, sectors);
    QFETCH(int, sectorSize);
    QFETCH(quint64, expected);
    QCOMPARE(quint64(capacityBytes(sectors, sectorSize)), expected);
}

void TestCapacityTexts::hpaDcoModeText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // Only modes 0 to 3 have names, and any other value reads "Unknown".
    QTest::newRow("0") << 0 << "Leave HPA and DCO in place";
    QTest::newRow("1") << 1 << "Temporarily bypass HPA";
    QTest::newRow("2") << 2 << "Permanently unhide HPA";
    QTest::newRow("3") << 3 << "Permanently unhide HPA and DCO";
    QTest::newRow("4") << 4 << "Unknown";
    QTest::newRow("-1") << -1 << "Unknown";
}

void TestCapacityTexts::hpaDcoModeText()
{
    QFETCH(int, mode);
    // The qualified name keeps the call from resolving to this test slot, which has the same name.
    QTEST(::hpaDcoModeText(mode), "text");
}

void TestCapacityTexts::readWriteStatusText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Read/write";
    QTest::newRow("1") << 1 << "Write-blocked";
    // Statuses other than 0 and 1 give empty text, not "Unknown".
    QTest::newRow("2") << 2 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestCapacityTexts::readWriteStatusText()
{
    QFETCH(int, status);
    // Qualified so the call does not resolve to this test slot of the same name.
    QTEST(CapacityTexts::readWriteStatusText(status), "text");
}

QTEST_GUILESS_MAIN(TestCapacityTexts)

#include "test_capacity_texts.moc"
