#ifndef ABOUTPAGETEXTS_H
#define ABOUTPAGETEXTS_H

#include <QString>
#include <QtGlobal>

namespace app {
struct AppUpdateInfo;
}

// The About page's texts and decisions, apart from its widgets.
namespace AboutPageTexts {

// The notice at the foot of the page; the maker's name and addresses are in
// common/Maker.h.
constexpr const char *kNotice = "Lumaris is a product of Tovra, Inc. All rights reserved.";

// The "External Link" question, for the e-mail client or the web browser.
QString externalLinkQuestion(bool email);

// Where the supported-products page lies, given the program's folder.
QString supportedProductsPath(const QString &applicationDir);

// The rate limit of update checks: up to three per run, then one more only
// when the last stored check is more than an hour old (or not in the past).
struct RateLimit {
    bool refused = false;
    bool resetCount = false; // allowed again: the count starts over
    int minutes = 0;         // refused: how long to wait, at least 1
};
RateLimit appCheckRateLimit(int requestCount, quint64 nowMs, quint64 lastCheckMs);

// "Please wait %1 minute%2 before checking for updates."
QString tooManyRequestsText(int minutes);

// The service offers a release newer than the running one.
bool newerReleaseOffered(const app::AppUpdateInfo &info);

} // namespace AboutPageTexts

#endif
