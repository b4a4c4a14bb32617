#include "AppSettingsReset.h"

#include <QSettings>

void ResetAppSettings()
{
    QSettings settings(QStringLiteral("Tovra"), QStringLiteral("LMX"));
    settings.clear();
    settings.sync();
}
