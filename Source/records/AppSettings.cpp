#include "records/AppSettings.h"

#include <QSettings>

namespace {

// The user's store, opened for one accessor.
struct Store : QSettings {
    Store()
        : QSettings(QLatin1String(AppSettings::kOrganisation),
                    QLatin1String(AppSettings::kApplication))
    {
    }
};

QVariant read(const char *key, const QVariant &fallback)
{
    return Store().value(QLatin1String(key), fallback);
}

// A switch reads as on or off only when its store says so: true, false, 1 or
// 0 in any case. Anything else (a text an editor left, an empty value) reads
// as the default: a stray word must not switch on writes to every drive.
bool readBool(const char *key, bool fallback)
{
    const QVariant stored = read(key, fallback);
    if (stored.userType() == QMetaType::Bool) return stored.toBool();
    const QString text = stored.toString(); // empty for a list or an invalid value
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

void write(const char *key, const QVariant &value)
{
    Store().setValue(QLatin1String(key), value);
}

} // namespace

namespace AppSettings {

bool detectHash()
{
    return readBool("detect/hash", false);
}
bool detectWbTest()
{
    return readBool("detect/wbtest", false);
}
bool warnRescan()
{
    return readBool("warn/rescan", true);
}
bool warnWbTest()
{
    return readBool("warn/wbtest", true);
}
bool warnCheck()
{
    return readBool("warn/check", true);
}
bool warnLink()
{
    return readBool("warn/link", true);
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
    Store settings;
    settings.setValue(QStringLiteral("detect/hash"), hash);
    settings.setValue(QStringLiteral("detect/wbtest"), wbtest);
}

void setWarnings(const bool &rescan, const bool &wbtest, const bool &check, const bool &link)
{
    Store settings;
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
