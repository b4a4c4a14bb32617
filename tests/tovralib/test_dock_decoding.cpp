// Dock record conversion and decoding, IDENTIFY and SMART decoding, on byte
// vectors written here from the record layouts.
#include <QtTest>

#include "Catalog.h"
#include "DeviceInfoMgr.h"
#include "DockRecord.h"
#include "hvByteOrder.h"

#include <array>

namespace {
using Record = std::array<uint8_t, kDockRecordSize>;

// Writes the low size bytes of value at at, least significant first, and drops any higher bits.
// For example putLE(at, 0x2B4D, 4) writes 4D 2B 00 00.
void putLE(uint8_t *at, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// Copies the text without its NUL. Termination comes from the zeroed record, and a text that fills
// its field gets none.
void putText(uint8_t *at, const char *text)
{
    std::memcpy(at, text, std::strlen(text));
}

// A native record: mark EC 5A, code, name and version; zero elsewhere.
Record dockRecord(const char *code, const char *name, int32_t version)
{
    // All kDockRecordSize bytes start at zero, so any field not written reads as 0 or as empty
    // text.
    Record r{};
    // EC 5A at offsets 0 and 1 is the order mark that ConvertDockRecord leaves as it is. The
    // reverse, 5A EC, makes it swap the record.
    r[0] = 0xEC;
    r[1] = 0x5A;
    // Device code goes at 4 (eight bytes), the 32-byte name at 16, and the 32-bit version at 12.
    // Writing the name before the version is harmless because their ranges don't overlap.
    putText(&r[4], code);
    putText(&r[16], name);
    // The uint32_t cast keeps the two's-complement bits, so a version of -3 goes into the record
    // as FD FF FF FF.
    putLE(&r[12], uint32_t(version), 4);
    return r;
}

// Every field a level-4 record carries.
Record fullRecord()
{
    // Offsets used here are: vendor 48, FireWire and USB vendor ids 68 and 72, serial 76, firmware
    // 96, max, visible and native capacities at 108, 116 and 124, aux bytes 132 and 133, mode 135,
    // bay pairs from 136, 16-bit product id 144, chip id 147 and 148, tag 164, model code 178,
    // hpaDcoMode 184, and drive values from 188.
    Record r = dockRecord("HV054", "Evidence Dock", 4);
    putText(&r[48], "Maker Inc");
    putLE(&r[68], 0x001122, 4);
    putLE(&r[72], 0x2B4D, 4);
    putText(&r[76], "SN-0001");
    putText(&r[96], "f.11.0004");
    putLE(&r[108], 1000, 8);
    putLE(&r[116], 800, 8);
    putLE(&r[124], 899, 8);
    r[132] = 0xA1;
    r[133] = 0xB2;
    r[135] = 1;
    // Four bays, each a temperature byte followed by a health byte. Bays 1 and 3 carry
    // temperatures 0 and 120 so that levelFourFields can check that health is dropped there.
    const uint8_t bays[8] = {40, 1, 0, 1, 55, 0, 120, 1};
    std::memcpy(&r[136], bays, 8);
    putLE(&r[144], 0x54, 2);
    r[147] = 0x7C;
    putLE(&r[148], 0xDEADBEEF, 4);
    putText(&r[164], "TAG!");
    // Four dock bytes, then four flag bytes. The flag value 2 is expected back as 0, not as 1.
    const uint8_t bytesAndFlags[8] = {9, 8, 7, 6, 1, 0, 2, 1};
    std::memcpy(&r[168], bytesAndFlags, 8);
    putText(&r[178], "518KT");
    r[184] = 2;
    putLE(&r[188], 11, 4);
    putLE(&r[192], 22, 4);
    putLE(&r[196], 33, 4);
    return r;
}

// Decodes into a fresh DeviceInfo and hands the record back even when decoding fails. ok is
// written only if it is non-null.
DeviceInfo decoded(const Record &r, bool *ok = nullptr)
{
    DeviceInfo d;
    const bool result = DeviceInfoMgr::DecodeDockRecord(r.data(), d);
    if (ok) *ok = result;
    return d;
}
} // namespace

// Each slot builds dock, IDENTIFY or SMART byte layouts in place and checks what the conversion
// and decoding functions make of them.
class TestDockDecoding : public QObject {
    Q_OBJECT
private slots:
    // Every decode test looks products up in the catalog, so it is loaded once before any slot
    // runs.
    void initTestCase() { QVERIFY(LoadCatalog(nullptr)); }

    void nativeRecordIsKept();
    void swappedRecordIsConverted();
    void unknownByteOrderFails();
    void levels_data();
    void levels();
    void levelFourFields();
    void negativeVersionKeepsOnlyDefaults();
    void unknownProductLeavesRecordAlone();
    void textsStayInTheirFields();
    void capacities_data();
    void capacities();
    void bayHealth_data();
    void bayHealth();
    void kind_data();
    void kind();
    void identifyWordsAreSwapped();
    void identify_data();
    void identify();
    void smart();
    void trim_data();
    void trim();
};

// A record already in native order must come back true with every byte unchanged.
void TestDockDecoding::nativeRecordIsKept()
{
    Record r = fullRecord();
    const Record before = r;
    QVERIFY(ConvertDockRecord(r.data()));
    QVERIFY(r == before);
}

void TestDockDecoding::swappedRecordIsConverted()
{
    // Every byte other than those set below stays zero, so only the fields written here can show
    // the effect of the swap.
    Record r{};
    r[0] = 0x5A;
    r[1] = 0xEC;
    const uint8_t fw[4] = {0x11, 0x22, 0x33, 0x44}; // 32-bit field at 68
    std::memcpy(&r[68], fw, 4);
    r[144] = 0x54; // 16-bit field at 144 as delivered
    r[145] = 0x00;
    r[134] = 0x01;                 // the write-block byte travels in the neighbouring slot
    putText(&r[16], "eBtr hoDkc"); // "Berth Dock" with each pair exchanged
    const uint8_t max[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(&r[108], max, 8);

    QVERIFY(ConvertDockRecord(r.data()));
    QCOMPARE(int(r[0]), 0xEC);
    QCOMPARE(int(r[1]), 0x5A);
    QCOMPARE(ReadLittleEndian32(&r[68]), 0x22114433u); // b2 b3 b0 b1
    // The two product-id bytes, 54 00, still read as 0x54 after the swap.
    QCOMPARE(int(ReadLittleEndian16(&r[144])), 0x54);
    // Offset 135 is where the decoder reads mode (see levelFourFields), so the byte must now sit
    // there.
    QCOMPARE(int(r[135]), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&r[16]), 10), QByteArray("Berth Dock"));
    // Words exchanged, then the whole field reversed: b6 b7 b4 b5 b2 b3 b0 b1.
    const uint8_t expectedMax[8] = {7, 8, 5, 6, 3, 4, 1, 2};
    QCOMPARE(std::memcmp(&r[108], expectedMax, 8), 0);
}

void TestDockDecoding::unknownByteOrderFails()
{
    // Three marks that are neither EC 5A nor 5A EC: all zero, EC twice and 5A twice. Each must
    // make the conversion return false.
    for (const std::array<uint8_t, 2> mark :
         {std::array<uint8_t, 2>{0, 0}, {0xEC, 0xEC}, {0x5A, 0x5A}}) {
        Record r{};
        r[0] = mark[0];
        r[1] = mark[1];
        QVERIFY(!ConvertDockRecord(r.data()));
    }
}

void TestDockDecoding::levels_data()
{
    // The first four columns build the record. The last four are the decoded level (dock.version),
    // product id, shown name and hvCode.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("recordProductId");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("shownName");
    QTest::addColumn<QByteArray>("hvCode");

    // Code text that is a catalog name: level 0 whatever the version says.
    QTest::newRow("code is a name") << QByteArray("FB4") << QByteArray() << 4 << 0x54 << 0 << 0x54
                                    << QByteArray("Tovra Forensic Berth 4") << QByteArray("HV054");
    // Code text that is a device code, no name: level 0, display name first.
    QTest::newRow("code, no name") << QByteArray("HV023") << QByteArray() << 4 << 0x23 << 0 << 0x23
                                   << QByteArray("Tovra Berth Dock 5") << QByteArray("HV023");
    // Device code with a name: the version decides; the record's name shows
    // when the entry has no display name.
    QTest::newRow("code and name")
        << QByteArray("HV054") << QByteArray("Evidence Dock") << 2 << 0x54 << 2 << 0x54
        << QByteArray("Evidence Dock") << QByteArray("HV054");
    // With no code, the record name finds the catalog entry for 0x24 and HV024. The entry's
    // display name then replaces the recorded one.
    QTest::newRow("name only") << QByteArray() << QByteArray("Berth Dock 6") << 3 << 0x24 << 3
                               << 0x24 << QByteArray("Tovra Berth Dock 6") << QByteArray("HV024");
    // A version-1 record with product id 0 stays level 1, and the product id 0x51 comes from the
    // catalog entry found by name.
    QTest::newRow("v1, product id 0") << QByteArray() << QByteArray("Berth Bay 2") << 1 << 0 << 1
                                      << 0x51 << QByteArray("Berth Bay 2") << QByteArray("HV051");
    // The same record with product id 0x51 filled in is decoded as level 2 instead of 1.
    QTest::newRow("v1, product id set")
        << QByteArray() << QByteArray("Berth Bay 2") << 1 << 0x51 << 2 << 0x51
        << QByteArray("Berth Bay 2") << QByteArray("HV051");
    // If the matched catalog entry has no code, decoding still succeeds, with product id -1 and an
    // empty hvCode.
    QTest::newRow("no code in catalog entry") << QByteArray() << QByteArray("Quay 100") << 1 << 0
                                              << 1 << -1 << QByteArray("Quay 100") << QByteArray();
    // A code text beginning with a non-alphanumeric byte is not matched as a code, so the name is
    // used. Version 0 gives level 0.
    QTest::newRow("code not starting alnum")
        << QByteArray("-FB4") << QByteArray("Quay 100") << 0 << 0 << 0 << -1
        << QByteArray("Quay 100") << QByteArray();
}

void TestDockDecoding::levels()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, name);
    QFETCH(int, version);
    QFETCH(int, recordProductId);
    QFETCH(int, level);
    QFETCH(int, productId);
    QFETCH(QByteArray, shownName);
    QFETCH(QByteArray, hvCode);

    // Every row gets the same vendor text, a max capacity of 500 and its own 16-bit product id, so
    // the checks can tell which source each value came from.
    Record r = dockRecord(code.constData(), name.constData(), version);
    putText(&r[48], "Recorded Vendor");
    putLE(&r[108], 500, 8);
    putLE(&r[144], uint32_t(recordProductId), 2);
    bool ok = false;
    const DeviceInfo d = decoded(r, &ok);
    QVERIFY(ok);
    QCOMPARE(d.dock.version, level);
    QCOMPARE(d.dock.productId, productId);
    QCOMPARE(QByteArray(d.dock.name), shownName);
    QCOMPARE(QByteArray(d.dock.hvCode), hvCode);
    QCOMPARE(d.drive.present, true);
    QCOMPARE(d.dock.present, false); // set by the read, not the decoder
    QCOMPARE(d.dock.kind, 3);
    // At level 0 the decoder sets the vendor text and both vendor ids to the values expected here
    // and ignores the recorded vendor, capacities and mode.
    if (level == 0) {
        QCOMPARE(QByteArray(d.dock.vendor), QByteArray("Tovra"));
        QCOMPARE(d.dock.fireWireVendorId, 0x3C7A15);
        QCOMPARE(d.dock.usbVendorId, 0x2B4D);
        QCOMPARE(d.drive.maxCapacity, UINT64_MAX);
        QCOMPARE(d.dock.mode, -1);
    } else {
        QCOMPARE(QByteArray(d.dock.vendor), QByteArray("Recorded Vendor"));
        QCOMPARE(d.drive.maxCapacity, uint64_t(500));
        QCOMPARE(d.dock.fireWireVendorId, 0); // reported as 0: kept
        QCOMPARE(d.dock.mode, 0);
    }
    // Chip id is read only from level 2 up, where it is 0 in this zeroed record. Below that it
    // keeps its -1 default.
    QCOMPARE(d.dock.chipIdHi, level >= 2 ? 0 : -1);
    // hpaDcoMode is expected to stay -1 in every row, none of which goes above level 3.
    // levelFourFields shows it read at level 4.
    QCOMPARE(d.dock.hpaDcoMode, -1);
}

void TestDockDecoding::levelFourFields()
{
    // Every field is checked against the value fullRecord wrote at its offset.
    const DeviceInfo d = decoded(fullRecord());
    const DockInfo &k = d.dock;
    QCOMPARE(k.version, 4);
    QCOMPARE(QByteArray(k.name), QByteArray("Evidence Dock"));
    QCOMPARE(QByteArray(k.vendor), QByteArray("Maker Inc"));
    QCOMPARE(k.fireWireVendorId, 0x001122);
    QCOMPARE(k.usbVendorId, 0x2B4D);
    QCOMPARE(QByteArray(k.serialNumber), QByteArray("SN-0001"));
    QCOMPARE(QByteArray(k.firmwareNumber), QByteArray("f.11.0004"));
    QCOMPARE(int(k.auxByte0), 0xA1);
    QCOMPARE(int(k.auxByte1), 0xB2);
    QCOMPARE(k.mode, 1);
    QCOMPARE(k.productId, 0x54);
    QCOMPARE(k.chipIdHi, 0x7C);
    QCOMPARE(uint32_t(k.chipIdLo), 0xDEADBEEFu);
    QCOMPARE(QByteArray(k.dockTag, 4), QByteArray("TAG!"));
    QCOMPARE(QVector<int>(k.dockBytes, k.dockBytes + 4), QVector<int>({9, 8, 7, 6}));
    // Flag bytes 1, 0, 2, 1 come back as 1, 0, 0, 1.
    QCOMPARE(QVector<int>(k.dockFlags, k.dockFlags + 4), QVector<int>({1, 0, 0, 1}));
    QCOMPARE(k.hpaDcoMode, 2);
    // The five-character code is compared together with its sixth byte, the zero at 183.
    QCOMPARE(QByteArray(k.modelCode, 6), QByteArray("518KT\0", 6));
    // At level 4 the model code 518KT gives kind 2, not the 3 seen in the levels slot.
    QCOMPARE(k.kind, 2);
    const DriveInfo &v = d.drive;
    QCOMPARE(v.maxCapacity, uint64_t(1000));
    QCOMPARE(v.visibleCapacity, uint64_t(800));
    // DCO is max minus (native + 1): 1000 - 900 = 100. HPA is (native + 1) minus visible: 900 -
    // 800 = 100.
    QCOMPARE(v.dcoSize, uint64_t(100));
    QCOMPARE(v.hpaSize, uint64_t(100));
    // Temperatures come back raw, even 0 and 120, which carry no health.
    QCOMPARE(QVector<int>(v.temperature, v.temperature + 4), QVector<int>({40, 0, 55, 120}));
    // Health is -1 for bays whose temperature is outside 1 to 99 (bays 1 and 3). For the others it
    // follows the health byte.
    QCOMPARE(QVector<int>(v.health, v.health + 4), QVector<int>({1, -1, 0, -1}));
    QCOMPARE(QVector<uint32_t>(v.driveValues, v.driveValues + 3), QVector<uint32_t>({11, 22, 33}));
    // Decoding a dock record leaves the disk and SMART parts of the drive untouched.
    QCOMPARE(v.disk.present, false);
    QCOMPARE(v.smartValid, false);
}

void TestDockDecoding::negativeVersionKeepsOnlyDefaults()
{
    // With no code, this name would match a catalog entry (see the "name only" row), but the
    // negative version must stop it being used.
    Record r = dockRecord("", "Berth Dock 6", -3);
    putText(&r[48], "Recorded Vendor");
    bool ok = false;
    const DeviceInfo d = decoded(r, &ok);
    QVERIFY(ok);
    // Any negative version is reported as -1, and the name, code and product id stay cleared.
    // Decoding still returns true, with the level-0 vendor values, kind 3 and drive.present set.
    QCOMPARE(d.dock.version, -1);
    QCOMPARE(QByteArray(d.dock.name), QByteArray());
    QCOMPARE(QByteArray(d.dock.hvCode), QByteArray());
    QCOMPARE(d.dock.productId, -1);
    QCOMPARE(QByteArray(d.dock.vendor), QByteArray("Tovra"));
    QCOMPARE(d.dock.usbVendorId, 0x2B4D);
    QCOMPARE(d.dock.kind, 3);
    QVERIFY(d.drive.present);
}

void TestDockDecoding::unknownProductLeavesRecordAlone()
{
    // Records that match nothing: an unknown code and name, both empty, and known texts in lower
    // case, which shows the lookup is case-sensitive.
    for (const Record &r : {dockRecord("XYZ", "No Such Dock", 4), dockRecord("", "", 4),
                            dockRecord("hv054", "forensic berth", 4)}) {
        DeviceInfo d;
        DeviceInfo before;
        // Takes a byte copy of the untouched record so the memcmp below can prove that a failed
        // decode writes nothing.
        std::memcpy(static_cast<void *>(&before), &d, sizeof d);
        QVERIFY(!DeviceInfoMgr::DecodeDockRecord(r.data(), d));
        QCOMPARE(std::memcmp(&d, &before, sizeof d), 0);
    }
    ClearCatalog(); // an empty catalog makes every dock fail
    bool ok = true;
    decoded(fullRecord(), &ok);
    QVERIFY(!ok);
    // Later slots need the catalog again. A failed check above returns before this line and leaves
    // it empty.
    QVERIFY(LoadCatalog(nullptr));
}

void TestDockDecoding::textsStayInTheirFields()
{
    // Every text fills its field with no NUL, and the next field starts with
    // printable bytes: nothing of the neighbour may show.
    Record r = dockRecord("HV054", "", 4);
    // Exactly 32 bytes, so the name has no NUL, and the vendor text at 48 follows straight after.
    putText(&r[16], "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"); // 32, then vendor
    putText(&r[48], "VVVVVVVVVVVVVVVVVVVV");             // 20, then vendor ids
    // The vendor id bytes are all 'A', so a vendor read past its 20 bytes would show as extra
    // letters.
    putLE(&r[68], 0x41414141, 4);
    putText(&r[76], "SSSSSSSSSSSSSSSSSSSS"); // 20, then firmware
    putText(&r[96], "FFFFFFFFFF");           // 10, then 106-107
    // Printable bytes right after the ten-byte firmware field.
    r[106] = 'X';
    r[107] = 'X';
    putText(&r[178], "518MKE"); // 6, then the mode byte
    // A printable mode byte right after the six-byte model code. The code must still match and
    // give kind 2.
    r[184] = 'Z';
    const DeviceInfo d = decoded(r);
    QCOMPARE(QByteArray(d.dock.name), QByteArray(32, 'N'));
    QCOMPARE(QByteArray(d.dock.vendor), QByteArray(20, 'V'));
    QCOMPARE(QByteArray(d.dock.serialNumber), QByteArray(20, 'S'));
    QCOMPARE(QByteArray(d.dock.firmwareNumber), QByteArray(10, 'F'));
    QCOMPARE(QByteArray(d.dock.modelCode, 6), QByteArray("518MKE"));
    QCOMPARE(d.dock.kind, 2);

    // A code that fills its eight bytes is read as eight characters.
    Record full = dockRecord("", "Quay 100", 1);
    // The eight-byte code has no terminator and runs straight into the version at 12. Its low byte
    // is set to 1 just below, so a decode at level 1 shows that the code was read in one piece.
    putText(&full[4], "ABCDEFGH");
    putLE(&full[12], 1, 4);
    QVERIFY(decoded(full).dock.version == 1);
}

void TestDockDecoding::capacities_data()
{
    // Each row gives max, native and visible, and the DCO and HPA sizes the decoder is expected to
    // derive.
    QTest::addColumn<quint64>("max");
    QTest::addColumn<quint64>("native");
    QTest::addColumn<quint64>("visible");
    QTest::addColumn<quint64>("dco");
    QTest::addColumn<quint64>("hpa");
    // dco = 1000 - (899 + 1) = 100, and hpa = (899 + 1) - 800 = 100.
    QTest::newRow("both") << quint64(1000) << quint64(899) << quint64(800) << quint64(100)
                          << quint64(100);
    // Native above max is ignored. dco is 0, and hpa is counted from max: 1000 - 800 = 200.
    QTest::newRow("native above max")
        << quint64(1000) << quint64(1200) << quint64(800) << quint64(0) << quint64(200);
    // native + 1 equals max and visible equals max, so both sizes are 0.
    QTest::newRow("none") << quint64(1000) << quint64(999) << quint64(1000) << quint64(0)
                          << quint64(0);
    // Visible above max gives an hpa of 0, not a wrapped difference.
    QTest::newRow("visible above max")
        << quint64(1000) << quint64(999) << quint64(1500) << quint64(0) << quint64(0);
    // An all-ones native is treated like one above max: dco 0, hpa 1000 - 500 = 500.
    QTest::newRow("native all ones")
        << quint64(1000) << quint64(UINT64_MAX) << quint64(500) << quint64(0) << quint64(500);
    // With an all-ones max and native 99, dco = UINT64_MAX - 100. Visible equals max, so hpa is 0.
    QTest::newRow("visible all ones") << quint64(UINT64_MAX) << quint64(99) << quint64(UINT64_MAX)
                                      << quint64(UINT64_MAX - 100) << quint64(0);
}

void TestDockDecoding::capacities()
{
    QFETCH(quint64, max);
    QFETCH(quint64, native);
    QFETCH(quint64, visible);
    QFETCH(quint64, dco);
    QFETCH(quint64, hpa);
    // The capacities are read from level 1 up (see levels), so a level-2 record is enough.
    Record r = dockRecord("", "Quay 100", 2);
    putLE(&r[108], max, 8);
    putLE(&r[116], visible, 8);
    putLE(&r[124], native, 8);
    const DeviceInfo d = decoded(r);
    QCOMPARE(quint64(d.drive.dcoSize), dco);
    QCOMPARE(quint64(d.drive.hpaSize), hpa);
}

void TestDockDecoding::bayHealth_data()
{
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("healthByte");
    QTest::addColumn<int>("health");
    // A temperature of 1 to 99 makes health follow its byte: 0 stays 0, and any nonzero byte, even
    // 7, becomes 1. A temperature of 0 or 100 and above gives -1 whatever the byte says.
    QTest::newRow("0") << 0 << 1 << -1;
    QTest::newRow("1, bad") << 1 << 0 << 0;
    QTest::newRow("1, good") << 1 << 1 << 1;
    QTest::newRow("99, good") << 99 << 7 << 1;
    QTest::newRow("100") << 100 << 1 << -1;
    QTest::newRow("255") << 255 << 1 << -1;
}

void TestDockDecoding::bayHealth()
{
    QFETCH(int, temperature);
    QFETCH(int, healthByte);
    QFETCH(int, health);
    Record r = dockRecord("", "Quay 100", 2);
    // Bay 3's pair sits at 136 + 2 * 3 = 142 and 143.
    r[136 + 2 * 3] = uint8_t(temperature);
    r[137 + 2 * 3] = uint8_t(healthByte);
    const DeviceInfo d = decoded(r);
    QCOMPARE(d.drive.temperature[3], temperature);
    QCOMPARE(d.drive.health[3], health);
}

void TestDockDecoding::kind_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("modelCode");
    QTest::addColumn<int>("kind");
    // Only level 4 and 5 rows with 518KT, 518MKE or MKE give kind 2. A longer code, another code,
    // no code or level 3 gives 3.
    QTest::newRow("518KT") << 4 << QByteArray("518KT") << 2;
    QTest::newRow("518MKE") << 4 << QByteArray("518MKE") << 2;
    QTest::newRow("part of a code") << 4 << QByteArray("MKE") << 2;
    QTest::newRow("other code") << 4 << QByteArray("526KE") << 3;
    QTest::newRow("longer code") << 4 << QByteArray("518KTX") << 3;
    QTest::newRow("no code") << 4 << QByteArray() << 3;
    QTest::newRow("level 5") << 5 << QByteArray("518KT") << 2;
    QTest::newRow("level 3") << 3 << QByteArray("518KT") << 3;
}

void TestDockDecoding::kind()
{
    QFETCH(int, version);
    QFETCH(QByteArray, modelCode);
    QFETCH(int, kind);
    Record r = dockRecord("", "Quay 100", version);
    putText(&r[178], modelCode.constData());
    QCOMPARE(decoded(r).dock.kind, kind);
}

void TestDockDecoding::identifyWordsAreSwapped()
{
    // ATA order: two characters a word, the first in the high byte.
    uint8_t data[kIdentifyDataSize] = {};
    // Places the characters in ATA order: character i goes to byte i ^ 1 of the text, so "SE" is
    // stored as 'E', 'S'.
    auto putAta = [&](int word, const char *text) {
        for (int i = 0; text[i]; ++i)
            data[2 * word + (i ^ 1)] = uint8_t(text[i]);
    };
    // Words 10, 23 and 27 are the serial (bytes 20 to 39), firmware (46 to 53) and model (54 to
    // 93) texts.
    putAta(10, "SER-0042            ");
    putAta(23, "FW01    ");
    putAta(27, "WDC WD10EZEX                            ");
    data[0] = 0x12; // non-text words stay as they are
    data[1] = 0x34;
    SwapIdentifyTextWords(data);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&data[20]), 20),
             QByteArray("SER-0042            "));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&data[46]), 8), QByteArray("FW01    "));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&data[54]), 12), QByteArray("WDC WD10EZEX"));
    QCOMPARE(int(data[0]), 0x12);

    DiskInfo disk;
    // Reads the now in-order text. The model's first word becomes the vendor and the rest the
    // model, with padding trimmed. The zeroed capacity words give a diskValue of 0.
    DeviceInfoMgr::DecodeIdentify(data, disk);
    QCOMPARE(QByteArray(disk.vendor), QByteArray("WDC"));
    QCOMPARE(QByteArray(disk.model), QByteArray("WD10EZEX"));
    QCOMPARE(QByteArray(disk.serialNumber), QByteArray("SER-0042"));
    QCOMPARE(QByteArray(disk.firmware), QByteArray("FW01"));
    QCOMPARE(disk.diskValue, uint64_t(0));
    QCOMPARE(disk.present, false); // the read sets it
}

void TestDockDecoding::identify_data()
{
    QTest::addColumn<QByteArray>("modelText");
    // The model text is written straight into reading order. The first word becomes the vendor. A
    // first word starting with HV gives "Unknown". A single word starting with S or T gets a fixed
    // vendor. Any other single word leaves the vendor empty.
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("two words") << QByteArray("Maxtor 6L250") << QByteArray("Maxtor")
                               << QByteArray("6L250");
    QTest::newRow("HV prefix") << QByteArray("HV 1234") << QByteArray("Unknown")
                               << QByteArray("1234");
    QTest::newRow("HV word") << QByteArray("HVX 99") << QByteArray("Unknown") << QByteArray("99");
    QTest::newRow("padded") << QByteArray("   Maxtor 6L250   ") << QByteArray("Maxtor")
                            << QByteArray("6L250");
    QTest::newRow("S, one word") << QByteArray("ST3000DM001") << QByteArray("Seagate")
                                 << QByteArray("ST3000DM001");
    QTest::newRow("T, one word") << QByteArray("TM1000") << QByteArray("Seagate")
                                 << QByteArray("TM1000");
    QTest::newRow("other one word")
        << QByteArray("HUS724040ALE640") << QByteArray() << QByteArray("HUS724040ALE640");
    QTest::newRow("empty") << QByteArray("    ") << QByteArray() << QByteArray();
    // A 40-byte text fills the whole model field, so the model keeps all 38 M's.
    QTest::newRow("40 chars") << QByteArray("V " + QByteArray(38, 'M')) << QByteArray("V")
                              << QByteArray(38, 'M');
    // A 35-character first word is cut to 31 characters in the vendor.
    QTest::newRow("long vendor") << QByteArray(QByteArray(35, 'V') + " M") << QByteArray(31, 'V')
                                 << QByteArray("M");
}

void TestDockDecoding::identify()
{
    QFETCH(QByteArray, modelText);
    QFETCH(QByteArray, vendor);
    QFETCH(QByteArray, model);
    uint8_t data[kIdentifyBufferSize] = {};
    // The text is written at offset 54 and limited to 40 bytes, the size of the model field.
    std::memcpy(&data[54], modelText.constData(), size_t(qMin(modelText.size(), 40)));
    // Byte 94 follows the model field, so a decoder reading past 40 bytes would add an X to the
    // model.
    data[94] = 'X'; // the word after the model text
    DiskInfo disk;
    DeviceInfoMgr::DecodeIdentify(data, disk);
    QCOMPARE(QByteArray(disk.vendor), vendor);
    QCOMPARE(QByteArray(disk.model), model);
}

void TestDockDecoding::smart()
{
    uint8_t data[kSmartBufferSize] = {};
    auto entry = [&](int e, uint8_t id, std::initializer_list<uint8_t> raw) {
        // Each 12-byte entry starts at offset 2 + 12 * e, with the attribute id in byte 0 and the
        // raw value from byte 5.
        uint8_t *at = &data[2 + 12 * e];
        at[0] = id;
        int i = 5;
        for (uint8_t b : raw)
            at[i++] = b;
    };
    entry(0, 194, {41, 0, 0, 0, 0, 0});
    entry(1, 198, {0x34, 0x12, 0xFF, 0xFF, 0, 0}); // only the low 16 bits count
    entry(2, 0, {9, 9});                           // id 0: an empty slot
    entry(3, 190, {9, 9});                         // no slot for this id
    entry(4, 12, {5, 0});
    entry(29, 12, {6, 0}); // a later entry wins
    // 0xFF 0xFF must come back as 65535, not as -1.
    entry(28, 228, {0xFF, 0xFF});

    SMART_DATA s;
    // Every slot starts at 7, so any slot the decoder doesn't write can be detected.
    for (int32_t &v : s.values)
        v = 7;
    DeviceInfoMgr::DecodeSmart(data, s);
    QCOMPARE(s.values[SmartSlot(194)], 41);
    QCOMPARE(s.values[SmartSlot(198)], 0x1234);
    QCOMPARE(s.values[SmartSlot(12)], 6);
    QCOMPARE(s.values[SmartSlot(228)], 0xFFFF);
    QCOMPARE(s.values[SmartSlot(1)], 7); // absent ids keep their value
    // SmartSlot maps an attribute id to an index in values: 4 to 3, 198 to 16, and -1 for an id
    // with no slot, such as 0.
    QCOMPARE(SmartSlot(0), -1);
    QCOMPARE(SmartSlot(4), 3);
    QCOMPARE(SmartSlot(198), 16);
}

void TestDockDecoding::trim_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    // Leading and trailing space, tab, newline, vertical tab, form feed and carriage return are
    // removed. Inner spaces stay, and text made only of whitespace becomes empty.
    QTest::newRow("none") << QByteArray("a b") << QByteArray("a b");
    QTest::newRow("all kinds") << QByteArray(" \t\n\v\f\ra b\r\n ") << QByteArray("a b");
    QTest::newRow("only space") << QByteArray(" \t ") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestDockDecoding::trim()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    std::string s = text.toStdString();
    // Trims the std::string in place.
    DeviceInfoMgr::Trim(s);
    QCOMPARE(QByteArray::fromStdString(s), trimmed);
}

QTEST_GUILESS_MAIN(TestDockDecoding)
#include "test_dock_decoding.moc"
