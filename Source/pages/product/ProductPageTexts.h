#pragma once

#include <QString>

#include "common/PageTexts.h"

struct Device;
struct DeviceInfo;

// What the Product page shows and decides, without widgets.
namespace ProductPageTexts {

QString noProductMessage();

// The banner for the older docks, whose records hold little: not a USB
// write-blocker, a drive attached, a dock record of version 1 or below.
bool showsOlderDockBanner(const DeviceInfo &d);
QString olderDockBanner();
QString olderDockBannerStyle();

// "Calculate Firmware Hash" on a USB write-blocker, else "Check for Updates".
QString firmwareButtonText(const DeviceInfo &d);

// The labels of the device state, from the record's fields.
PageTexts::LabelText uniqueIdText(const DeviceInfo &d);
QString connectionText(int interconnect);
PageTexts::LabelText firmwareText(const DeviceInfo &d);
PageTexts::LabelText usbProductIdText(int productId);
PageTexts::LabelText usbVendorIdText(int usbVendorId);
PageTexts::LabelText fireWireVendorIdText(int fireWireVendorId);
PageTexts::LabelText fireWireChipIdText(int chipIdLo);
// The read/write mode, coloured, or the grey Unavailable (rich text).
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
