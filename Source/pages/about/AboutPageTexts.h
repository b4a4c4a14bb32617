#pragma once

#include <QString>
#include <QtGlobal>

#include "common/RateLimit.h"

namespace app {
struct AppUpdateInfo;
}

// The About page's texts and decisions, apart from its widgets.
namespace AboutPageTexts {

// The notice at the foot of the page; the maker's name and addresses are in
// common/Maker.h.
constexpr const char *kNotice = "Lumaris is a product of Tovra, Inc. All rights reserved.";

// Where the supported-products page lies, given the program's folder.
QString supportedProductsPath(const QString &applicationDir);

// The rate limit of update checks: up to three per run, then one more only
// when the last stored check is more than an hour old (or not in the past).
RateLimit appCheckRateLimit(int requestCount, quint64 nowMs, quint64 lastCheckMs);
// How long a refused check waits, in whole minutes, at least 1; 0 when the
// check is allowed.
int waitMinutes(const RateLimit &limit);

// "Please wait %1 minute%2 before checking for updates."
QString tooManyRequestsText(int minutes);

// The service offers a release newer than the running one.
bool newerReleaseOffered(const app::AppUpdateInfo &info);

} // namespace AboutPageTexts
