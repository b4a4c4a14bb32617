#ifndef MAINWINDOWRULES_H
#define MAINWINDOWRULES_H

#include <QDateTime>
#include <QString>

struct Device;
struct IncompatibleDevice;

// The main window's texts and decisions, apart from its widgets.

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

#endif
