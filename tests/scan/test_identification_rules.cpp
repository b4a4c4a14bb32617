// The identification rules: text cleaning, the vendor and catalog decision,
// and the product tables the pages use.
#include <QtTest>

#include <climits>
#include <cstring>

#include "device/Device.h"
#include "device/IdentificationRules.h"
#include "device/RecordTexts.h"
#include "tovralib.h"

using namespace IdentificationRules;

// Tests the IdentificationRules checks and RecordTexts::setFieldText. Each `_data` slot builds
// named rows, and QtTest runs the slot of the same name without the suffix once per row. QFETCH
// and QTEST find their values by column name, so a column renamed in one place but not the other
// fails at run time.
class TestIdentificationRules : public QObject {
    Q_OBJECT
private slots:
    void sanitize_data();
    void sanitize();
    void sanitizeFullFieldsWithoutTerminator();
    void fieldTextCutsWholeCharacters();
    void identifyWithoutCatalog_data();
    void identifyWithoutCatalog();
    void identifyThroughCatalog_data();
    void identifyThroughCatalog();
    void productIdConversion_data();
    void productIdConversion();
    void hpaDco_data();
    void hpaDco();
    void lcdHpaDco_data();
    void lcdHpaDco();
    void chipType_data();
    void chipType();
};

// By these rows, the serial keeps letters, digits and hyphens, and loses blanks, underscores and
// '#'. The vendor is trimmed and keeps only letters and inner blanks. The name keeps its blanks
// and most punctuation, but loses '$', ';', '<', '>', backquotes, quotes and bytes that are not
// valid text.
void TestIdentificationRules::sanitize_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QString>("cleanName");
    QTest::addColumn<QString>("cleanSerial");
    QTest::addColumn<QString>("cleanVendor");

    QTest::newRow("plain") << QByteArray("Sample Dock (USB), bay_1/2-x") << QByteArray("SN-0042")
                           << QByteArray("Tovra") << "Sample Dock (USB), bay_1/2-x"
                           << "SN-0042"
                           << "Tovra";
    QTest::newRow("serial and vendor punctuation")
        << QByteArray("Dock") << QByteArray("AB 12_x#") << QByteArray("  Tovra.  ") << "Dock"
        << "AB12x"
        << "Tovra";
    // The registered sign goes, the blank beside it stays; the name is not trimmed.
    QTest::newRow("trademark sign")
        << QByteArray(" Dock\xc2\xae 5 ") << QByteArray("1") << QByteArray("Tovra") << " Dock 5 "
        << "1"
        << "Tovra";
    // Only trimmed before cleaning: the blank that the digit uncovers stays.
    QTest::newRow("vendor digit") << QByteArray("Dock") << QByteArray("1") << QByteArray("Tovra 2")
                                  << "Dock"
                                  << "1"
                                  << "Tovra ";
    QTest::newRow("inner whitespace kept")
        << QByteArray("A\tB\nC") << QByteArray("x y") << QByteArray("Hal vane\t") << "A\tB\nC"
        << "xy"
        << "Hal vane";
    QTest::newRow("nothing allowed")
        << QByteArray("\xff\xfe!!") << QByteArray("__##") << QByteArray("1234") << ""
        << ""
        << "";
    QTest::newRow("shell and markup") << QByteArray("$(rm -rf /);<b>`x`") << QByteArray("a'b\"c")
                                      << QByteArray("<Tovra>") << "(rm -rf /)bx"
                                      << "abc"
                                      << "Tovra";
}

// Every row's texts are shorter than their fields, so strncpy pads each field with zero bytes and
// each field ends terminated before sanitizeDevice reads it.
void TestIdentificationRules::sanitize()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, serial);
    QFETCH(QByteArray, vendor);
    Device d;
    std::strncpy(d.dock.name, name.constData(), sizeof d.dock.name - 1);
    std::strncpy(d.dock.serialNumber, serial.constData(), sizeof d.dock.serialNumber - 1);
    std::strncpy(d.dock.vendor, vendor.constData(), sizeof d.dock.vendor - 1);
    sanitizeDevice(&d);
    QTEST(QString::fromUtf8(d.dock.name), "cleanName");
    QTEST(QString::fromUtf8(d.dock.serialNumber), "cleanSerial");
    QTEST(QString::fromUtf8(d.dock.vendor), "cleanVendor");
}

// Each field is filled to its last byte with no terminator. The expected lengths of 99, 20 and 99
// show sanitizeDevice ends each text within its own field rather than reading on into the next
// one.
void TestIdentificationRules::sanitizeFullFieldsWithoutTerminator()
{
    Device d;
    std::memset(d.dock.name, 'N', sizeof d.dock.name);
    std::memset(d.dock.serialNumber, 'S', sizeof d.dock.serialNumber);
    std::memset(d.dock.vendor, 'V', sizeof d.dock.vendor);
    d.dock.firmwareNumber[0] = 'f'; // the field after the serial stays as it was
    sanitizeDevice(&d);
    QCOMPARE(QByteArray(d.dock.name), QByteArray(99, 'N'));
    QCOMPARE(QByteArray(d.dock.serialNumber), QByteArray(20, 'S'));
    QCOMPARE(QByteArray(d.dock.vendor), QByteArray(99, 'V'));
    QCOMPARE(d.dock.firmwareNumber[0], 'f');
    sanitizeDevice(nullptr); // harmless
}

// Field widths count the terminator. At width 6 there is room for five bytes of text: "abc" and
// the two bytes of é fit, and "z" is dropped. At width 5 only four bytes fit, which would split é,
// so é is dropped whole.
void TestIdentificationRules::fieldTextCutsWholeCharacters()
{
    char field[6];
    std::memset(field, 'x', sizeof field);
    RecordTexts::setFieldText(field, sizeof field,
                              QString::fromUtf8("abc\xc3\xa9z")); // é is two bytes
    QCOMPARE(QByteArray(field), QByteArray("abc\xc3\xa9"));
    RecordTexts::setFieldText(field, 5, QString::fromUtf8("abc\xc3\xa9"));
    QCOMPARE(QByteArray(field), QByteArray("abc"));
    // The byte after the terminator is zero too, so the rest of the given width is zero-filled.
    // The empty-text call below shows the same, clearing all six bytes.
    QCOMPARE(field[4], '\0');
    QCOMPARE(field[5], '\0'); // untouched beyond the width given: still from the first write
    RecordTexts::setFieldText(field, sizeof field, QString());
    QCOMPARE(QByteArray(field, sizeof field), QByteArray(sizeof field, '\0'));
}

// Every row passes product id 100, and the library is never started. Reason 1 is the expected
// result when the vendor id, or the vendor text under the 0x0928 id, is turned away. With 0x0928
// the vendor text must be exactly the brand: a trailing blank or extra words fail.
void TestIdentificationRules::identifyWithoutCatalog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<int>("usbVendorId");
    QTest::addColumn<int>("reason");

    // Empty texts decide nothing: the reason is left as the caller set it.
    QTest::newRow("empty name") << ""
                                << "Tovra" << 0x2B4D << 99;
    QTest::newRow("empty vendor") << "Dock"
                                  << "" << 0x2B4D << 99;
    QTest::newRow("other vendor id") << "Dock"
                                     << "Tovra" << 0x1234 << 1;
    QTest::newRow("bridge, other brand") << "Dock"
                                         << "Acme" << 0x0928 << 1;
    QTest::newRow("bridge, brand and a blank") << "Dock"
                                               << "Tovra " << 0x0928 << 1;
    QTest::newRow("bridge, brand inside") << "Dock"
                                          << "Tovra Inc" << 0x0928 << 1;
    QTest::newRow("no vendor id") << "Dock"
                                  << "Tovra" << -1 << 1;
}

// A lookup without a started library gives reason 2, as identifyThroughCatalog shows. So reason 1
// here, together with the untouched 777, shows the vendor is judged before any catalog lookup.
void TestIdentificationRules::identifyWithoutCatalog()
{
    QFETCH(QString, name);
    QFETCH(QString, vendor);
    QFETCH(int, usbVendorId);
    CatalogRecord record{};
    record.productId = 777;
    int reason = 99;
    QVERIFY(!identifyDevice(&record, &reason, name, vendor, 100, usbVendorId));
    QTEST(reason, "reason");
    QCOMPARE(record.productId, 777); // no lookup was made
}

// Reason 0 means accepted, 2 means not found in the catalog, and 3 means found but not handled. A
// catalogId of -2 equals the value the test puts in the record beforehand, so it means the record
// was left unwritten. A product id of 0 switches to lookup by name.
void TestIdentificationRules::identifyThroughCatalog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("usbVendorId");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("catalogId"); // of the record found, -2 for none

    QTest::newRow("by id, handled") << "Berth Dock 5"
                                    << "Tovra" << 23 << 0x2B4D << 0 << 23;
    QTest::newRow("by id, not handled") << "Tidegate 2"
                                        << "Tovra" << 22 << 0x2B4D << 3 << 22;
    QTest::newRow("id not in catalog") << "Berth Dock 5"
                                       << "Tovra" << 99 << 0x2B4D << 2 << -2;
    QTest::newRow("id not reported") << "Berth Dock 5"
                                     << "Tovra" << -1 << 0x2B4D << 2 << -2;
    QTest::newRow("maker id, any vendor text") << "Berth Dock 5"
                                               << "Acme" << 23 << 0x2B4D << 0 << 23;
    QTest::newRow("bridge, lower-case brand") << "Berth Dock 5"
                                              << "tovra" << 23 << 0x0928 << 0 << 23;
    QTest::newRow("bridge, capital second brand") << "Berth Dock 5"
                                                  << "HALVANE" << 23 << 0x0928 << 0 << 23;
    // Product id 0: looked up by name, less a parenthesised part with a digit.
    QTest::newRow("by name, revision dropped") << "Berth Dock 5 (rev 2) "
                                               << "Tovra" << 0 << 0x2B4D << 0 << 23;
    // "Greedy": everything from the first '(' to the last ')' is dropped once the part holds a
    // digit, leaving "Berth Dock 5". With "(USB)" there is no digit, so nothing is dropped and the
    // name matches nothing.
    QTest::newRow("by name, greedy") << "Berth Dock 5 (1) x (y)"
                                     << "Tovra" << 0 << 0x2B4D << 0 << 23;
    QTest::newRow("by name, no digit kept") << "Berth Dock 5 (USB)"
                                            << "Tovra" << 0 << 0x2B4D << 2 << -2;
    QTest::newRow("by name, not handled") << "Quay 100"
                                          << "Tovra" << 0 << 0x2B4D << 3 << 1;
    QTest::newRow("by name, unknown") << "Mystery Dock"
                                      << "Tovra" << 0 << 0x2B4D << 2 << -2;
}

void TestIdentificationRules::identifyThroughCatalog()
{
    QFETCH(QString, name);
    QFETCH(QString, vendor);
    QFETCH(int, productId);
    QFETCH(int, usbVendorId);
    QFETCH(int, reason);
    QFETCH(int, catalogId);
    // The library is started only around the first call and shut down straight after it, so the
    // second call below runs against a stopped library.
    QCOMPARE(LibInitDefault(), 1);
    CatalogRecord record{};
    record.productId = -2;
    int got = 99;
    const bool accepted = identifyDevice(&record, &got, name, vendor, productId, usbVendorId);
    LibShutdown();
    QCOMPARE(accepted, reason == 0);
    QCOMPARE(got, reason);
    QCOMPARE(record.productId, catalogId);

    // Without a started library no lookup succeeds: reason 2, whatever the device.
    got = 99;
    // Rows with reason 1 are skipped because the vendor is rejected before any lookup, so they
    // would still give 1 and not 2.
    if (reason != 1) {
        QVERIFY(!identifyDevice(&record, &got, name, vendor, productId, usbVendorId));
        QCOMPARE(got, 2);
    }
}

// The reported id's hex digits are read as decimal digits: 0x0100 gives 100. Any digit from A to F
// gives 0, as with 0x001A and with INT_MAX, which is 0x7fffffff. For a negative id the sign is
// kept and its magnitude is converted: -0x12 gives -12, and INT_MIN, -0x80000000, gives -80000000.
void TestIdentificationRules::productIdConversion_data()
{
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("converted");
    QTest::newRow("0x0100") << 0x0100 << 100;
    QTest::newRow("0x0056") << 0x0056 << 56;
    QTest::newRow("0x0042") << 0x0042 << 42;
    QTest::newRow("0x001A") << 0x001A << 0;
    QTest::newRow("0x004B") << 0x004B << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("not reported") << -1 << -1;
    QTest::newRow("-0x12") << -0x12 << -12;
    QTest::newRow("eight digits") << 0x12345678 << 12345678;
    QTest::newRow("largest") << INT_MAX << 0; // 7fffffff
    QTest::newRow("smallest") << INT_MIN << -80000000;
}

void TestIdentificationRules::productIdConversion()
{
    QFETCH(int, reported);
    QTEST(convertProductId(reported), "converted");
}

// The listed ids are supported whatever their name or firmware. Unlisted ids are not supported
// even with a matching name and firmware. For id 24 only the firmware text decides, and letter
// case matters ("f_10_0003" against "F_10_0003"). For id 54, "Forensic" must appear in the name
// with a capital F, anywhere in it.
void TestIdentificationRules::hpaDco_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("supported");

    for (int id : {23, 26, 51, 52, 53, 55, 57})
        QTest::addRow("id %d", id) << id << ""
                                   << "" << true;
    for (int id : {0, -1, 25, 56, 100})
        QTest::addRow("id %d unlisted", id) << id << "Forensic"
                                            << "f.11.0000" << false;
    QTest::newRow("24 no firmware") << 24 << "Dock"
                                    << "" << false;
    QTest::newRow("24 f_10_0003") << 24 << "Dock"
                                  << "f_10_0003" << false;
    QTest::newRow("24 f.10.0000") << 24 << "Dock"
                                  << "f.10.0000" << false;
    QTest::newRow("24 F_10_0003") << 24 << "Dock"
                                  << "F_10_0003" << true;
    QTest::newRow("24 f.10.0004") << 24 << "Dock"
                                  << "f.10.0004" << true;
    QTest::newRow("54 Forensic bay") << 54 << "Forensic bay"
                                     << "" << true;
    QTest::newRow("54 forensic bay") << 54 << "forensic bay"
                                     << "" << false;
    QTest::newRow("54 inside name") << 54 << "UltraForensicDock"
                                    << "" << true;
}

void TestIdentificationRules::hpaDco()
{
    QFETCH(int, productId);
    QFETCH(QString, name);
    QFETCH(QString, firmware);
    QTEST(supportsHpaDco(productId, name, firmware), "supported");
}

// Of the ids supportsHpaDco accepts, only 51, 52 and 55 are expected here, whatever the name. Ids
// 57, 24 and a "Forensic" 54 are turned away.
void TestIdentificationRules::lcdHpaDco_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lcd");
    QTest::newRow("51") << 51 << "" << true;
    QTest::newRow("52 any name") << 52 << "whatever" << true;
    QTest::newRow("55") << 55 << "Dock" << true;
    QTest::newRow("57") << 57 << "Dock" << false;
    QTest::newRow("24") << 24 << "Dock" << false;
    QTest::newRow("54 Forensic") << 54 << "Forensic" << false;
}

void TestIdentificationRules::lcdHpaDco()
{
    QFETCH(int, productId);
    QFETCH(QString, name);
    QTEST(supportsLcdHpaDco(productId, name), "lcd");
}

// By these rows, lower case matches like upper case ("kt" gives the same as "518KT"), and an empty
// or null code gives that same value. A known code with an extra trailing letter, or an unknown
// code, gives -1.
void TestIdentificationRules::chipType_data()
{
    QTest::addColumn<QString>("modelCode");
    QTest::addColumn<int>("chipType");
    QTest::newRow("518KT") << "518KT" << 16;
    QTest::newRow("518mke") << "518mke" << 18;
    QTest::newRow("526KE") << "526KE" << 20;
    QTest::newRow("516") << "516" << 14;
    QTest::newRow("empty") << "" << 16;
    QTest::newRow("null") << QString() << 16;
    QTest::newRow("KE") << "KE" << 18;
    QTest::newRow("16") << "16" << 14;
    QTest::newRow("kt") << "kt" << 16;
    QTest::newRow("suffix") << "518KTX" << -1;
    QTest::newRow("unknown") << "999" << -1;
}

void TestIdentificationRules::chipType()
{
    QFETCH(QString, modelCode);
    QTEST(firmwareProductCode(modelCode), "chipType");
}

// TestIdentificationRules is declared with Q_OBJECT in this .cpp file, so the generated .moc file
// must be included here for its slots to be found. QTEST_GUILESS_MAIN supplies a main function
// that needs no GUI.
QTEST_GUILESS_MAIN(TestIdentificationRules)
#include "test_identification_rules.moc"
