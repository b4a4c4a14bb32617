/*
 * Reads a disk's firmware hash and reports it with whether it is known.
 */
#include "scan/UsbWbWorker.h"

#include "device/FirmwareHash.h"

void UsbWbWorker::calculateFirmwareHash(int diskNumber)
{
    QString hash;
    FirmwareHash::readFirmwareHash(diskNumber, &hash);
    emit firmwareHashComplete(hash, FirmwareHash::isKnownFirmwareHash(hash));
}
