// The records the rig's devices return, byte for byte, against layouts
// written out by hand.
#include <QtTest>

#include "Host.h"
#include "RigFixture.h"
#include "UserClient.h"

namespace {

// Hexadecimal digits, blanks ignored.
QByteArray Hex(const char *digits)
{
    // Spaces are dropped before decoding, so "EC 5A" and "EC5A" give the same two bytes.
    return QByteArray::fromHex(QByteArray(digits).replace(' ', ""));
}

// `size` zero bytes with `parts` (offset, hex digits) written over them.
QByteArray Layout(int size, std::initializer_list<std::pair<int, const char *>> parts)
{
    // Bytes not named in parts stay zero, so every field a test leaves out of its layout must be
    // zero in the record.
    QByteArray bytes(size, '\0');
    for (const auto &part : parts) {
        const QByteArray piece = Hex(part.second);
        bytes.replace(part.first, piece.size(), piece);
    }
    return bytes;
}

} // namespace

class TestRecordEncoding : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test; without a state folder every rig load below would fail.
    void init() { QVERIFY(state_.isValid()); }
    void dockRecordFields();
    void dockRecordSwappedByteOrder();
    void dockRecordHexIsReturnedAsIs();
    void identifyTextsInAtaWordOrder();
    void smartEntries();
    void writeBlockerItemLists();
    void hashRecord();
    void writeBlockerBufferArguments();

private:
    // Each call replaces the whole rig in the shared state folder with a single dock named disk2,
    // reads the struct for selector, and closes the connection. If the load fails, the returned
    // text "load failed" makes the caller's comparison fail while showing why.
    QByteArray DockStruct(const QString &records, uint32_t selector)
    {
        if (!RigFixture::loadText("<rig><device bsd='disk2' kind='dock'>" + records +
                                      "</device></rig>",
                                  state_.path()))
            return "load failed";
        host::Connection connection = userclient::Open("disk2");
        QByteArray bytes = userclient::Struct(connection, selector);
        host::CloseUserClient(connection);
        return bytes;
    }
    // The same as DockStruct, but for a single write-blocker on disk3, read through UwbRecord.
    QByteArray UwbSelector(const QString &records, uint32_t selector)
    {
        if (!RigFixture::loadText("<rig><device bsd='disk3' kind='uwb'>" + records +
                                      "</device></rig>",
                                  state_.path()))
            return "load failed";
        host::Connection connection = userclient::Open("disk3");
        QByteArray bytes = userclient::UwbRecord(connection, selector);
        host::CloseUserClient(connection);
        return bytes;
    }

    QTemporaryDir state_;
};

void TestRecordEncoding::dockRecordFields()
{
    // Numbers are stored low byte first. For example, fireWireVendorId 0x3C7A15 becomes 15 7A 3C
    // 00 at 68, visibleCapacity 1000 (0x3E8) becomes E8 03 at 116, and nativeMax -1 fills eight FF
    // bytes. Texts go in as plain ASCII with no terminator, so "Dock A" is 44 6F 63 6B 20 41.
    const QByteArray record = DockStruct(
        "<dockRecord code='HV054' version='4' name='Dock A' vendor='Tovra' fireWireVendorId='0x3C7A15'"
        " usbVendorId='0x2B4D' serial='SN1' firmware='1.2.3' maxCapacity='0x0102030405060708'"
        " visibleCapacity='1000' nativeMax='-1' aux0='7' aux1='0xFE' writeBlocked='1'"
        " temperature='35,36,0,100' health='1,0,1,0' productId='0x5455' chipIdHi='0xAB'"
        " chipIdLo='0x11223344' dockTag='DEADBEEF' dockBytes='1,2,3,4' dockFlags='1,0,1,0'"
        " modelCode='518KT' hpaDcoMode='3' startStops='10' powerCycles='0x100' badSectors='65536'/>",
        3);
    // The record is 256 bytes. writeBlocked is the 01 at 135. From 136 on, the temperature and
    // health bytes alternate: 23 01 24 00 00 01 64 00 holds 35,36,0,100 and 1,0,1,0. The three
    // counters at 188, 192 and 196 are 10, 0x100 and 65536.
    QCOMPARE(record, Layout(256, {
                                     {0, "EC 5A"},
                                     {4, "48 56 30 35 34"},
                                     {12, "04 00 00 00"},
                                     {16, "44 6F 63 6B 20 41"},
                                     {48, "54 6F 76 72 61"},
                                     {68, "15 7A 3C 00"},
                                     {72, "4D 2B 00 00"},
                                     {76, "53 4E 31"},
                                     {96, "31 2E 32 2E 33"},
                                     {108, "08 07 06 05 04 03 02 01"},
                                     {116, "E8 03 00 00 00 00 00 00"},
                                     {124, "FF FF FF FF FF FF FF FF"},
                                     {132, "07 FE"},
                                     {135, "01 23 01 24 00 00 01 64 00"},
                                     {144, "55 54"},
                                     {147, "AB 44 33 22 11"},
                                     {164, "DE AD BE EF"},
                                     {168, "01 02 03 04 01 00 01 00"},
                                     {178, "35 31 38 4B 54"},
                                     {184, "03"},
                                     {188, "0A 00 00 00 00 01 00 00 00 00 01 00"},
                                 }));
}

void TestRecordEncoding::dockRecordSwappedByteOrder()
{
    // Delivered in the other order: every 16-bit word exchanged, and the
    // multi-byte fields that a reader reverses whole stored reversed first.
    const QByteArray record = DockStruct(
        "<dockRecord byteOrder='swapped' code='AB' version='0x01020304' usbVendorId='0x2B4D'"
        " productId='0x0054' writeBlocked='1' maxCapacity='0x0102030405060708'"
        " chipIdLo='0x11223344'/>",
        3);
    // There are two treatments. code and version are only word-swapped: version 0x01020304 would
    // normally be 04 03 02 01 and becomes 03 04 01 02. usbVendorId, maxCapacity, productId and
    // chipIdLo are reversed first and then word-swapped: chipIdLo 0x11223344 is reversed to 11 22
    // 33 44 and swapped to 22 11 44 33. The bytes at 134 and 135 form one word, so the swap moves
    // writeBlocked's 01 to 134.
    QCOMPARE(record, Layout(256, {
                                     {0, "5A EC"},
                                     {4, "42 41"},
                                     {12, "03 04 01 02"},
                                     {72, "00 00 4D 2B"}, // b0 b1 b2 b3 reads as b2 b3 b0 b1
                                     {108, "02 01 04 03 06 05 08 07"},
                                     {134, "01 00"}, // the byte read at 135
                                     {144, "54 00"}, // as delivered
                                     {148, "22 11 44 33"},
                                 }));
}

void TestRecordEncoding::dockRecordHexIsReturnedAsIs()
{
    // With hex, the record is exactly the given bytes. It is three bytes long, not padded out to
    // 256.
    QCOMPARE(DockStruct("<dockRecord hex='5A EC 01'/>", 3), Hex("5AEC01"));
}

void TestRecordEncoding::identifyTextsInAtaWordOrder()
{
    // Selector 2 gives a 512-byte identify block. Each text has its characters swapped in pairs,
    // and an odd last character is paired with a space. The serial fills 20 bytes from 20, the
    // firmware 8 bytes from 46, and the model 40 bytes from 54, with the rest padded with spaces.
    const QByteArray identify =
        DockStruct("<identify model='WDC WD10EZEX' serial='WD-123' firmware='01.01A0'/>", 2);
    QByteArray expected =
        Layout(512, {
                        {20, "44 57 31 2D 33 32"},       // "WD" "-1" "23", first character high
                        {46, "31 30 30 2E 41 31 20 30"}, // "01" ".0" "1A" "0 "
                        {54, "44 57 20 43 44 57 30 31 5A 45 58 45"},
                    });
    for (int i = 26; i < 40; ++i)
        expected[i] = ' ';
    for (int i = 66; i < 94; ++i)
        expected[i] = ' ';
    QCOMPARE(identify, expected);

    // Raw bytes stay where no text is written.
    const QByteArray based = DockStruct("<identify hex='0102' model='X'/>", 2);
    QCOMPARE(based.left(2), Hex("0102"));
    QCOMPARE(based.mid(54, 2), Hex("2058"));
}

void TestRecordEncoding::smartEntries()
{
    // Selector 4 gives 362 bytes. Entries of 12 bytes start at offset 2, in file order. Each has
    // the attribute id in its first byte and the raw value as six little-endian bytes from its
    // fifth byte, so id 194 is C2 and raw 41 is 29.
    const QByteArray smart = DockStruct(
        "<smart><attribute id='194' raw='41'/><attribute id='9' raw='0x060504030201'/></smart>", 4);
    QCOMPARE(smart, Layout(362, {
                                    {2, "C2 00 00 00 00 29 00 00 00 00 00 00"},
                                    {14, "09 00 00 00 00 01 02 03 04 05 06 00"},
                                }));
}

void TestRecordEncoding::writeBlockerItemLists()
{
    // Numeric, UTF-16 (with a character outside the basic plane) and raw
    // payloads; length big-endian at 6; a zero status byte ends the list.
    const QByteArray record =
        UwbSelector("<deviceRecord>"
                    "<item type='1' value='0x2B4D'/>"
                    "<item type='4' text='A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80'/>"
                    "<item type='3' status='0x81' encoding='21' payload='0A0B'/>"
                    "</deviceRecord>"
                    "<driveRecord hex='02 14 05'/>",
                    5);
    // Each item has a status byte (01 when not given), an encoding byte (14 when not given), the
    // type, three zero bytes, a two-byte length, then the payload. The numeric value 0x2B4D is
    // stored as 4D 2B. The text's fourth character needs the surrogate pair 3D D8 00 DE, so four
    // characters take 10 bytes. The third item starts at 28, which is 10 plus 18, and the zero at
    // 38 ends the list.
    QCOMPARE(record, Layout(512, {
                                     {0, "01 14 01 00 00 00 00 02 4D 2B"},
                                     {10, "01 14 04 00 00 00 00 0A 41 00 E9 00 AC 20 3D D8 00 DE"},
                                     {28, "81 15 03 00 00 00 00 02 0A 0B"},
                                 }));
    // The driveRecord is read only through selector 6, so it is absent from the selector 5 record
    // above.
    QCOMPARE(UwbSelector("<driveRecord hex='02 14 05'/>", 6), Layout(512, {{0, "02 14 05"}}));
}

void TestRecordEncoding::hashRecord()
{
    // Selector 7 wraps the digest as a type-1 item with the default status and encoding: 32 hex
    // digits become 16 payload bytes, so the length is 10.
    QCOMPARE(UwbSelector("<hash value='32f6ed224e9ef8cb156740e609a619c7'/>", 7),
             Layout(512, {{0, "01 14 01 00 00 00 00 10 32f6ed224e9ef8cb156740e609a619c7"}}));
    // A digest of the wrong size, given as raw payload.
    QCOMPARE(UwbSelector("<hash payload='0102030405'/>", 7),
             Layout(512, {{0, "01 14 01 00 00 00 00 05 0102030405"}}));
}

void TestRecordEncoding::writeBlockerBufferArguments()
{
    // The buffer is deliberately larger than the record: 600 bytes filled with 0x55, so any write
    // past 512 would show.
    QVERIFY(RigFixture::loadText(
        "<rig><device bsd='disk3' kind='uwb'><deviceRecord hex='01'/></device></rig>",
        state_.path()));
    host::Connection connection = userclient::Open("disk3");
    QVERIFY(connection);
    QByteArray buffer(600, '\x55');
    uint64_t output = 0;
    uint32_t outputCount = 1;

    // Only the low 32 bits of the size count; 512 bytes are written at most.
    uint64_t input[2] = {reinterpret_cast<uintptr_t>(buffer.data()), 0x100000258ull};
    // The size 0x100000258 has low 32 bits 0x258, which is 600. The call caps the copy at 512
    // bytes and reports 512 in its single output.
    QCOMPARE(host::CallScalarMethod(connection, 5, input, 2, &output, &outputCount),
             host::kSuccess);
    QCOMPARE(outputCount, 1u);
    QCOMPARE(output, uint64_t(512));
    // The record holds only 01, yet byte 1 became 00, so the whole 512-byte record is copied with
    // its zero padding.
    QCOMPARE(buffer.left(2), Hex("0100"));
    // Byte 512 still holds the fill value, so nothing was written past the cap.
    QCOMPARE(buffer.at(512), '\x55');

    // Buffers below 256 bytes, missing arguments and a null address fail.
    input[1] = 255;
    QVERIFY(host::CallScalarMethod(connection, 5, input, 2, &output, &outputCount) !=
            host::kSuccess);
    // A single input leaves the size out.
    QVERIFY(host::CallScalarMethod(connection, 5, input, 1, nullptr, nullptr) != host::kSuccess);
    const uint64_t nullInput[2] = {0, 512};
    QVERIFY(host::CallScalarMethod(connection, 5, nullInput, 2, nullptr, nullptr) !=
            host::kSuccess);
    // Dock selectors are not a write-blocker's.
    size_t size = 512;
    // The write-blocker connection refuses the dock's struct selector 3.
    QVERIFY(host::CallStructMethod(connection, 3, buffer.data(), &size) != host::kSuccess);
    // The failed calls do not spoil the connection; closing it still succeeds.
    QCOMPARE(host::CloseUserClient(connection), host::kSuccess);
}

QTEST_GUILESS_MAIN(TestRecordEncoding)

#include "test_record_encoding.moc"
