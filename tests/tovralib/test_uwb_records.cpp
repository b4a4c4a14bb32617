// The USB write-blocker's item lists, written here byte by byte: status,
// encoding, type, three unused bytes, big-endian length, payload.
#include <QtTest>

#include "CaptureOutput.h"
#include "UwbRecords.h"
#include "hvUwbDeviceInterface.h"

#include <vector>

namespace {
// Builds item lists by hand and checks how ParseUwbRecords and ParseUwbHashRecord read them.
// ItemList starts from a zeroed buffer of kUwbRecordSize bytes, so the untouched tail reads as
// status 0, which ends the list. Each item is an 8-byte header (status, encoding, type, three 0xEE
// filler bytes, big-endian length) followed by its payload. Writes past the buffer end are dropped
// while the cursor still advances, and at() moves the cursor, so tests can place items that
// straddle the end. number() sends a two-byte little-endian value with status 1, and text() widens
// ASCII to UTF-16LE by default.
class ItemList {
public:
    ItemList() : mBytes(kUwbRecordSize, 0) {}

    ItemList &item(uint8_t status, uint8_t encoding, uint8_t type, std::vector<uint8_t> payload,
                   int declaredLength = -1)
    {
        // A declared length that differs from the payload size lets a test claim more bytes than
        // it wrote, as the overflow cases need.
        const size_t length = declaredLength < 0 ? payload.size() : size_t(declaredLength);
        // The length is written high byte first, so 20 becomes 00 14 and 0xFFFF becomes FF FF.
        put({status, encoding, type, 0xEE, 0xEE, 0xEE, uint8_t(length >> 8), uint8_t(length)});
        put(payload);
        return *this;
    }
    ItemList &number(uint8_t type, uint8_t lo, uint8_t hi) { return item(1, 0, type, {lo, hi}); }
    ItemList &text(uint8_t type, const char *ascii, uint8_t encoding = kUwbEncodingUtf16Le)
    {
        std::vector<uint8_t> payload;
        for (const char *p = ascii; *p; ++p) {
            payload.push_back(uint8_t(*p));
            payload.push_back(0);
        }
        return item(1, encoding, type, payload);
    }
    ItemList &at(size_t offset)
    {
        mAt = offset;
        return *this;
    }
    uint8_t *data() { return mBytes.data(); }

private:
    void put(const std::vector<uint8_t> &bytes)
    {
        for (uint8_t b : bytes) {
            if (mAt < mBytes.size()) mBytes[mAt] = b;
            ++mAt;
        }
    }
    std::vector<uint8_t> mBytes;
    size_t mAt = 0;
};
} // namespace

class TestUwbRecords : public QObject {
    Q_OBJECT
private slots:
    void emptyList();
    void deviceRecord();
    void hostOrderTextIsNotTakenHere();
    void errorStatusFails();
    void unknownItemsAreSkipped();
    void itemsRunningPastTheBufferEndTheWalk_data();
    void itemsRunningPastTheBufferEndTheWalk();
    void fullBufferWithoutEnd();
    void hashRecord_data();
    void hashRecord();
    void narrowing();
    void smallBufferIsRefused();
};

void TestUwbRecords::emptyList()
{
    ItemList list;
    UwbInfoRecord r;
    QVERIFY(ParseUwbRecords(list.data(), r));
    // An all-zero buffer ends the list at once. The parse still succeeds, and every field stays at
    // its default.
    QCOMPARE(r.value1 + r.value2 + r.value6 + r.value7, 0u);
    QVERIFY(r.text3.empty() && r.text4.empty() && r.text5.empty());
}

void TestUwbRecords::deviceRecord()
{
    ItemList list;
    list.number(1, 0x4D, 0x2B)
        .number(2, 0x56, 0x00)
        .text(3, "Tovra")
        .text(4, "  USB Clampwell ")
        .text(5, "UCW-000123")
        .number(6, 0x07, 0x02)
        .number(7, 0x00, 0x00);
    UwbInfoRecord r;
    QVERIFY(ParseUwbRecords(list.data(), r));
    // Number payloads are read little-endian, so bytes 4D 2B give 0x2B4D.
    QCOMPARE(r.value1, 0x2B4Du);
    QCOMPARE(r.value2, 0x0056u);
    QCOMPARE(r.value6, 0x0207u);
    QCOMPARE(r.value7, 0u);
    QCOMPARE(QString::fromStdWString(r.text3), QString("Tovra"));
    // Text is kept exactly as sent, leading and trailing spaces included.
    QCOMPARE(QString::fromStdWString(r.text4), QString("  USB Clampwell "));
    QCOMPARE(QString::fromStdWString(r.text5), QString("UCW-000123"));
}

void TestUwbRecords::hostOrderTextIsNotTakenHere()
{
    // On a little-endian host the host-order bytes equal the UTF-16LE bytes, so ignoring this item
    // shows the choice rests on the encoding code alone. text4 keeps "Old", and code 33 leaves
    // text5 empty.
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) QSKIP("little-endian hosts only");
    ItemList list;
    list.text(4, "New", kUwbEncodingUtf16Host).text(5, "Odd", 33);
    UwbInfoRecord r;
    r.text4 = L"Old";
    QVERIFY(ParseUwbRecords(list.data(), r));
    QCOMPARE(QString::fromStdWString(r.text4), QString("Old"));
    QVERIFY(r.text5.empty());
}

void TestUwbRecords::errorStatusFails()
{
    for (uint8_t status : {uint8_t(0x80), uint8_t(0x81), uint8_t(0xFF)}) {
        ItemList list;
        // After a valid first item, each of these statuses makes the whole parse return false.
        list.number(1, 1, 0).item(status, 0, 2, {5, 0});
        UwbInfoRecord r;
        QVERIFY(!ParseUwbRecords(list.data(), r));
    }
}

void TestUwbRecords::unknownItemsAreSkipped()
{
    ItemList list;
    // Types 0, 9 and 8 are skipped together with their payloads, and the walk still reaches type
    // 2.
    list.item(1, 0, 0, {1, 2, 3}).item(1, 0, 9, {4}).item(1, 0, 8, {}).number(2, 0x34, 0x12);
    UwbInfoRecord r;
    QVERIFY(ParseUwbRecords(list.data(), r));
    QCOMPARE(r.value2, 0x1234u);

    // A numeric item shorter than two bytes gives what it carries.
    ItemList shortNumber;
    // A one-byte payload gives 9, and an empty payload gives 0, overwriting the 5 set before.
    shortNumber.item(1, 0, 6, {0x09}).item(1, 0, 7, {});
    UwbInfoRecord s;
    s.value7 = 5;
    QVERIFY(ParseUwbRecords(shortNumber.data(), s));
    QCOMPARE(s.value6, 9u);
    QCOMPARE(s.value7, 0u);
}

void TestUwbRecords::itemsRunningPastTheBufferEndTheWalk_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("declaredLength");
    // Each case places the type-2 item so that its header or declared payload runs past the buffer
    // end. At offset 10, the huge length alone does this.
    QTest::newRow("payload past the end") << 500 << 20;
    QTest::newRow("huge length") << 10 << 0xFFFF;
    QTest::newRow("header past the end") << 508 << 2;
    QTest::newRow("last byte") << 511 << 2;
}

void TestUwbRecords::itemsRunningPastTheBufferEndTheWalk()
{
    QFETCH(int, offset);
    QFETCH(int, declaredLength);
    ItemList list;
    list.number(1, 0x4D, 0x2B);
    // Fill the gap after the first item (10 bytes) with one skipped item.
    if (offset > 10) list.item(1, 0, 9, std::vector<uint8_t>(size_t(offset - 18), 0xAA));
    list.at(size_t(offset)).item(1, 0, 2, {0x56, 0x00}, declaredLength);
    UwbInfoRecord r;
    // Running past the end stops the walk without failing the parse, so value1 from before
    // survives and value2 stays 0.
    QVERIFY(ParseUwbRecords(list.data(), r));
    QCOMPARE(r.value1, 0x2B4Du);
    QCOMPARE(r.value2, 0u);
}

void TestUwbRecords::fullBufferWithoutEnd()
{
    ItemList list;
    // The filler item takes kUwbRecordSize - 10 bytes and the number item takes the last 10, so no
    // zero status ends the list, yet the last item is still read.
    list.item(1, 0, 9, std::vector<uint8_t>(kUwbRecordSize - 18, 1)).number(2, 3, 0);
    UwbInfoRecord r;
    QVERIFY(ParseUwbRecords(list.data(), r));
    QCOMPARE(r.value2, 3u);
}

void TestUwbRecords::hashRecord_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("valid");
    // Only status 1 with exactly 16 payload bytes is accepted. Status 0 counts as end of list, and
    // 0x82 counts as an error.
    QTest::newRow("16 bytes") << 1 << 16 << true;
    QTest::newRow("20 bytes") << 1 << 20 << false;
    QTest::newRow("15 bytes") << 1 << 15 << false;
    QTest::newRow("end of list") << 0 << 16 << false;
    QTest::newRow("error") << 0x82 << 16 << false;
}

void TestUwbRecords::hashRecord()
{
    QFETCH(int, status);
    QFETCH(int, length);
    QFETCH(bool, valid);
    std::vector<uint8_t> payload;
    for (int i = 0; i < length; ++i)
        payload.push_back(uint8_t(0xF0 + i));
    ItemList list;
    list.item(uint8_t(status), 0, 42, payload); // the type is not looked at
    uint8_t hash[kUwbHashSize] = {};
    QCOMPARE(ParseUwbHashRecord(list.data(), hash), valid);
    if (valid) QCOMPARE(int(hash[15]), 0xFF);
}

void TestUwbRecords::narrowing()
{
    // Each wide character keeps only its low byte, so U+0142 becomes 0x42, 'B'.
    QCOMPARE(NarrowUwbText(L"A\u0142z"), std::string("A\x42z"));
    QCOMPARE(NarrowUwbText(std::wstring()), std::string());
}

void TestUwbRecords::smallBufferIsRefused()
{
    hvUwbDeviceInterface device; // never opened: a refused read makes no call
    uint8_t buffer[kUwbRecordSize] = {};
    CaptureOutput out(stdout);
    // Each read refuses a buffer under 256 bytes and prints an assert message with file and line.
    // The pattern checks that the output begins with the first such message.
    QVERIFY(!device.ReadDeviceRecord(buffer, 255));
    QVERIFY(!device.ReadDriveRecord(buffer, 0));
    QVERIFY(!device.ReadHashRecord(buffer, 100));
    const QByteArray printed = out.finish();
    const QRegularExpression line("\\[UWB\\] ERROR: ASSERT FAILED: bufferSize >= 256\\n"
                                  "FILE: \\S*hvUwbDeviceInterface\\.cpp\\nLINE: \\d+\\n");
    QCOMPARE(printed.count("[UWB] ERROR: ASSERT FAILED"), 3);
    QVERIFY2(line.match(QString::fromLatin1(printed)).capturedStart() == 0, printed.constData());
}

QTEST_GUILESS_MAIN(TestUwbRecords)
#include "test_uwb_records.moc"
