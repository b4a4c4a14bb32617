// What the Product page shows and decides, from records, without widgets.
#include <QtTest>

#include "SampleDevice.h"
#include "common/PageTexts.h"
#include "device/Device.h"
#include "pages/product/ProductPageTexts.h"

using namespace ProductPageTexts;

// Lets DeviceInfo go into a QTest data column and come out through QFETCH, as uniqueId_data and
// banner_data need.
Q_DECLARE_METATYPE(DeviceInfo)

namespace {

// The gray italic markup every text function gives when a value is missing; each such result also
// has rich set.
const QString kUnavailable = QStringLiteral("<font color='gray'><i>Unavailable</i></font>");
// The markup for a serial that is a placeholder rather than a stored value.
const QString kNotStored = QStringLiteral("<font color='gray'><i>Value not stored.</i></font>");

// Takes the sample by value, so each row changes its own copy and the shared sample stays as it
// was.
DeviceInfo withSerial(DeviceInfo d, const char *serial)
{
    sample::setText(d.dock.serialNumber, serial);
    return d;
}

} // namespace

// Checks the pure text and decision functions of ProductPageTexts against fixed records; QTest
// pairs each *_data slot with the slot of the same name and runs it once per row.
class TestProductPageTexts : public QObject {
    Q_OBJECT
private slots:
    void uniqueId_data();
    void uniqueId();
    void ids_data();
    void ids();
    void connection_data();
    void connection();
    void firmwareVersion();
    void banner_data();
    void banner();
    void readWriteStatus_data();
    void readWriteStatus();
    void testRowAndWarning_data();
    void testRowAndWarning();
    void hashProgress_data();
    void hashProgress();
};

void TestProductPageTexts::uniqueId_data()
{
    QTest::addColumn<DeviceInfo>("device");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rich");

    const DeviceInfo dock = sample::dockWithDrive();
    const DeviceInfo uwb = sample::usbWriteBlocker();
    QTest::newRow("serial") << dock << "A1B2C3D4" << false;
    QTest::newRow("empty") << withSerial(dock, "") << kUnavailable << true;
    // A write-blocker's placeholder serial is matched exactly: the same string on a dock, or in
    // lower case, is shown as an ordinary serial.
    QTest::newRow("write-blocker placeholder A")
        << withSerial(uwb, "00000000001A") << kNotStored << true;
    QTest::newRow("write-blocker placeholder B")
        << withSerial(uwb, "00000000001B") << kNotStored << true;
    QTest::newRow("dock with the write-blocker's placeholder")
        << withSerial(dock, "00000000001B") << "00000000001B" << false;
    QTest::newRow("write-blocker placeholder in lower case")
        << withSerial(uwb, "00000000001b") << "00000000001b" << false;
    // The 16-character placeholder counts on both kinds of device, but only in upper case.
    QTest::newRow("any device's placeholder on a dock")
        << withSerial(dock, "ABCDEF0123456789") << kNotStored << true;
    QTest::newRow("any device's placeholder on a write-blocker")
        << withSerial(uwb, "ABCDEF0123456789") << kNotStored << true;
    QTest::newRow("any device's placeholder in lower case")
        << withSerial(dock, "abcdef0123456789") << "abcdef0123456789" << false;
    // A device's text is never taken for markup.
    QTest::newRow("markup") << withSerial(dock, "<b>X</b>") << "<b>X</b>" << false;
}

void TestProductPageTexts::uniqueId()
{
    QFETCH(DeviceInfo, device);
    const PageTexts::LabelText shown = uniqueIdText(device);
    QTEST(shown.text, "text");
    QTEST(shown.rich, "rich");
}

void TestProductPageTexts::ids_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // The product id is printed in decimal, zero-padded to four digits and cut to its last four: 5
    // gives "0005", and 12345 gives "2345".
    QTest::newRow("product 5") << "usbPid" << 5 << "0005";
    QTest::newRow("product 100 (device id 0x0100)") << "usbPid" << 100 << "0100";
    QTest::newRow("product 12345 keeps its last four") << "usbPid" << 12345 << "2345";
    QTest::newRow("product unknown") << "usbPid" << -1 << kUnavailable;
    // Vendor ids are printed in hex, zero-padded to four digits and cut to the last four: 0x12B4D
    // gives "2B4D".
    QTest::newRow("vendor 0x2B4D") << "usbVid" << 0x2B4D << "2B4D";
    QTest::newRow("vendor 0xB") << "usbVid" << 0xB << "000B";
    QTest::newRow("vendor with more than four digits") << "usbVid" << 0x12B4D << "2B4D";
    QTest::newRow("vendor unknown") << "usbVid" << -1 << kUnavailable;
    // FireWire vendor ids use six hex digits, and chip ids use eight.
    QTest::newRow("FireWire vendor") << "fwVid" << 0x3C7A15 << "3C7A15";
    QTest::newRow("FireWire vendor, short") << "fwVid" << 0xA15 << "000A15";
    QTest::newRow("FireWire vendor unknown") << "fwVid" << -1 << kUnavailable;
    QTest::newRow("chip") << "fwChipId" << 0x00C0FFEE << "00C0FFEE";
    // The high bit is part of the id, not a sign.
    QTest::newRow("chip with its high bit set") << "fwChipId" << int(0x8BADF00D) << "8BADF00D";
    QTest::newRow("chip unknown") << "fwChipId" << -1 << kUnavailable;
}

void TestProductPageTexts::ids()
{
    QFETCH(QString, which);
    QFETCH(int, value);
    QFETCH(QString, text);
    // Any value of which other than the first three selects the chip-id function.
    const PageTexts::LabelText shown = which == "usbPid"   ? usbProductIdText(value)
                                       : which == "usbVid" ? usbVendorIdText(value)
                                       : which == "fwVid"  ? fireWireVendorIdText(value)
                                                           : fireWireChipIdText(value);
    QCOMPARE(shown.text, text);
    // The result is rich only when it is the unavailable markup, so plain ids are never taken for
    // markup.
    QCOMPARE(shown.rich, text == kUnavailable);
}

void TestProductPageTexts::connection_data()
{
    QTest::addColumn<int>("interconnect");
    QTest::addColumn<QString>("text");
    // Only interconnect codes 4, 7 and 11 have a name; 0, -1 and other codes read "Unknown".
    QTest::newRow("FireWire") << 4 << "FireWire";
    QTest::newRow("USB") << 7 << "USB";
    QTest::newRow("SATA") << 11 << "SATA/eSATA";
    QTest::newRow("other") << 0 << "Unknown";
    QTest::newRow("unreported") << -1 << "Unknown";
}

void TestProductPageTexts::connection()
{
    QFETCH(int, interconnect);
    QTEST(connectionText(interconnect), "text");
}

void TestProductPageTexts::firmwareVersion()
{
    DeviceInfo d = sample::dockWithDrive();
    QCOMPARE(firmwareText(d).text, QStringLiteral("2.10"));
    QVERIFY(!firmwareText(d).rich);
    // An empty firmware number switches the result from plain text to the rich unavailable markup.
    sample::setText(d.dock.firmwareNumber, "");
    QCOMPARE(firmwareText(d).text, kUnavailable);
    QVERIFY(firmwareText(d).rich);
}

void TestProductPageTexts::banner_data()
{
    QTest::addColumn<DeviceInfo>("device");
    QTest::addColumn<bool>("banner");

    DeviceInfo v0 = sample::olderDock();
    v0.dock.version = 0;
    DeviceInfo unreported = sample::olderDock();
    unreported.dock.version = -1;
    DeviceInfo v2 = sample::olderDock();
    v2.dock.version = 2;
    DeviceInfo noDrive = sample::olderDock();
    noDrive.drive.present = false;
    DeviceInfo uwb = sample::usbWriteBlocker();
    uwb.dock.version = -1;

    // The banner shows only for a dock with a drive whose version is below 2 or unreported (-1). A
    // missing drive or a write-blocker hides it even at version -1.
    QTest::newRow("version 0") << v0 << true;
    QTest::newRow("version 1") << sample::olderDock() << true;
    QTest::newRow("version unreported") << unreported << true;
    QTest::newRow("version 2") << v2 << false;
    QTest::newRow("version 4") << sample::dockWithDrive() << false;
    QTest::newRow("older dock without a drive") << noDrive << false;
    QTest::newRow("USB write-blocker") << uwb << false;
}

void TestProductPageTexts::banner()
{
    QFETCH(DeviceInfo, device);
    QTEST(showsOlderDockBanner(device), "banner");
}

void TestProductPageTexts::readWriteStatus_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // Mode 0 is read/write in crimson and mode 1 is write-blocked in seagreen; any other mode, -1
    // included, is unavailable.
    QTest::newRow("read/write") << 0 << "<font color='crimson'><b>Read/write mode</b></font>";
    QTest::newRow("write-blocked") << 1 << "<font color='seagreen'><b>Write-blocked</b></font>";
    QTest::newRow("unreported") << -1 << kUnavailable;
    QTest::newRow("other") << 2 << kUnavailable;
}

void TestProductPageTexts::readWriteStatus()
{
    QFETCH(int, mode);
    QTEST(readWriteStatusHtml(mode), "text");
}

void TestProductPageTexts::testRowAndWarning_data()
{
    QTest::addColumn<bool>("uwb");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("warning");

    const QString blocked =
        "Test complete. Device is <font color='seagreen'><b>write-blocked</b></font>.";
    const QString readWrite =
        "Test complete. Device is <font color='crimson'><b>read/write</b></font>.";
    const QString notTested = "<font color='gray'>Not tested.</font>";
    const QString failed = "<font color='gray'>Test failed. Try again.</font>";
    const QString switchMode = "<font color='gray'>Switch to write-blocked mode to test.</font>";

    // The result codes are 0 for not tested, 1 for writes getting through, 2 for write-blocked and
    // -1 for failed.
    QTest::newRow("dock not tested") << false << 1 << 0 << notTested << true << false;
    QTest::newRow("dock write-blocked") << false << 1 << 2 << blocked << true << false;
    QTest::newRow("dock failed") << false << 1 << -1 << failed << true << false;
    // The warning needs both result 1 and mode 1, a device that reported write-blocked. Mode 0 or
    // -1 with the same result gives no warning.
    QTest::newRow("dock in read/write mode that could write")
        << false << 0 << 1 << readWrite << true << false;
    QTest::newRow("dock reporting write-blocked that could write")
        << false << 1 << 1 << readWrite << true << true;
    QTest::newRow("dock of unknown mode") << false << -1 << 1 << readWrite << true << false;
    // A write-blocker in read/write mode is asked to switch modes, and its button is off whatever
    // the result. In the other modes its button stays on.
    QTest::newRow("write-blocker in read/write mode")
        << true << 0 << 1 << switchMode << false << false;
    QTest::newRow("write-blocker in write-blocked mode")
        << true << 1 << 0 << notTested << true << false;
    QTest::newRow("write-blocker reporting write-blocked that could write")
        << true << 1 << 1 << readWrite << true << true;
    QTest::newRow("write-blocker of unknown mode") << true << -1 << 0 << notTested << true << false;
}

void TestProductPageTexts::testRowAndWarning()
{
    QFETCH(bool, uwb);
    QFETCH(int, mode);
    QFETCH(int, result);
    // The record carries the row's test result, and the mode is then set over the sample's own.
    Device d = sample::device(uwb ? sample::usbWriteBlocker() : sample::dockWithDrive(), result);
    d.dock.mode = mode;
    const TestRow row = testRow(d);
    QTEST(row.result, "text");
    QTEST(row.buttonEnabled, "enabled");
    QTEST(showsWriteBlockWarning(d), "warning");
}

void TestProductPageTexts::hashProgress_data()
{
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<int>("value");
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("first tick after the start") << 100 << 0;
    QTest::newRow("one percent") << 420 << 1;
    // The value is elapsed time over 42 s, as a whole percent and truncated: 21000 ms gives 50,
    // 41900 gives 99, and 100 ms gives 0.
    QTest::newRow("half") << 21000 << 50;
    QTest::newRow("just short") << 41900 << 99;
    QTest::newRow("42 s") << 42000 << 100;
    // 50000 ms gives 119, because the function does not clamp; capping at the bar's maximum is
    // left to the caller.
    QTest::newRow("50 s: not clamped") << 50000 << 119;
}

void TestProductPageTexts::hashProgress()
{
    QFETCH(int, elapsedMs);
    QTEST(hashProgressValue(elapsedMs), "value");
}

// Runs without an application object, so the functions under test need no widgets or event loop.
QTEST_APPLESS_MAIN(TestProductPageTexts)
#include "test_product_page_texts.moc"
