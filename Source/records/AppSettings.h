#pragma once

#include <QtGlobal>

// The user's settings, stored under "Tovra"/"LMX". Every accessor opens the
// store afresh, so accessors may run on any thread and need no lock.
namespace AppSettings {

// The store's organisation and application names: where it lies on disk.
constexpr const char *kOrganisation = "Tovra";
constexpr const char *kApplication = "LMX";

bool detectHash();
bool detectWbTest();
bool warnRescan();
bool warnWbTest();
bool warnCheck();
bool warnLink();
int reportType();               // 0 HTML, 1 text
int appCheckFrequency();        // 0 never, 1 daily, 2 weekly, 3 monthly
qulonglong lastFirmwareCheck(); // ms since the epoch, 0 never
qulonglong lastAppCheck();      // ms since the epoch, 0 never

void setDetect(const bool &hash, const bool &wbtest);
void setWarnings(const bool &rescan, const bool &wbtest, const bool &check, const bool &link);
void setReportType(int type);
void setAppCheckFrequency(int frequency);
void setLastFirmwareCheck(qulonglong msecsSinceEpoch);
void setLastAppCheck(qulonglong msecsSinceEpoch);

} // namespace AppSettings
