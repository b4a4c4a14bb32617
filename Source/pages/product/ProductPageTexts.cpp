/*
 * Turns a device record's fields into the Product page's label texts, colours and decisions, and
 * holds the fixed texts of the hash and write-block-test runs. Ids reported as -1 become
 * Unavailable through the local id helper. Serials matching the PageTexts placeholder constants
 * become the not-stored text. The two Uwb placeholders count only when isUwbDevice is set. Dock
 * modes and write-block results become coloured rich text.
 */
#include "pages/product/ProductPageTexts.h"

#include "common/Maker.h"
#include "common/PageTexts.h"
#include "device/CapacityTexts.h"
#include "device/Device.h"
#include "device/RecordTexts.h"

namespace ProductPageTexts {

using PageTexts::LabelText;

namespace {

// An id the device may not report (-1).
LabelText id(int value, int width, int base)
{
    // Only -1 means unreported; any other value, negative or not, goes to idText.
    return value == -1 ? LabelText::unavailable()
                       : LabelText::plain(RecordTexts::idText(value, width, base));
}

} // namespace

QString noProductMessage()
{
    return QStringLiteral(
        "<p>No Tovra products could be found.</p><p>A drive must be attached to recognize the "
        "product.");
}

bool showsOlderDockBanner(const DeviceInfo &d)
{
    // For example, dock version 1 with a drive and isUwbDevice false shows the banner. Version 2,
    // no drive, or isUwbDevice true each hide it.
    return !d.isUwbDevice && d.drive.present && d.dock.version <= 1;
}

QString olderDockBanner()
{
    return QStringLiteral("Use Lumaris for Windows to view more information about this product.");
}

QString olderDockBannerStyle()
{
    return QStringLiteral(
        "background-color: goldenrod; border-color: goldenrod; color: white; padding: 10px;");
}

QString firmwareButtonText(const DeviceInfo &d)
{
    return d.isUwbDevice ? QStringLiteral("Calculate Firmware Hash")
                         : QStringLiteral("Check for Updates");
}

LabelText uniqueIdText(const DeviceInfo &d)
{
    const QString serial = RecordTexts::fieldText(d.dock.serialNumber);
    // An empty serial is treated as unreported. This is checked before the placeholders, so an
    // empty serial never shows as not stored.
    if (serial.isEmpty()) return LabelText::unavailable();
    const bool uwbPlaceholder = serial == QLatin1String(PageTexts::kUwbPlaceholderSerialA) ||
                                serial == QLatin1String(PageTexts::kUwbPlaceholderSerialB);
    // The plain placeholder counts on any device, the two Uwb ones only when isUwbDevice is set.
    // On any other device those two show as ordinary serials.
    if ((d.isUwbDevice && uwbPlaceholder) || serial == QLatin1String(PageTexts::kPlaceholderSerial))
        return LabelText::html(PageTexts::valueNotStoredText());
    // Plain, so a reported serial is never read as markup.
    return LabelText::plain(serial);
}

QString connectionText(int interconnect)
{
    switch (interconnect) {
    case Interconnect::kFireWire: return QStringLiteral("FireWire");
    case Interconnect::kUsb: return QStringLiteral("USB");
    case Interconnect::kSata: return QStringLiteral("SATA/eSATA");
    // Any other value reads Unknown rather than the Unavailable label.
    default: return QStringLiteral("Unknown");
    }
}

LabelText firmwareText(const DeviceInfo &d)
{
    return LabelText::plainOrUnavailable(RecordTexts::fieldText(d.dock.firmwareNumber));
}

LabelText usbProductIdText(int productId)
{
    // The scan made the device's hexadecimal id the number its digits spell
    // in decimal, so the decimal digits are the device's own hex digits.
    return id(productId, 4, 10);
}

LabelText usbVendorIdText(int usbVendorId)
{
    return id(usbVendorId, 4, 16);
}

LabelText fireWireVendorIdText(int fireWireVendorId)
{
    return id(fireWireVendorId, 6, 16);
}

LabelText fireWireChipIdText(int chipIdLo)
{
    return id(chipIdLo, 8, 16);
}

QString readWriteStatusHtml(int mode)
{
    const QString text = CapacityTexts::readWriteModeText(mode);
    // An empty mode text means CapacityTexts names no such mode, so the grey Unavailable text is
    // returned as rich text.
    if (text.isEmpty()) return PageTexts::unavailableText();
    // Only kReadWrite is crimson; every other mode with a text is sea green.
    const char *colour = mode == DockMode::kReadWrite ? PageTexts::kCrimson : PageTexts::kSeaGreen;
    return PageTexts::colouredText(colour, QStringLiteral("<b>%1</b>").arg(text));
}

TestRow testRow(const Device &d)
{
    // Checked before the result: an isUwbDevice device in read/write mode cannot be tested, so the
    // button is disabled whatever an earlier result was.
    if (d.isUwbDevice && d.dock.mode == DockMode::kReadWrite)
        return {PageTexts::colouredText(PageTexts::kGray,
                                        QStringLiteral("Switch to write-blocked mode to test.")),
                false};
    const QString complete = QStringLiteral("Test complete. Device is ");
    // Every branch from here keeps Start Test enabled. An unset or unlisted result reads Not
    // tested.
    switch (d.writeBlockResult) {
    case WriteBlockResult::kWriteBlocked:
        return {complete +
                    PageTexts::colouredText(PageTexts::kSeaGreen,
                                            QStringLiteral("<b>write-blocked</b>")) +
                    QLatin1Char('.'),
                true};
    case WriteBlockResult::kReadWrite:
        return {
            complete +
                PageTexts::colouredText(PageTexts::kCrimson, QStringLiteral("<b>read/write</b>")) +
                QLatin1Char('.'),
            true};
    case WriteBlockResult::kFailed:
        return {
            PageTexts::colouredText(PageTexts::kGray, QStringLiteral("Test failed. Try again.")),
            true};
    default:
        return {PageTexts::colouredText(PageTexts::kGray, QStringLiteral("Not tested.")), true};
    }
}

bool showsWriteBlockWarning(const Device &d)
{
    // Both must hold, so a device in read/write mode that the test found writable gives no
    // warning.
    return d.dock.mode == DockMode::kWriteBlocked &&
           d.writeBlockResult == WriteBlockResult::kReadWrite;
}

QString writeBlockWarningTitle()
{
    return QStringLiteral("Write-block test failed");
}

QString writeBlockWarningText()
{
    return QStringLiteral("***WARNING!***\n\nLumaris has identified this product as read/write "
                          "despite reporting as write-blocked. Please contact Tovra Tech Support "
                          "(%1).")
        .arg(QLatin1String(Maker::kSupportEmail));
}

int hashProgressValue(int elapsedMs)
{
    // Not clamped. 21000 ms gives 50, 42000 gives 100 and 63000 gives 150. The division is in
    // double and the cast truncates, so 41999 gives 99.
    return int(elapsedMs / 42000.0 * 100.0);
}

QString hashProgressText()
{
    return QStringLiteral("Calculating firmware hash...");
}

QString noDriveTitle()
{
    return QStringLiteral("No Drive Detected");
}

QString noDriveText()
{
    return QStringLiteral("Lumaris was unable to find a drive connected to this device. Connect a "
                          "drive and rescan before performing the write-block test.");
}

// The proceed title and text go to QuestionBox::goAhead together with the warnWbTest setting.
QString proceedTitle()
{
    return QStringLiteral("Would you like to proceed?");
}

QString proceedText()
{
    return QStringLiteral(
        "This test is used to verify the write-blocking capability of the device by attempting "
        "to write a file to the connected drive and temporarily dismounting it. The file will be "
        "removed when the test finishes.\n\nWould you like to proceed?");
}

// This one labels the progress dialog. testInProgressText fills the result label during the run
// until the closing refresh puts testRow's text back.
QString testProgressText()
{
    return QStringLiteral("Performing write-block test...");
}

QString testInProgressText()
{
    return QStringLiteral("Test in progress...");
}

} // namespace ProductPageTexts
