/*
 * Supplies the Firmware page's fixed texts and the small decisions around a check. These cover
 * whether a check may be made, whether a refresh keeps it, whether the rate limit lets it go, and
 * how the service's answer and file size read. RateLimit::decide holds the limit itself, fed the
 * free-check count and window set here. Texts from a device or the service are either returned for
 * plain display or escaped before they enter rich text.
 */
#include "pages/firmware/FirmwarePageTexts.h"

#include <QStringList>

#include <cmath>

#include "common/Maker.h"
#include "device/Device.h"
#include "device/RecordTexts.h"

namespace FirmwarePageTexts {

namespace {
// Five checks go without waiting; after that each one must fall outside this window from the last
// stored check.
constexpr int kFreeChecks = 5;
constexpr qulonglong kWindowMs = 60000;
} // namespace

QString noDeviceMessage()
{
    return QStringLiteral(
        "<p>Connect a Tovra product with a drive to check for firmware updates.</p>"
        "<p>Note: This will only check for firmware updates. To upgrade the device's firmware, "
        "use Tovra Tunewright for Windows.</p>");
}

QString noUpdatesMessage()
{
    return QStringLiteral("<p>This device does not support firmware updates.</p>");
}

QString detailsStatus(const QString &productName, const QString &firmwareVersion)
{
    // The product name is tested first, so a missing name outranks a missing version.
    if (productName.isEmpty())
        return QStringLiteral("Could not determine product name. Try rescanning.");
    if (!firmwareVersion.isEmpty()) return QStringLiteral("Click below to check for updates.");
    return QStringLiteral(
        "Could not determine firmware version. Use Lumaris for Windows to check for updates.");
}

bool canCheck(const QString &productName, const QString &firmwareVersion, int productId,
              int oxChipType)
{
    // -1 is the unknown value for both the product id and the chip code.
    return !productName.isEmpty() && !firmwareVersion.isEmpty() && productId != -1 &&
           oxChipType != -1;
}

QString checkingStatus()
{
    return QStringLiteral("Checking for updates...");
}

CheckedDevice checkedDevice(const Device &device)
{
    // Both sides of keepsCheck are built here, so their serials compare in the same form.
    return {device.dock.productId, RecordTexts::fieldText(device.dock.serialNumber)};
}

bool keepsCheck(const CheckedDevice &checked, const Device *shown)
{
    // No device shown sets any check aside.
    if (!shown) return false;
    const CheckedDevice now = checkedDevice(*shown);
    return now.productId == checked.productId && now.serial == checked.serial;
}

RateLimit rateLimit(int requestCount, qint64 nowMs, qulonglong lastCheckMs)
{
    // The returned decision carries whether to go, whether to reset the count and how many seconds
    // to wait.
    return RateLimit::decide(requestCount, kFreeChecks, kWindowMs, quint64(nowMs), lastCheckMs);
}

QString waitText(int seconds)
{
    return QStringLiteral("Please wait %1 seconds before checking for updates.").arg(seconds);
}

bool isUpdate(const QString &serviceVersion, const QString &deviceVersion)
{
    // Any difference but case counts: 1.0A against 1.0a is no update, while 1.2 against 1.10, or
    // an older service version, is one.
    return serviceVersion.compare(deviceVersion, Qt::CaseInsensitive) != 0;
}

QString answerStatus(const QString &serviceVersion, const QString &deviceVersion)
{
    // The empty version is tested first, since it would otherwise differ from any device version
    // and read as an update.
    if (serviceVersion.isEmpty())
        return QStringLiteral("An unknown error occurred. Please try again.");
    if (!isUpdate(serviceVersion, deviceVersion))
        return QStringLiteral("<b>Firmware is up to date.</b>");
    return QStringLiteral("<html><p>The firmware has an update available.<br>The most recent "
                          "firmware is <b>%1</b>.</p></html>")
        .arg(serviceVersion.toHtmlEscaped());
}

QString sizeText(int bytes)
{
    // In double, where every int and its thousandth are exact enough; -0
    // becomes 0.
    const qint64 kilobytes = qint64(std::ceil(bytes / 1000.0));
    return QStringLiteral("%1 KB").arg(kilobytes);
}

QString changeLogText(const QString &changeLog)
{
    // A change log of whitespace only counts as none.
    const QString trimmed = changeLog.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("No change log information available.") : trimmed;
}

QString tunewrightButtonText(bool launchMode)
{
    return launchMode ? QStringLiteral("Launch Tunewright") : QStringLiteral("Download Tunewright");
}

QString tunewrightMessage(bool launchMode)
{
    if (launchMode)
        return QStringLiteral("Launch Tovra Tunewright for Windows to update firmware.");
    return QStringLiteral(
        "Tovra Tunewright for Windows is needed to update your device's firmware. Click below to "
        "download the app from Tovra's website.");
}

QString couldNotOpenLinkText()
{
    // The three parts are joined by single spaces, so the web site's address sits between the two
    // halves of the sentence.
    return QStringList{QStringLiteral("Lumaris failed to open the link. Go to"),
                       QString::fromLatin1(Maker::kWebSite),
                       QStringLiteral("to download the Tunewright app.")}
        .join(QLatin1Char(' '));
}

} // namespace FirmwarePageTexts
