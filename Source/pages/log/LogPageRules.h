#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The Log page's texts and what it makes of the activity log's lists.
namespace LogPageRules {

extern const char *const kAllDevices; // the combo's first item
extern const char *const kEmptyLog;   // the view when there is nothing to show

extern const char *const kClearTitle;
extern const char *const kClearAllQuestion; // "All devices" selected
extern const char *const kClearOneQuestion; // one device selected
extern const char *const kSaveTitle;
extern const char *const kSaveQuestion; // one device selected
extern const char *const kSelectedDevice;
extern const char *const kAllDevicesButton;
extern const char *const kCancel;
extern const char *const kDontSave;

extern const char *const kSaveFilter;
extern const char *const kSaveFailedTitle;
extern const char *const kSaveFailedText;
extern const char *const kClearFailedTitle;
extern const char *const kClearFailedText;

// The activity log's file could not be opened, read or written: the box that
// says so once a run, and the view in place of the empty text, naming the
// file.
extern const char *const kLogFailedTitle;
QString logFailedText(const QString &path);

// The save dialog's proposed file in the given Documents folder.
QString defaultSavePath(const QString &documents);

// The combo's items, (text, log id): "All devices" (-1), then the log's devices.
QList<QPair<QString, int>> comboItems(const QList<QPair<QString, int>> &devices);

// What the view shows for the entry lines, newest first: the lines one under
// the other, or the empty text. Entries hold drive and device texts: a line
// break inside one shows as a visible mark (oneLineText), so that no text can
// pass for an entry of its own.
QString viewText(const QStringList &lines);

// The file of the selected device: the view's text as it was shown, with no
// line break after the last line.
QByteArray selectedDeviceFile(const QString &shownText);
// The file of all devices: every line, on one line as in the view, followed
// by a line break.
QByteArray allDevicesFile(const QStringList &lines);

} // namespace LogPageRules
