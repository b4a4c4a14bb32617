// The device report, compared with whole expected texts for the devices that
// matter and with single lines for the field rules.
#include <QtTest>

#include <cstring>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "FreshHome.h"
#include "SampleDeviceInfo.h"
#include "common/Maker.h"
#include "common/Version.h"
#include "records/DeviceReport.h"

namespace {

// Written as U in the data rows below, the all-ones 64-bit value marks a capacity the device did
// not report; the capacity rows show it giving "Unavailable" or "Refer to LED on device".
const quint64 U = UINT64_MAX;

using sample::setText;

// In text form a star rule opens each section and the footer, with the section title between it
// and a dot rule.
const char *const StarRule =
    "*********************************************************************\n";
const char *const DotRule =
    ".....................................................................\n";

// Builds the report body the way a saved report holds it: the drive section, then the product
// section; text selects the plain format and false the HTML one.
QString body(bool text, const DeviceInfo &d)
{
    return DeviceReport::driveSection(text, &d) + DeviceReport::productSection(text, &d);
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows that its partner
// reads with QFETCH, one run per row.
class TestDeviceReport : public QObject {
    Q_OBJECT
private slots:
    void dockAsText();
    void dockAsHtml();
    void usbWriteBlockerAsText();
    void missingParts_data();
    void missingParts();
    void capacityBlock_data();
    void capacityBlock();
    void unknownSectorSize_data();
    void unknownSectorSize();
    void percentages_data();
    void percentages();
    void driveStatus_data();
    void driveStatus();
    void productFields_data();
    void productFields();
    void htmlEscapesDeviceTexts();
    void fieldsAreFilledOnce();
    void saveWritesWholeFile();
    void saveReportsFailure_data();
    void saveReportsFailure();
};

void TestDeviceReport::dockAsText()
{
    // With every field of the dock sample filled, the unused capacity is derived as 1000 - 500 -
    // 100 - 50 = 350 sectors, and its bytes as 350 × 512 = 179200.
    const QString expected = QString(StarRule) + "\nHard Drive Information\n" + DotRule +
                             "Drive Details\n"
                             "   Manufacturer      = ACME\n"
                             "   Model Number      = ACME HD500\n"
                             "   Serial Number     = Z1X2C3\n"
                             "   Firmware Revision = FW01\n"
                             "   Mounted Volume(s) = Evidence, Data\n"
                             "\n"
                             "Capacity Information (1 sector = 512 bytes)\n"
                             "   Max Capacity      = 1000 sectors (512000 bytes)\n"
                             "   Visible Capacity  = 500 sectors (256000 bytes)\n"
                             "   HPA Size          = 100 sectors (51200 bytes)\n"
                             "   DCO Size          = 50 sectors (25600 bytes)\n"
                             "   Unused Capacity   = 350 ( 179200 bytes)\n"
                             "\n"
                             "Drive Status\n"
                             "   Temperature  = 38 C\n"
                             "   Health       = Healthy\n"
                             "   Starts/Stops = 12\n"
                             "   Power Cycles = 34\n"
                             "   Bad Sectors  = 0\n"
                             "\n" +
                             StarRule + "\nTovra Product Information\n" + DotRule +
                             "Device Details\n"
                             "   Product Name         = Forensic DuoBerth\n"
                             "   Manufacturer         = Tovra\n"
                             "   Unique ID/Serial No. = A1B2C3D4\n"
                             "   Firmware Version     = 2.10\n"
                             "   Read/Write Status    = Write-blocked\n"
                             "   HPA/DCO Behavior     = Temporarily bypass HPA\n"
                             "\n"
                             "USB IDs\n"
                             "   Product ID = 0055\n"
                             "   Vendor ID  = 2B4D\n"
                             "\n"
                             "FireWire IDs\n"
                             "   Vendor ID = 3C7A15\n"
                             "   Chip ID   = 0012ABCD\n"
                             "\n";
    QCOMPARE(body(true, sample::dockWithDrive()), expected);
}

void TestDeviceReport::dockAsHtml()
{
    // The HTML body has no rules; each block is a paragraph with a bold title and a table, and
    // capacity gains a percent column against max capacity: 500/1000 gives 50%, 100 gives 10%, 50
    // gives 5%, 350 gives 35%, and max itself shows "---".
    const QString expected =
        "<h3>Hard Drive Information</h3>"
        "<p><b>Drive Details</b><table><tr><td>Manufacturer</td><td>ACME</td></tr><tr><td>Model "
        "Number</td><td>ACME HD500</td></tr><tr><td>Serial Number</td><td>Z1X2C3</td></tr><tr><td>"
        "Firmware Revision</td><td>FW01</td></tr><tr><td>Mouted Volume(s)</td><td>Evidence, "
        "Data</td></tr></table></p>\n"
        "<p><b>Capacity Information</b> <i>(1 sector = 512 bytes)</i><table><tr><td></td><td>"
        "Sectors</td><td>Bytes</td><td>% of Max Capacity</td></tr><tr><td>Max Capacity</td><td>"
        "1000</td><td>512000</td><td>---</td></tr><tr><td>Visible Capacity</td><td>500</td><td>"
        "256000</td><td>50%</td></tr><tr><td>HPA Size</td><td>100</td><td>51200</td><td>10%</td>"
        "</tr><tr><td>DCO Size</td><td>50</td><td>25600</td><td>5%</td></tr><tr><td>Unused "
        "Capacity</td><td>350</td><td>179200</td><td>35%</td></tr></table></p>\n"
        "<p><b>Drive Status</b><table><tr><td>Temperature</td><td>38 C</td></tr><tr><td>Health"
        "</td><td>Healthy</td></tr><tr><td>Starts/Stops</td><td>12</td></tr><tr><td>Power Cycles"
        "</td><td>34</td></tr><tr><td>Bad Sectors</td><td>0</td></tr></table></p>\n"
        "<h3>Tovra Product Information</h3>"
        "<p><b>Device Details</b><table><tr><td>Product Name</td><td>Forensic DuoBerth</td></tr>"
        "<tr><td>Manufacturer</td><td>Tovra</td></tr><tr><td>Unique ID/Serial No.</td><td>A1B2C3D4"
        "</td></tr><tr><td>Fimrware Version</td><td>2.10</td></tr><tr><td>Read/Write Status</td>"
        "<td>Write-blocked</td></tr><tr><td>HPA/DCO Behavior</td><td>Temporarily bypass HPA</td>"
        "</tr></table></p>\n"
        "<p><b>USB IDs</b><table><tr><td>Product ID</td><td>0055</td></tr><tr><td>Vendor ID</td>"
        "<td>2B4D</td></tr></table></p>\n"
        "<p><b>FireWire IDs</b><table><td>Vendor ID</td><td>3C7A15</td></tr><tr><td>Chip ID</td>"
        "<td>0012ABCD</td></tr></table></p>\n";
    QCOMPARE(body(false, sample::dockWithDrive()), expected);
    // The HTML footer shows the version, the company name and the web site, the site as both link
    // target and link text, and it closes the html element.
    QCOMPARE(DeviceReport::footer(false),
             QString("<p>Lumaris - %1<br>%2<br><a href=\"%3\">%3</a></p></html>")
                 .arg(kAppVersion, Maker::kCompanyName, Maker::kWebSite));
}

void TestDeviceReport::usbWriteBlockerAsText()
{
    // This sample yields no HPA, DCO or unused lines and no Drive Status block, so the capacity
    // lines are followed by two blank lines; the product block lists a firmware hash marked
    // "(Verified)" and has no HPA/DCO line and no FireWire block.
    const QString expected =
        QString(StarRule) + "\nHard Drive Information\n" + DotRule +
        "Drive Details\n"
        "   Manufacturer      = ACME\n"
        "   Model Number      = ACME SSD\n"
        "   Serial Number     = S9\n"
        "   Firmware Revision = 1.0\n"
        "   Mounted Volume(s) = USB Disk\n"
        "\n"
        "Capacity Information (1 sector = 512 bytes)\n"
        "   Max Capacity      = 4000 sectors (2048000 bytes)\n"
        "   Visible Capacity  = 2000 sectors (1024000 bytes)\n"
        "\n"
        "\n" +
        StarRule + "\nTovra Product Information\n" + DotRule +
        "Device Details\n"
        "   Product Name         = Clampwell\n"
        "   Manufacturer         = Tovra\n"
        "   Unique ID/Serial No. = Value not stored.\n"
        "   Firmware Version     = 1.05\n"
        "   Firmware Hash        = 32f6ed224e9ef8cb156740e609a619c7 (Verified)\n"
        "   Read/Write Status    = Write-blocked\n"
        "\n"
        "USB IDs\n"
        "   Product ID = 1234\n"
        "   Vendor ID  = 2B4D\n"
        "\n";
    QCOMPARE(body(true, sample::usbWriteBlocker()), expected);
    // The text footer ends with a star rule trimmed of its newline, so a saved text report has no
    // trailing line break.
    QCOMPARE(DeviceReport::footer(true), QString(StarRule) + "Lumaris - " + kAppVersion + "\n" +
                                             DotRule + Maker::kCompanyName + "\n" +
                                             Maker::kWebSite + "\n" + QString(StarRule).trimmed());
}

// Each row pairs a format with whether a drive is present; the dock part is always cleared, so
// every expected text ends with the no-product message.
void TestDeviceReport::missingParts_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("withDrive");
    QTest::addColumn<QString>("expected");
    const QString noDrive = QString(StarRule) + "\nHard Drive Information\n" + DotRule +
                            "No hard drive could be detected.\n";
    const QString noProduct = QString(StarRule) + "\nTovra Product Information\n" + DotRule +
                              "No Tovra product could be detected.\n";
    QTest::newRow("text, neither") << true << false << noDrive + noProduct;
    QTest::newRow("html, neither")
        << false << false
        << "<h3>Hard Drive Information</h3>No hard drive could be detected.\n"
           "<h3>Tovra Product Information</h3>No Tovra product could be detected.\n";
    QTest::newRow("text, drive only") << true << true << noProduct;
    QTest::newRow("html, drive only")
        << false << true
        << "<h3>Tovra Product Information</h3>No Tovra product could be detected.\n";
}

void TestDeviceReport::missingParts()
{
    QFETCH(bool, text);
    QFETCH(bool, withDrive);
    QFETCH(QString, expected);
    // A default DeviceInfo serves as the record without a drive, and resetting dock to DockInfo()
    // removes the product even from the sample.
    DeviceInfo d = withDrive ? sample::dockWithDrive() : DeviceInfo();
    d.dock = DockInfo();
    const QString report = body(text, d);
    // Only the ending is compared, because with a drive the body starts with the full drive
    // section; the model check then confirms that this section is present.
    QVERIFY2(report.endsWith(expected), qPrintable(report));
    if (withDrive) QVERIFY(report.contains("ACME HD500"));
    // A null record reads as one with nothing present.
    if (!withDrive)
        QCOMPARE(DeviceReport::driveSection(text, nullptr) +
                     DeviceReport::productSection(text, nullptr),
                 expected);
}

// Each row sets the four capacity fields and the sector size on the dock sample; everything else
// stays as in the sample.
void TestDeviceReport::capacityBlock_data()
{
    QTest::addColumn<quint64>("max");
    QTest::addColumn<quint64>("visible");
    QTest::addColumn<quint64>("hpa");
    QTest::addColumn<quint64>("dco");
    QTest::addColumn<uint>("sectorSize");
    QTest::addColumn<QString>("lines"); // after the heading

    // With the HPA size unknown, both HPA and DCO read "Refer to LED on device" and no unused line
    // is written, although max, visible and DCO are known.
    QTest::newRow("HPA unknown") << 1000ull << 500ull << U << 0ull << 512u
                                 << "   Max Capacity      = 1000 sectors (512000 bytes)\n"
                                    "   Visible Capacity  = 500 sectors (256000 bytes)\n"
                                    "   HPA               = Refer to LED on device\n"
                                    "   DCO               = Refer to LED on device\n";
    // An unknown DCO gives the same two lines; here max equals visible, so the unused count would
    // be 0 in any case.
    QTest::newRow("DCO unknown, unused 0") << 1000ull << 1000ull << 0ull << U << 512u
                                           << "   Max Capacity      = 1000 sectors (512000 bytes)\n"
                                              "   Visible Capacity  = 1000 sectors (512000 bytes)\n"
                                              "   HPA               = Refer to LED on device\n"
                                              "   DCO               = Refer to LED on device\n";
    // 1000 - 900 - 100 - 0 = 0 unused sectors, so the unused line is left out instead of showing
    // 0.
    QTest::newRow("unused 0") << 1000ull << 900ull << 100ull << 0ull << 512u
                              << "   Max Capacity      = 1000 sectors (512000 bytes)\n"
                                 "   Visible Capacity  = 900 sectors (460800 bytes)\n"
                                 "   HPA Size          = 100 sectors (51200 bytes)\n"
                                 "   DCO Size          = 0 sectors (0 bytes)\n";
    // 2 - 1 - 0 - 0 = 1 unused sector, so the unused line appears; counts of one take "sector" and
    // "byte" in the capacity lines, while the unused line keeps "bytes".
    QTest::newRow("one sector of one byte") << 2ull << 1ull << 0ull << 0ull << 1u
                                            << "   Max Capacity      = 2 sectors (2 bytes)\n"
                                               "   Visible Capacity  = 1 sector (1 byte)\n"
                                               "   HPA Size          = 0 sectors (0 bytes)\n"
                                               "   DCO Size          = 0 sectors (0 bytes)\n"
                                               "   Unused Capacity   = 1 ( 1 bytes)\n";
    // A max of one sector also takes the singular, and 1 - 1 - 0 - 0 = 0 hides the unused line.
    QTest::newRow("one sector of 512") << 1ull << 1ull << 0ull << 0ull << 512u
                                       << "   Max Capacity      = 1 sector (512 bytes)\n"
                                          "   Visible Capacity  = 1 sector (512 bytes)\n"
                                          "   HPA Size          = 0 sectors (0 bytes)\n"
                                          "   DCO Size          = 0 sectors (0 bytes)\n";
    // With nothing reported, max and visible read "Unavailable", HPA and DCO give the LED hint,
    // and no unused line appears.
    QTest::newRow("nothing reported") << U << U << U << U << 512u
                                      << "   Max Capacity      = Unavailable\n"
                                         "   Visible Capacity  = Unavailable\n"
                                         "   HPA               = Refer to LED on device\n"
                                         "   DCO               = Refer to LED on device\n";
    // When the parts exceed max (500 + 10 + 10 > 100), no unused line appears, so no negative or
    // wrapped count is printed.
    QTest::newRow("max below the parts") << 100ull << 500ull << 10ull << 10ull << 512u
                                         << "   Max Capacity      = 100 sectors (51200 bytes)\n"
                                            "   Visible Capacity  = 500 sectors (256000 bytes)\n"
                                            "   HPA Size          = 10 sectors (5120 bytes)\n"
                                            "   DCO Size          = 10 sectors (5120 bytes)\n";
}

void TestDeviceReport::capacityBlock()
{
    QFETCH(quint64, max);
    QFETCH(quint64, visible);
    QFETCH(quint64, hpa);
    QFETCH(quint64, dco);
    QFETCH(uint, sectorSize);
    QFETCH(QString, lines);
    DeviceInfo d = sample::dockWithDrive();
    d.drive.maxCapacity = max;
    d.drive.visibleCapacity = visible;
    d.drive.hpaSize = hpa;
    d.drive.dcoSize = dco;
    d.drive.blockSize = sectorSize;
    // The heading takes the singular "byte" only for a sector size of 1, so each row lists just
    // the lines below it.
    const QString heading = QString("Capacity Information (1 sector = %1 byte%2)\n")
                                .arg(sectorSize)
                                .arg(sectorSize == 1 ? "" : "s");
    QCOMPARE(DeviceReport::capacityInfo(true, &d), heading + lines);
}

void TestDeviceReport::unknownSectorSize_data()
{
    QTest::addColumn<uint>("sectorSize");
    QTest::newRow("0, not reported") << 0u;
    QTest::newRow("all bits set") << 0xFFFFFFFFu;
    QTest::newRow("high bit set") << 0x80000000u;
}

// A sector size that is no size gives no byte count at all, in the sector
// line too: never "0 bytes" for a drive of 1000 sectors.
void TestDeviceReport::unknownSectorSize()
{
    QFETCH(uint, sectorSize);
    DeviceInfo d = sample::dockWithDrive();
    // Each row replaces the sample's sector size of 512 and leaves its sector counts as they are.
    d.drive.blockSize = sectorSize;
    QCOMPARE(DeviceReport::capacityInfo(true, &d),
             QString("Capacity Information (1 sector = --- bytes)\n"
                     "   Max Capacity      = 1000 sectors (--- bytes)\n"
                     "   Visible Capacity  = 500 sectors (--- bytes)\n"
                     "   HPA Size          = 100 sectors (--- bytes)\n"
                     "   DCO Size          = 50 sectors (--- bytes)\n"
                     "   Unused Capacity   = 350 ( --- bytes)\n"));
    // The HTML percentages still appear, because they use sector counts alone; only the bytes
    // cells and the heading lose their numbers.
    QCOMPARE(DeviceReport::capacityInfo(false, &d),
             QString("<p><b>Capacity Information</b> <i>(1 sector = --- bytes)</i><table><tr><td>"
                     "</td><td>Sectors</td><td>Bytes</td><td>% of Max Capacity</td></tr><tr><td>"
                     "Max Capacity</td><td>1000</td><td>---</td><td>---</td></tr><tr><td>Visible "
                     "Capacity</td><td>500</td><td>---</td><td>50%</td></tr><tr><td>HPA Size</td>"
                     "<td>100</td><td>---</td><td>10%</td></tr><tr><td>DCO Size</td><td>50</td>"
                     "<td>---</td><td>5%</td></tr><tr><td>Unused Capacity</td><td>350</td><td>---"
                     "</td><td>35%</td></tr></table></p>"));
}

void TestDeviceReport::percentages_data()
{
    QTest::addColumn<quint64>("max");
    QTest::addColumn<quint64>("visible");
    // The cells are compared in this joined form, so one string per row covers all three
    // percentages.
    QTest::addColumn<QString>("cells"); // max, visible, unused percent cells; "" no unused row
    QTest::newRow("half") << 1000ull << 500ull << "---|50%|50%";
    // 1/8 = 12.5% shows as 13%, and the unused 7/8 = 87.5% shows as 88%: halves round up.
    QTest::newRow("12.5 rounds up") << 8ull << 1ull << "---|13%|88%";
    // 8 - 8 = 0 unused sectors hide the unused row, which leaves the last cell empty.
    QTest::newRow("all visible") << 8ull << 8ull << "---|100%|";
    // A max of 0 cannot be divided by, so visible shows "---"; since 8 > 0, there is no unused row
    // either.
    QTest::newRow("max 0") << 0ull << 8ull << "---|---|";
    QTest::newRow("max unknown") << U << 8ull << "---|---|";
}

void TestDeviceReport::percentages()
{
    QFETCH(quint64, max);
    QFETCH(quint64, visible);
    QFETCH(QString, cells);
    DeviceInfo d = sample::dockWithDrive();
    d.drive.maxCapacity = max;
    d.drive.visibleCapacity = visible;
    // With HPA and DCO at zero, unused is max - visible alone.
    d.drive.hpaSize = 0;
    d.drive.dcoSize = 0;
    const QString html = DeviceReport::capacityInfo(false, &d);
    // Captures the third data cell, the percent, of the Max, Visible and Unused rows only; HPA and
    // DCO rows do not match.
    QRegularExpression row("<tr><td>(Max|Visible|Unused) Capacity</td><td>[^<]*</td><td>[^<]*"
                           "</td><td>([^<]*)</td></tr>");
    QStringList found;
    for (auto it = row.globalMatch(html); it.hasNext();)
        found << it.next().captured(2);
    // Without an unused row only two cells are found; an empty third one makes the join end in
    // "|", as the data rows do.
    if (found.size() == 2) found << "";
    QCOMPARE(found.join("|"), cells);
    // For max 0 the HPA percent is "---" too, although its sectors and bytes are 0.
    if (max == 0) QVERIFY(html.contains("<td>HPA Size</td><td>0</td><td>0</td><td>---</td>"));
}

void TestDeviceReport::driveStatus_data()
{
    // smart sets smartValid, which decides whether the readings come from the SMART values below
    // or from the dock's own readings.
    QTest::addColumn<bool>("smart");
    QTest::addColumn<int>("health");
    QTest::addColumn<QString>("lines");
    // Dock readings come from the sample; a health value of 1 reads "Failing".
    QTest::newRow("dock readings")
        << false << 1
        << "   Temperature  = 38 C\n   Health       = Failing\n   Starts/Stops = 12\n"
           "   Power Cycles = 34\n   Bad Sectors  = 0\n";
    // With SMART valid, temperature, starts/stops and power cycles come from the values set in the
    // test; health -1 and bad sectors read "Unavailable".
    QTest::newRow("SMART readings")
        << true << -1
        << "   Temperature  = 41 C\n   Health       = Unavailable\n   Starts/Stops = 400\n"
           "   Power Cycles = 1200\n   Bad Sectors  = Unavailable\n";
}

void TestDeviceReport::driveStatus()
{
    QFETCH(bool, smart);
    QFETCH(int, health);
    QFETCH(QString, lines);
    DeviceInfo d = sample::dockWithDrive();
    d.drive.health[0] = health;
    d.drive.smartValid = smart;
    // These values are set in both rows, yet the dock row shows 38, 12 and 34: they appear only
    // when smartValid is set.
    d.drive.smart.values[12] = 41;  // attribute 194
    d.drive.smart.values[3] = 400;  // attribute 4
    d.drive.smart.values[9] = 1200; // attribute 12
    QCOMPARE(DeviceReport::driveStatus(true, &d), "Drive Status\n" + lines);

    // With SMART off, a temperature of -1 and an all-ones driveValues[1] both read "Unavailable".
    d.drive.temperature[0] = -1;
    d.drive.driveValues[1] = UINT32_MAX;
    d.drive.smartValid = false;
    const QString none = DeviceReport::driveStatus(true, &d);
    QVERIFY(none.contains("Temperature  = Unavailable\n"));
    QVERIFY(none.contains("Power Cycles = Unavailable\n"));
}

void TestDeviceReport::productFields_data()
{
    // Each row sets one product field of the dock sample, named by field, and expects one line in
    // the text product section.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    // These exact serial texts read as not stored, in place of the serial.
    QTest::newRow("placeholder A") << "serial"
                                   << "00000000001A"
                                   << "Unique ID/Serial No. = Value not stored.";
    QTest::newRow("placeholder B") << "serial"
                                   << "00000000001B"
                                   << "Unique ID/Serial No. = Value not stored.";
    QTest::newRow("placeholder hex") << "serial"
                                     << "ABCDEF0123456789"
                                     << "Unique ID/Serial No. = Value not stored.";
    // The match is case-sensitive: the same characters in lower case are shown as they are.
    QTest::newRow("placeholder lower case") << "serial"
                                            << "abcdef0123456789"
                                            << "Unique ID/Serial No. = abcdef0123456789";
    // Empty texts read "Unknown", except an empty hash, which reads "Not calculated.".
    QTest::newRow("no serial") << "serial"
                               << ""
                               << "Unique ID/Serial No. = Unknown";
    QTest::newRow("no name") << "name"
                             << ""
                             << "Product Name         = Unknown";
    QTest::newRow("no firmware") << "firmware"
                                 << ""
                                 << "Firmware Version     = Unknown";
    QTest::newRow("no hash") << "hash"
                             << ""
                             << "Firmware Hash        = Not calculated.";
    // A hash not marked verified is printed bare, with the newline right after it and no
    // "(Verified)" suffix.
    QTest::newRow("unknown hash") << "hash"
                                  << "0123456789abcdef0123456789abcdef"
                                  << "Firmware Hash        = 0123456789abcdef0123456789abcdef\n";
    // Modes of -1 read "Unknown"; 0 and 3 map to the named behaviours.
    QTest::newRow("mode -1") << "mode"
                             << "-1"
                             << "Read/Write Status    = Unknown";
    QTest::newRow("mode 0") << "mode"
                            << "0"
                            << "Read/Write Status    = Read/write mode";
    QTest::newRow("hpa/dco 0") << "hpadco"
                               << "0"
                               << "HPA/DCO Behavior     = Leave in place";
    QTest::newRow("hpa/dco 3") << "hpadco"
                               << "3"
                               << "HPA/DCO Behavior     = Permanently unhide HPA and DCO";
    QTest::newRow("hpa/dco -1") << "hpadco"
                                << "-1"
                                << "HPA/DCO Behavior     = Unknown";
    // IDs of -1 read "Unavailable".
    QTest::newRow("pid unknown") << "pid"
                                 << "-1"
                                 << "Product ID = Unavailable";
    // The product ID field shows four characters, and for 123456 the row expects only the last
    // four, "3456".
    QTest::newRow("pid long") << "pid"
                              << "123456"
                              << "Product ID = 3456";
    QTest::newRow("vid unknown") << "vid"
                                 << "-1"
                                 << "Vendor ID  = Unavailable";
    QTest::newRow("fw vid unknown") << "fwvid"
                                    << "-1"
                                    << "Vendor ID = Unavailable";
    // A negative chip ID prints as its unsigned 32-bit pattern in upper-case hex: -559038737 gives
    // DEADBEEF.
    QTest::newRow("chip id high bit") << "chip"
                                      << "-559038737"
                                      << "Chip ID   = DEADBEEF";
    QTest::newRow("chip id unknown") << "chip"
                                     << "-1"
                                     << "Chip ID   = Unavailable";
}

void TestDeviceReport::productFields()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, line);
    DeviceInfo d = sample::dockWithDrive();
    // setText takes C strings for the record's char arrays, so the value goes in as UTF-8 bytes.
    const QByteArray v = value.toUtf8();
    if (field == "serial") setText(d.dock.serialNumber, v.constData());
    if (field == "name") setText(d.dock.name, v.constData());
    if (field == "firmware") setText(d.dock.firmwareNumber, v.constData());
    if (field == "hash") {
        // The dock sample's report shows no Firmware Hash line, so this row also sets isUwbDevice,
        // as the USB sample that shows one has it.
        d.isUwbDevice = true;
        setText(d.dock.hashText, v.constData());
    }
    // Numeric fields take value.toInt(), so "-1" arrives as -1.
    if (field == "mode") d.dock.mode = value.toInt();
    if (field == "hpadco") d.dock.hpaDcoMode = value.toInt();
    if (field == "pid") d.dock.productId = value.toInt();
    if (field == "vid") d.dock.usbVendorId = value.toInt();
    if (field == "fwvid") d.dock.fireWireVendorId = value.toInt();
    if (field == "chip") d.dock.chipIdLo = value.toInt();
    const QString section = DeviceReport::productSection(true, &d);
    // The three-space indent ties the match to a field line, and on failure the whole section is
    // printed.
    QVERIFY2(section.contains("   " + line), qPrintable(section));
}

// Volume names, drive texts and product texts come from the device under
// examination: in the HTML report they are text, never markup.
void TestDeviceReport::htmlEscapesDeviceTexts()
{
    DeviceInfo d = sample::dockWithDrive();
    setText(d.drive.disk.volumes[0].name, "<script>x</script>");
    setText(d.drive.disk.model, "A&B \"M\"");
    setText(d.dock.name, "<b>Bay</b>");
    const QString html = body(false, d);
    QVERIFY(!html.contains("<script>"));
    // The escaped volume name is still joined to the second volume with ", ".
    QVERIFY(html.contains("<td>&lt;script&gt;x&lt;/script&gt;, Data</td>"));
    // Ampersands and double quotes are escaped as well as angle brackets.
    QVERIFY(html.contains("<td>A&amp;B &quot;M&quot;</td>"));
    QVERIFY(html.contains("<td>&lt;b&gt;Bay&lt;/b&gt;</td>"));
    // The text format shows them as they stand.
    QVERIFY(body(true, d).contains("Mounted Volume(s) = <script>x</script>, Data\n"));
}

void TestDeviceReport::fieldsAreFilledOnce()
{
    DeviceInfo d = sample::dockWithDrive();
    // Device texts shaped like "$(name)" fields are inserted as they stand: the model keeps
    // "$(dr_serial)" instead of taking the serial's value, and an unclosed "$(" does not disturb
    // the volume list.
    setText(d.drive.disk.model, "$(dr_serial)");
    setText(d.drive.disk.volumes[0].name, "$(d_name)$(");
    const QString text = DeviceReport::driveDetails(true, &d);
    QVERIFY(text.contains("   Model Number      = $(dr_serial)\n"));
    QVERIFY(text.contains("   Mounted Volume(s) = $(d_name)$(, Data\n"));
}

void TestDeviceReport::saveWritesWholeFile()
{
    FreshHome home;
    const QString file = home.path() + "/report.txt";
    // The file is filled first with 100000 'x' bytes, more than the report; a save that did not
    // truncate would leave x's after the footer, and the last text check rules that out.
    QVERIFY(writeFile(file, QByteArray(100000, 'x')));
    DeviceInfo d = sample::dockWithDrive();
    // Non-ASCII names fill their arrays: UTF-8 sequences must arrive whole.
    setText(d.drive.disk.volumes[0].name, "Beweisstück Äö");
    setText(d.drive.disk.volumes[1].name, "証拠データ証拠データ");
    // A fixed collection time keeps the header's date text predictable.
    const QDateTime collected(QDate(2024, 3, 5), QTime(14, 7, 9));
    QVERIFY(DeviceReport::save(true, file, &d, &collected));

    const QString saved = QString::fromUtf8(readFile(file));
    const QString header = DeviceReport::header(true, &collected);
    // The header is compared only up to "Report Created", because that line's date follows the
    // system locale; the next check finds it in long format.
    QVERIFY(saved.startsWith(header.left(header.indexOf("Report Created"))));
    QVERIFY(saved.contains(QLocale::system().toString(collected, QLocale::LongFormat)));
    QVERIFY(saved.contains(
        QString::fromUtf8("Mounted Volume(s) = Beweisstück Äö, 証拠データ証拠データ\n")));
    // Body and footer follow the header directly, with each UTF-8 name decoded whole.
    QVERIFY(saved.endsWith(body(true, d) + DeviceReport::footer(true)));
    // 'x' + "xxxx" is five x's, a run the report's own text never needs to contain.
    QVERIFY(!saved.contains('x' + QString("xxxx")));

    // The second save writes HTML over the text report at the same path.
    QVERIFY(DeviceReport::save(false, file, &d, &collected));
    const QString html = QString::fromUtf8(readFile(file));
    QVERIFY(html.startsWith("<html><head><style>"));
    QVERIFY(html.endsWith("</a></p></html>"));
}

// A report that cannot be written whole is not saved, and the report that
// was there before stays as it was.
void TestDeviceReport::saveReportsFailure_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("diskFull");
    // The folder in this path does not exist, so no file can appear.
    QTest::newRow("no such folder") << "missing/report.txt" << false;
    QTest::newRow("disk full, old report kept") << "report.txt" << true;
}

void TestDeviceReport::saveReportsFailure()
{
    QFETCH(QString, file);
    QFETCH(bool, diskFull);
    FreshHome home;
    const QString path = home.path() + "/" + file;
    const QByteArray old = "the report saved last week\n";
    // Only the disk-full row writes an old report first, before the size limit is set, so this
    // write is unaffected.
    if (diskFull) QVERIFY(writeFile(path, old));
    const DeviceInfo d = sample::dockWithDrive();
    bool saved = true;
    {
        // The inner block ends the limit before the file is read back; the report's text is well
        // over 100 bytes.
        FileSizeLimit limit(100); // a full disk, also for root
        QVERIFY(limit.active());
        saved = DeviceReport::save(true, path, &d, nullptr);
    }
    QVERIFY(!saved);
    // For the missing folder, the row expects readFile's "<no file>" result, because no file was
    // ever created.
    QCOMPARE(readFile(path), diskFull ? old : QByteArray("<no file>"));
}

// Builds a main function with a non-GUI application object that runs every private slot in order.
QTEST_GUILESS_MAIN(TestDeviceReport)

#include "test_device_report.moc"
