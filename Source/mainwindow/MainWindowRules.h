#pragma once

#include <QDateTime>
#include <QString>

struct Device;
struct IncompatibleDevice;

// The main window's texts and decisions, apart from its widgets.

namespace MainWindowRules {

// The pages of the stack, and the entries of the navigation tree.
enum TabIndex {
    TabDrive = 0,
    TabProduct = 1,
    TabHpaDco = 2,
    TabFirmware = 3,
    TabAdministration = 4, // a tree heading; its page is never shown
    TabSettings = 5,
    TabLog = 6,
    TabAbout = 7,
};

// A tab's entry in the navigation tree: "Drive", "Product", "HPA/DCO
// Behavior", "Firmware", "Administration", "Settings", "Log", "About"; empty
// for a number that is no tab.
QString tabName(int tab);

// The page to open once a scan has rebuilt the device list, or -1 to stay:
// from the About page, where the window opens, the first device's Drive page,
// or its Product page when it has no drive; with no device, or from any other
// page, the window stays where the user is.
int pageAfterScan(int shownPage, int deviceCount, bool firstDeviceHasDrive);

// The question before a scan, when the settings ask for it.
QString scanQuestionTitle();
QString scanQuestionText();
// The busy dialog's label during a scan.
QString scanProgressText();
// The device combo's only entry when a scan found nothing.
QString noDevicesText();
// The box that lists the devices a scan did not accept (their lines:
// incompatibleDeviceText).
QString incompatibleDevicesTitle();
QString incompatibleDevicesText();

// "Information last retrieved at %1 (%2 ago).": the scan time as
// "h:mm AP on MMMM d, yyyy" and the time since it; an empty %1 and "0
// seconds" before any scan.
QString timestampText(const QDateTime &scanTime,
                      const QDateTime &now = QDateTime::currentDateTime());

// Saving the selected device's report: the save question's caption, and the
// box when the file cannot be written.
QString saveReportCaption();
QString saveFailedTitle();
QString saveFailedText();

// The elapsed time from `when` to `now` in words: "5 seconds", "1 minute",
// "2 hours". Negative for a moment in the future; "0 seconds" from a moment
// that is not valid (before the first scan).
QString timeSinceText(const QDateTime &when, const QDateTime &now = QDateTime::currentDateTime());

// Whether the application-update check is due at start-up: frequency
// 0 never, 1 daily, 2 weekly, 3 monthly, counted in calendar days from the
// last check (ms since the epoch, 0 never) to now, either way.
bool appCheckDue(int frequency, qulonglong lastCheckMs, const QDateTime &now);

// A scanned device's entry in the device combo: its product name when it has
// a product part, then, when it has a drive, " | " (after a name) and the
// names of the drive's mounted volumes joined with ", ".
QString deviceEntryText(const Device &device);

// Why a scan did not accept a device, as the "Incompatible Devices" box says
// it; "Reason unknown" for any reason but the three it names.
QString incompatibleReasonText(int reason);
// One rejected device's lines in that box's details.
QString incompatibleDeviceText(const IncompatibleDevice &device);

} // namespace MainWindowRules
