#include "ServiceEndpoints.h"

#include <QMutex>
#include <QMutexLocker>

// The hosts stand for the maker's servers, which are outside the program.
const char ServiceEndpoints::firmwareBuiltIn[] = "http://firmware.example.com/services/soap.php";
const char ServiceEndpoints::appUpdateBuiltIn[] =
    "http://updates.example.com/downloads/app_check_update.php";

namespace {

QMutex overrideLock;
QString firmwareOverride;
QString appUpdateOverride;

QByteArray pick(const QString &override, const char *builtIn)
{
    QMutexLocker locker(&overrideLock);
    return override.isEmpty() ? QByteArray(builtIn) : override.toLocal8Bit();
}

void store(QString &override, const QString &url)
{
    QMutexLocker locker(&overrideLock);
    override = url;
}

} // namespace

QByteArray ServiceEndpoints::firmware()
{
    return pick(firmwareOverride, firmwareBuiltIn);
}

QByteArray ServiceEndpoints::appUpdate()
{
    return pick(appUpdateOverride, appUpdateBuiltIn);
}

void ServiceEndpoints::setFirmware(const QString &url)
{
    store(firmwareOverride, url);
}

void ServiceEndpoints::setAppUpdate(const QString &url)
{
    store(appUpdateOverride, url);
}
