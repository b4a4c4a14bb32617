/*
 * Keeps the About page's update-check rate limit and its texts apart from the widgets.
 * appCheckRateLimit feeds fixed limits into RateLimit::decide, waitMinutes turns a refusal into
 * whole minutes for tooManyRequestsText, and newerReleaseOffered decides whether the update dialog
 * opens.
 */
#include "pages/about/AboutPageTexts.h"

#include "AppUpdateSoap.h"

namespace AboutPageTexts {

namespace {
constexpr int kFreeChecks = 3;
constexpr quint64 kWindowMs = 3600000;
} // namespace

QString supportedProductsPath(const QString &applicationDir)
{
    return applicationDir + QStringLiteral("/../Resources/SupportedProducts.html");
}

RateLimit appCheckRateLimit(int requestCount, quint64 nowMs, quint64 lastCheckMs)
{
    return RateLimit::decide(requestCount, kFreeChecks, kWindowMs, nowMs, lastCheckMs);
}

int waitMinutes(const RateLimit &limit)
{
    // Seconds are truncated to minutes and then raised to at least 1: 150 seconds gives 2, and 30
    // seconds gives 1 rather than 0.
    return limit.allowed ? 0 : qMax(limit.waitSeconds / 60, 1);
}

QString tooManyRequestsText(int minutes)
{
    return QStringLiteral("Please wait %1 minute%2 before checking for updates.")
        .arg(minutes)
        .arg(minutes == 1 ? QString() : QStringLiteral("s"));
}

bool newerReleaseOffered(const app::AppUpdateInfo &info)
{
    // The index must be strictly greater, so an equal index offers nothing.
    return info.currentApp.available && info.currentApp.versionIndex > info.versionIndex;
}

} // namespace AboutPageTexts
