#include "device/FirmwareHash.h"

#include "DeviceInfo.h"
#include "device/RecordTexts.h"
#include "tovralib.h"

namespace FirmwareHash {

void readFirmwareHash(int diskNumber, QString *hash)
{
    if (!hash) return;
    // Zero-filled, so that nothing but what the library writes can reach the
    // result, and always terminated within the buffer.
    char buffer[40] = {};
    LibGetFirmwareHash(diskNumber, buffer, sizeof buffer);
    *hash = RecordTexts::fieldText(buffer, sizeof buffer - 1);
}

bool isKnownFirmwareHash(const QString &hash)
{
    static const char *const known[] = {
        "32f6ed224e9ef8cb156740e609a619c7",
        "59f5a2a4666921a8634399ba4ef1d89c",
        "d0662c0bfe8129a6905dfa85a014792f",
    };
    for (const char *k : known)
        if (hash == QLatin1String(k)) return true;
    return false;
}

bool hasFirmwareHash(const QString &hash)
{
    return hash.count(QLatin1Char('0')) != hash.size();
}

void storeFirmwareHash(DeviceInfo *info, const QString &hash)
{
    if (!info) return;
    RecordTexts::setFieldText(info->dock.hashText, hash);
    // Judged on what was stored: a longer text may begin with the zeros.
    if (!hasFirmwareHash(RecordTexts::fieldText(info->dock.hashText)))
        RecordTexts::setFieldText(info->dock.hashText, QString());
}

} // namespace FirmwareHash
