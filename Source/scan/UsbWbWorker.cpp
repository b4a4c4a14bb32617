#include "scan/UsbWbWorker.h"

#include "device/FirmwareHash.h"

void UsbWbWorker::calculateFirmwareHash(int diskNumber)
{
    QString hash;
    readFirmwareHash(diskNumber, &hash);
    emit firmwareHashComplete(hash, isKnownFirmwareHash(hash));
}
