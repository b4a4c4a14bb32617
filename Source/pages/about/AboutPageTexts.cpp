#include "pages/about/AboutPageTexts.h"

#include "AppUpdateSoap.h"

namespace AboutPageTexts {

QString externalLinkQuestion(bool email)
{
    return QStringLiteral("This will open the link in your default %1. Would you like to continue?")
        .arg(email ? QStringLiteral("email client") : QStringLiteral("web browser"));
}

QString supportedProductsPath(const QString &applicationDir)
{
    return applicationDir + QStringLiteral("/../Resources/SupportedProducts.html");
}

RateLimit appCheckRateLimit(int requestCount, quint64 nowMs, quint64 lastCheckMs)
{
    RateLimit limit;
    if (requestCount < 3) return limit;
    // Unsigned on purpose: a last check in the future (or never, 0) is far
    // away and lets the check through.
    if (nowMs - lastCheckMs >= 3600001) {
        limit.resetCount = true;
        return limit;
    }
    const qint64 seconds = (qint64(nowMs) - qint64(lastCheckMs)) / 1000;
    const int s = int(seconds < 0 ? -seconds : seconds);
    limit.refused = true;
    limit.minutes = qMax((3600 - s) / 60, 1);
    return limit;
}

QString tooManyRequestsText(int minutes)
{
    return QStringLiteral("Please wait %1 minute%2 before checking for updates.")
        .arg(minutes)
        .arg(minutes == 1 ? QString() : QStringLiteral("s"));
}

bool newerReleaseOffered(const app::AppUpdateInfo &info)
{
    return info.currentApp.available && info.currentApp.versionIndex > info.versionIndex;
}

} // namespace AboutPageTexts
