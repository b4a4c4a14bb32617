/*
 * Resolves each service's endpoint URL in order: an override set through setFirmware or
 * setAppUpdate, else the environment variable, else the built-in host. The overrides sit behind
 * one mutex because the clients read them on worker threads while a test may set them.
 */
#include "ServiceEndpoints.h"

#include <QMutex>
#include <QMutexLocker>

// The hosts stand for the maker's servers, which are outside the program.
const char ServiceEndpoints::firmwareBuiltIn[] = "http://firmware.example.com/services/soap.php";
const char ServiceEndpoints::appUpdateBuiltIn[] =
    "http://updates.example.com/downloads/app_check_update.php";

const char ServiceEndpoints::firmwareVariable[] = "LMX_FIRMWARE_SERVICE";
const char ServiceEndpoints::appUpdateVariable[] = "LMX_APP_UPDATE_SERVICE";

namespace {

QMutex overrideLock;
QString firmwareOverride;
QString appUpdateOverride;

// The lock covers only the override read; an environment variable that is unset or empty falls
// back to the built-in URL.
QByteArray pick(const QString &override, const char *variable, const char *builtIn)
{
    {
        QMutexLocker locker(&overrideLock);
        if (!override.isEmpty()) return override.toLocal8Bit();
    }
    const QByteArray standIn = qgetenv(variable);
    return standIn.isEmpty() ? QByteArray(builtIn) : standIn;
}

// Storing an empty url makes pick skip the override again.
void store(QString &override, const QString &url)
{
    QMutexLocker locker(&overrideLock);
    override = url;
}

} // namespace

QByteArray ServiceEndpoints::firmware()
{
    return pick(firmwareOverride, firmwareVariable, firmwareBuiltIn);
}

QByteArray ServiceEndpoints::appUpdate()
{
    return pick(appUpdateOverride, appUpdateVariable, appUpdateBuiltIn);
}

void ServiceEndpoints::setFirmware(const QString &url)
{
    store(firmwareOverride, url);
}

void ServiceEndpoints::setAppUpdate(const QString &url)
{
    store(appUpdateOverride, url);
}
