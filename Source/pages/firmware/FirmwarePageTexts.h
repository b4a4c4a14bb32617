#pragma once

#include <QString>

#include "common/RateLimit.h"

struct Device;

// The Firmware page's texts and decisions, apart from its widgets. Texts that
// come from a device or the firmware service are either returned for
// plain-text display or HTML-escaped inside the page's own rich text.
namespace FirmwarePageTexts {

// "<p>Connect a Tovra product ...</p>": the page without a device (rich text).
QString noDeviceMessage();
// The page for a device whose firmware is not checked here (rich text).
QString noUpdatesMessage();

// The status under a device's details before a check (rich text, all ours).
QString detailsStatus(const QString &productName, const QString &firmwareVersion);
// Whether the page knows all that a check sends: product name, firmware
// version, product id and firmware product code (-1 is unknown).
bool canCheck(const QString &productName, const QString &firmwareVersion, int productId,
              int oxChipType);

// The status while a check is under way.
QString checkingStatus();

// The device a check asks about, as a refresh tells it from another: its
// product id and serial.
struct CheckedDevice {
    int productId = -1;
    QString serial;
};
CheckedDevice checkedDevice(const Device &device);
// Whether a refresh that shows `shown` (null: no device) keeps the check under
// way for `checked`, whose answer or error is then shown when it comes: only
// for the same product id and serial, from this scan's record or a later
// one's. Any other device, or none, sets the check aside.
bool keepsCheck(const CheckedDevice &checked, const Device *shown);

// The rate limit of five checks a minute. Below five checks since the count
// was last reset every check goes; from the fifth on, one within 60000 ms of
// the last stored check (ms since the epoch, 0 never) waits, any other resets
// the count and goes. A stored time later than now (clock set back) counts
// as long ago.
RateLimit rateLimit(int requestCount, qint64 nowMs, qulonglong lastCheckMs);
// "Please wait %1 seconds before checking for updates."
QString waitText(int seconds);

// Whether the service's firmware differs from the device's, in any way but
// letter case (an older one too).
bool isUpdate(const QString &serviceVersion, const QString &deviceVersion);
// The status once the service has answered (rich text; the service's
// version escaped): the unknown-error text for an empty version.
QString answerStatus(const QString &serviceVersion, const QString &deviceVersion);
// ceil(bytes / 1000) and " KB", for any int the service may send.
QString sizeText(int bytes);
// The change log trimmed, or a note that there is none (plain text).
QString changeLogText(const QString &changeLog);

// The Tunewright button and the text above it, launching a local
// installation or downloading the app.
QString tunewrightButtonText(bool launchMode);
QString tunewrightMessage(bool launchMode);
// The critical box's text when the download page cannot be opened.
QString couldNotOpenLinkText();

} // namespace FirmwarePageTexts
