/*
 * Reads the disk's firmware hash and reports it with its known-list verdict.
 */
#include "UsbWbWorker.h"

#include "FirmwareHash.h"

void UsbWbWorker::calculateFirmwareHash(int diskNumber)
{
    QString hash;
    readFirmwareHash(diskNumber, &hash);
    emit firmwareHashComplete(hash, isKnownFirmwareHash(hash));
}
