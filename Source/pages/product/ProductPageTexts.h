#ifndef PRODUCTPAGETEXTS_H
#define PRODUCTPAGETEXTS_H

#include <QString>

struct Device;
struct DeviceInfo;

// What the Product page shows and decides, without widgets.
namespace ProductPageTexts {

// A label's text, and whether it is the program's own rich text. Texts that
// come from a device are plain, so that markup in them is shown as it is.
struct LabelText {
    QString text;
    bool rich = false;
};

QString noProductMessage();

// The banner for the older docks, whose records hold little: not a USB
// write-blocker, a drive attached, a dock record of version 1 or below.
bool showsOlderDockBanner(const DeviceInfo &d);
QString olderDockBanner();
QString olderDockBannerStyle();

// "Calculate Firmware Hash" on a USB write-blocker, else "Check for Updates".
QString firmwareButtonText(const DeviceInfo &d);

// The labels of the device state, from the record's fields.
LabelText uniqueIdText(const DeviceInfo &d);
QString connectionText(int interconnect);
LabelText firmwareText(const DeviceInfo &d);
LabelText usbProductIdText(int productId);
LabelText usbVendorIdText(int usbVendorId);
LabelText fireWireVendorIdText(int fireWireVendorId);
LabelText fireWireChipIdText(int chipIdLo);
QString readWriteStatusHtml(int mode);

// The test row: the result text and whether "Start Test" may be used.
struct TestRow {
    QString result;
    bool buttonEnabled = true;
};
TestRow testRow(const Device &d);

// The device reports write-blocked, yet the test could write to its drive.
bool showsWriteBlockWarning(const Device &d);
QString writeBlockWarningTitle();
QString writeBlockWarningText();

// The firmware-hash run's bar: the run's time on the poll's clock against
// the 42 s the read is expected to take, not clamped.
int hashProgressValue(int elapsedMs);
QString hashProgressText();

// The write-block test run's questions and texts.
QString noDriveTitle();
QString noDriveText();
QString proceedTitle();
QString proceedText();
QString testProgressText();
QString testInProgressText();

} // namespace ProductPageTexts

#endif
