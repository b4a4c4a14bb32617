/*
 * Holds the Log page's fixed texts and the conversions from the activity log's lists to what the
 * page shows and saves. comboItems puts the all-devices item, id -1, ahead of the log's devices.
 * viewText and allDevicesFile pass each stored line through RecordTexts::oneLineText, so a break
 * inside an entry cannot split it. selectedDeviceFile keeps the shown text exactly.
 */
#include "pages/log/LogPageRules.h"

#include "device/RecordTexts.h"

namespace LogPageRules {

const char *const kAllDevices = "All devices";
const char *const kEmptyLog = "No log information could be found.";

const char *const kClearTitle = "Clear Log";
const char *const kClearAllQuestion =
    "Are you sure you would like to clear the log? This cannot be undone.";
const char *const kClearOneQuestion =
    "Would you like to clear the log entries for only the selected device or all devices? "
    "Clearing the log cannot be undone.";
const char *const kSaveTitle = "Save Log";
const char *const kSaveQuestion =
    "Would you like to save the log entries for only the selected device or all devices?";
const char *const kSelectedDevice = "Selected Device";
const char *const kAllDevicesButton = "All Devices";
const char *const kCancel = "Cancel";
const char *const kDontSave = "Don't Save";

const char *const kSaveFilter = "Text file (*.txt)";
const char *const kSaveFailedTitle = "Save Failed";
const char *const kSaveFailedText = "Lumaris failed to save the log.";
const char *const kClearFailedTitle = "Clear Failed";
const char *const kClearFailedText = "Lumaris failed to clear the log.";

const char *const kLogFailedTitle = "Activity Log Failed";

QString logFailedText(const QString &path)
{
    return QStringLiteral("The activity log could not be opened or written:\n%1\n\nDevices and "
                          "events of this run are not being kept. The file was left as it is.")
        .arg(path);
}

QString defaultSavePath(const QString &documents)
{
    return documents + QStringLiteral("/New Log.txt");
}

QList<QPair<QString, int>> comboItems(const QList<QPair<QString, int>> &devices)
{
    QList<QPair<QString, int>> items = devices;
    // -1 is the id WidgetLog uses for all devices when reading and when clearing. For example, one
    // device with id 3 gives two items: all devices with -1, then that device with 3.
    items.prepend(qMakePair(QString::fromLatin1(kAllDevices), -1));
    return items;
}

QString viewText(const QStringList &lines)
{
    // An empty list gives the empty-log text, never an empty view. WidgetLog checks for a failed
    // log before it gets here.
    if (lines.isEmpty()) return QString::fromLatin1(kEmptyLog);
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines)
        shown.append(RecordTexts::oneLineText(line));
    // Breaks go only between lines: two lines give one break and none at the end, unlike
    // allDevicesFile.
    return shown.join(QLatin1Char('\n'));
}

QByteArray selectedDeviceFile(const QString &shownText)
{
    // Only re-encodes the given text as UTF-8, so the file gets exactly what was on screen,
    // including the empty-log text.
    return shownText.toUtf8();
}

QByteArray allDevicesFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += RecordTexts::oneLineText(line).toUtf8() + '\n';
    return bytes;
}

} // namespace LogPageRules
