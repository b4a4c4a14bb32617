#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace app {
struct ReleaseDetails;
}

// The update dialog's texts and decisions, apart from its widgets. Texts
// from the service are UTF-8 and untrusted: the dialog shows them as plain
// text only.
namespace UpdateDialogTexts {

// The two files the dialog downloads.
enum File { Installer = 0, UserManual = 1 };

// "%1 (Current is %2)", %2 the running version.
QString versionLine(const std::string &versionString);
// The description, cut to its first 100 characters followed by "...".
QString shortDescription(const std::string &description);
// A byte count in bytes, KB, MB or GB, with two decimals: 1500000 is "1.50 MB".
QString formatSize(qint64 size);
// The manual is offered when the service has one and says where it is.
bool manualOffered(const app::ReleaseDetails &manual);

// The save dialog's caption: "Save Installer" or "Save User Manual".
QString saveCaption(File type);
// The service's file name as a suggestion only: its last part, never a
// folder of its own, without control characters.
QString suggestedFileName(const std::string &fileName);
// "*" and the name's suffix from its last dot on (the whole name without one).
QString saveFilter(const QString &name);

// The button texts of a download's course.
QString downloadingText();
QString downloadedText(File type); // "App Downloaded", "Manual Downloaded"
QString failedText();              // "Download Failed"

// The download program's arguments: the address and the save path, and the
// MD5 digest the service gave for the file when it gave one, for the program
// to check before the file takes the save path (it fails a digest that is not
// 32 hex digits). White space around the digest is dropped; none left is none.
QStringList downloadArguments(const std::string &url, const QString &savePath,
                              const std::string &md5);

// A download is done when the program ended normally with code 0 and the
// file is at the save path; anything else is a failure.
bool downloadSucceeded(QProcess::ExitStatus status, int exitCode, bool fileAtSavePath);

} // namespace UpdateDialogTexts
