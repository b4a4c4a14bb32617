/*
 * Translates between the Settings page's eight controls and the stored settings, and picks the
 * status line's text. stored() reads each value through AppSettings and save() writes them back.
 * The page compares what it saved with a fresh stored() to choose saveStatus's text. Both status
 * functions rest on operator==, which compares every field.
 */
#include "pages/settings/SettingsPageRules.h"

#include <QStringList>

#include "records/AppSettings.h"

bool SettingsControls::operator==(const SettingsControls &o) const
{
    return detectHash == o.detectHash && detectWbTest == o.detectWbTest &&
           warnRescan == o.warnRescan && warnWbTest == o.warnWbTest && warnCheck == o.warnCheck &&
           warnLink == o.warnLink && fileType == o.fileType && checkFrequency == o.checkFrequency;
}

namespace SettingsPageRules {

const char *const kChangesSaved = "Changes saved.";
const char *const kChangesNotSaved = "Changes not yet saved.";
const char *const kInStep = " ";

QStringList fileTypeItems()
{
    return {QStringLiteral("HTML"), QStringLiteral("Text")};
}

QStringList checkFrequencyItems()
{
    return {QStringLiteral("Never"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
            QStringLiteral("Monthly")};
}

SettingsControls defaults()
{
    return SettingsControls();
}

namespace {

int shownIndex(int stored, int itemCount)
{
    // An index outside the list falls back to 0: a stored 5 with the two file types shows HTML,
    // and so does -1.
    return stored >= 0 && stored < itemCount ? stored : 0;
}

} // namespace

SettingsControls stored()
{
    SettingsControls c;
    c.detectHash = AppSettings::detectHash();
    c.detectWbTest = AppSettings::detectWbTest();
    c.warnRescan = AppSettings::warnRescan();
    c.warnWbTest = AppSettings::warnWbTest();
    c.warnCheck = AppSettings::warnCheck();
    c.warnLink = AppSettings::warnLink();
    // The counts come from the same lists the combo boxes are filled with, so a new item widens
    // the accepted range at once.
    c.fileType = shownIndex(AppSettings::reportType(), fileTypeItems().size());
    c.checkFrequency = shownIndex(AppSettings::appCheckFrequency(), checkFrequencyItems().size());
    return c;
}

void save(const SettingsControls &c)
{
    AppSettings::setDetect(c.detectHash, c.detectWbTest);
    AppSettings::setWarnings(c.warnRescan, c.warnWbTest, c.warnCheck, c.warnLink);
    AppSettings::setReportType(c.fileType);
    AppSettings::setAppCheckFrequency(c.checkFrequency);
}

QString changeStatus(const SettingsControls &snapshot, const SettingsControls &controls)
{
    return QString::fromLatin1(snapshot == controls ? kInStep : kChangesNotSaved);
}

QString saveStatus(const SettingsControls &saved, const SettingsControls &readBack)
{
    return QString::fromLatin1(saved == readBack ? kChangesSaved : kChangesNotSaved);
}

} // namespace SettingsPageRules
