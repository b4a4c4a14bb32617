#include "records/AppSettings.h"

#include <QSettings>

namespace {

QVariant read(const char *key, const QVariant &fallback)
{
    QSettings settings(QStringLiteral("Tovra"), QStringLiteral("LMX"));
    return settings.value(QLatin1String(key), fallback);
}

void write(const char *key, const QVariant &value)
{
    QSettings settings(QStringLiteral("Tovra"), QStringLiteral("LMX"));
    settings.setValue(QLatin1String(key), value);
}

} // namespace

namespace AppSettings {

bool detectHash()
{
    return read("detect/hash", false).toBool();
}
bool detectWbTest()
{
    return read("detect/wbtest", false).toBool();
}
bool warnRescan()
{
    return read("warn/rescan", true).toBool();
}
bool warnWbTest()
{
    return read("warn/wbtest", true).toBool();
}
bool warnCheck()
{
    return read("warn/check", true).toBool();
}
bool warnLink()
{
    return read("warn/link", true).toBool();
}
int reportType()
{
    return read("report/type", 0).toInt();
}
int appCheckFrequency()
{
    return read("appCheckFrequency", 0).toInt();
}
qulonglong lastFirmwareCheck()
{
    return read("lastFirmwareCheck", 0).toULongLong();
}
qulonglong lastAppCheck()
{
    return read("lastAppCheck", 0).toULongLong();
}

void setDetect(const bool &hash, const bool &wbtest)
{
    QSettings settings(QStringLiteral("Tovra"), QStringLiteral("LMX"));
    settings.setValue(QStringLiteral("detect/hash"), hash);
    settings.setValue(QStringLiteral("detect/wbtest"), wbtest);
}

void setWarnings(const bool &rescan, const bool &wbtest, const bool &check, const bool &link)
{
    QSettings settings(QStringLiteral("Tovra"), QStringLiteral("LMX"));
    settings.setValue(QStringLiteral("warn/rescan"), rescan);
    settings.setValue(QStringLiteral("warn/wbtest"), wbtest);
    settings.setValue(QStringLiteral("warn/check"), check);
    settings.setValue(QStringLiteral("warn/link"), link);
}

void setReportType(int type)
{
    write("report/type", type);
}

void setAppCheckFrequency(int frequency)
{
    write("appCheckFrequency", frequency);
}

void setLastFirmwareCheck(qulonglong msecsSinceEpoch)
{
    write("lastFirmwareCheck", msecsSinceEpoch);
}

void setLastAppCheck(qulonglong msecsSinceEpoch)
{
    write("lastAppCheck", msecsSinceEpoch);
}

} // namespace AppSettings
