/*
 * Keeps the main window's fixed texts and small decisions as free functions that touch no widget.
 * Page names, dialog texts, elapsed-time and update-due arithmetic and list entries are all
 * derived from plain values.
 */
#include "mainwindow/MainWindowRules.h"

#include <QStringList>

#include "device/Device.h"
#include "device/IncompatibleDevice.h"
#include "device/RecordTexts.h"

namespace MainWindowRules {

namespace {

// The tree's entries, in TabIndex order.
const char *const kTabNames[8] = {"Drive",    "Product",        "HPA/DCO Behavior",
                                  "Firmware", "Administration", "Settings",
                                  "Log",      "About"};

} // namespace

QString tabName(int tab)
{
    // The range check keeps kTabNames from being read out of bounds: tabName(8) and tabName(-1)
    // both give an empty string.
    return tab >= TabDrive && tab <= TabAbout ? QString::fromLatin1(kTabNames[tab]) : QString();
}

int pageAfterScan(int shownPage, int deviceCount, bool firstDeviceHasDrive)
{
    // Example: from About (7) with 2 devices, the first with a drive, this gives TabDrive (0). The
    // same scan seen from Log (6) gives -1.
    if (deviceCount <= 0 || shownPage != TabAbout) return -1;
    return firstDeviceHasDrive ? TabDrive : TabProduct;
}

QString scanQuestionTitle()
{
    return QStringLiteral("Please Read");
}

QString scanQuestionText()
{
    return QStringLiteral("Scanning for Tovra products may temporarily dismount any attached hard "
                          "drives. Please ensure all data transfers have ended before "
                          "continuing.\n\nWould you like to proceed?");
}

QString scanProgressText()
{
    return QStringLiteral("Scanning for devices...");
}

QString noDevicesText()
{
    return QStringLiteral("No devices found.");
}

QString incompatibleDevicesTitle()
{
    return QStringLiteral("Incompatible Devices");
}

QString incompatibleDevicesText()
{
    return QStringLiteral("Some devices detected are not compatible with Lumaris.");
}

QString timestampText(const QDateTime &scanTime, const QDateTime &now)
{
    return QStringLiteral("Information last retrieved at %1 (%2 ago).")
        .arg(scanTime.toString(QStringLiteral("h:mm AP on MMMM d, yyyy")),
             timeSinceText(scanTime, now));
}

QString saveReportCaption()
{
    return QStringLiteral("Save Device Information");
}

QString saveFailedTitle()
{
    return QStringLiteral("Failed to save log");
}

QString saveFailedText()
{
    return QStringLiteral("Unable to save file. If the file is open in another app, please close "
                          "it before saving.");
}

QString timeSinceText(const QDateTime &when, const QDateTime &now)
{
    // secsTo gives 0 when either time is invalid, hence "0 seconds" before the first scan.
    // Example: 7325 s is at least 3600, so count is 7325/3600 = 2, which gives "2 hours".
    const int s = int(when.secsTo(now));
    int count;
    QString pattern;
    if (s < 60) {
        count = s;
        pattern = QStringLiteral("%1 second%2");
    } else if (s < 3600) {
        count = s / 60;
        pattern = QStringLiteral("%1 minute%2");
    } else {
        count = s / 3600;
        pattern = QStringLiteral("%1 hour%2");
    }
    // The suffix is dropped only for exactly 1, so a count of 0 or a negative count reads as
    // plural.
    return pattern.arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

bool appCheckDue(int frequency, qulonglong lastCheckMs, const QDateTime &now)
{
    if (frequency == 0) return false;
    // A lastCheckMs of 0 is the epoch, so any later date counts as due. daysTo counts calendar
    // dates, not 24-hour spans: 23:00 to 01:00 the next day is 1 day.
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(qint64(lastCheckMs));
    const qint64 days = qAbs(last.daysTo(now));
    return (frequency == 1 && days >= 1) || (frequency == 2 && days >= 7) ||
           (frequency == 3 && days >= 30);
}

QString deviceEntryText(const Device &device)
{
    QString entry;
    // Example: dock name "X" with volumes A and B gives "X | A, B". A drive alone gives "A, B",
    // and neither part gives an empty entry.
    if (device.dock.present) entry = RecordTexts::fieldText(device.dock.name);
    if (device.drive.present) {
        if (!entry.isEmpty()) entry += QStringLiteral(" | ");
        entry += RecordTexts::volumeNames(device.drive.disk).join(QStringLiteral(", "));
    }
    return entry;
}

QString incompatibleReasonText(int reason)
{
    switch (reason) {
    case IncompatibleDevice::kNotMakersDevice: return QStringLiteral("Non-Tovra device");
    case IncompatibleDevice::kNotInCatalog: return QStringLiteral("Unrecognized Tovra product");
    case IncompatibleDevice::kNotHandledHere:
        return QStringLiteral("Product not supported by LMX. Try using Tovra Tunewright");
    default: return QStringLiteral("Reason unknown");
    }
}

QString incompatibleDeviceText(const IncompatibleDevice &device)
{
    // Without a serial, %2 is empty and the name is followed by a bare space.
    const QString serial = device.serial.isEmpty()
                               ? QString()
                               : QStringLiteral("(") + device.serial + QStringLiteral(")");
    return QStringLiteral("%1 %2\nProduct ID: %3\nReason: %4.\n\n")
        .arg(device.name, serial, QString::number(device.productId),
             incompatibleReasonText(device.reason));
}

} // namespace MainWindowRules
