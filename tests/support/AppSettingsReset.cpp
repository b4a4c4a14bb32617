/*
 * Clears the program's settings store and syncs it, so the empty store is written at once.
 */
#include "AppSettingsReset.h"

#include <QSettings>

#include "records/AppSettings.h"

void ResetAppSettings()
{
    QSettings settings(QLatin1String(AppSettings::kOrganisation),
                       QLatin1String(AppSettings::kApplication));
    settings.clear();
    settings.sync();
}
