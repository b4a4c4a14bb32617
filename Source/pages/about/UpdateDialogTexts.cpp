/*
 * Builds the update dialog's texts and download decisions from the service's release details, with
 * no widgets involved. The dialog shows these strings as they are, sanitises the offered file name
 * into a save suggestion, and builds the download program's arguments and its success test from
 * the process outcome.
 */
#include "pages/about/UpdateDialogTexts.h"

#include "AppUpdateSoap.h"
#include "common/Version.h"

namespace UpdateDialogTexts {

QString versionLine(const std::string &versionString)
{
    return QStringLiteral("%1 (Current is %2)")
        .arg(QString::fromStdString(versionString), QString::fromLatin1(kAppVersion));
}

QString shortDescription(const std::string &description)
{
    const QString text = QString::fromStdString(description);
    // The length counts UTF-16 units, and a text of exactly 100 units comes back whole without
    // "...".
    if (text.size() <= 100) return text;
    // A character outside the basic plane takes two units; never cut it in half.
    const int cut = text.at(99).isHighSurrogate() ? 99 : 100;
    return text.left(cut) + QStringLiteral("...");
}

QString formatSize(qint64 size)
{
    static const char *const units[] = {"bytes", "KB", "MB", "GB"};
    double value = double(size);
    int unit = 0;
    // The steps are decimal thousands, and a value of exactly 1000 is not divided: 1500000 becomes
    // 1500 KB, then 1.50 MB. Above GB nothing is divided further, so 5000000000000 is "5000.00
    // GB". A negative size stays in bytes.
    while (value > 1000.0 && unit < 3) {
        value /= 1000.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(QLatin1String(units[unit]));
}

bool manualOffered(const app::ReleaseDetails &manual)
{
    return manual.available && !manual.url.empty();
}

QString saveCaption(File type)
{
    return type == Installer ? QStringLiteral("Save Installer")
                             : QStringLiteral("Save User Manual");
}

QString suggestedFileName(const std::string &fileName)
{
    QString name = QString::fromStdString(fileName);
    // lastIndexOf gives -1 when there is no slash, so mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString clean;
    for (const QChar c : name)
        if (c.category() != QChar::Other_Control) clean += c;
    // A bare "." or ".." would name a folder, so the suggestion becomes empty instead.
    if (clean == QLatin1String(".") || clean == QLatin1String("..")) clean.clear();
    return clean;
}

QString saveFilter(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "setup.dmg" gives "*.dmg", "README" gives "*README", and an empty name gives "*".
    return QStringLiteral("*") + (dot < 0 ? name : name.mid(dot));
}

QString downloadingText()
{
    return QStringLiteral("Downloading...");
}

QString downloadedText(File type)
{
    return type == Installer ? QStringLiteral("App Downloaded")
                             : QStringLiteral("Manual Downloaded");
}

QString failedText()
{
    return QStringLiteral("Download Failed");
}

QStringList downloadArguments(const std::string &url, const QString &savePath,
                              const std::string &md5)
{
    QStringList arguments{QString::fromStdString(url), savePath};
    const QString digest = QString::fromStdString(md5).trimmed();
    // An empty or blank digest leaves just the two arguments, so the program runs without a check.
    if (!digest.isEmpty()) arguments << digest;
    return arguments;
}

bool downloadSucceeded(QProcess::ExitStatus status, int exitCode, bool fileAtSavePath)
{
    return status == QProcess::NormalExit && exitCode == 0 && fileAtSavePath;
}

} // namespace UpdateDialogTexts
