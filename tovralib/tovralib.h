// The device library's flat interface: the application's only door into the
// library. Results: 1 success, 0 failure, a count, or -1 where no count can be
// given. Texts are copied into the caller's buffer, cut to its length less one
// and always NUL-terminated. Not safe to call from two threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DeviceInfo.h"

// Flat copy of a catalog lookup.
struct CatalogRecord {
    int32_t productId;
    char hvCode[10];
    char display[100];
    char displayEsata[100];
    bool appTunewright;
    bool appLmx;
};

// ---- Functions the application calls ----------------------------------------
int32_t LibInit(const char *catalogPath);
int32_t LibInitDefault();
void LibShutdown();
int32_t LibRescan(int32_t ignored, int32_t includeUwb, int32_t mode);
int32_t LibScanDevices(int32_t mode);
int32_t LibGetDeviceInfo(int32_t index, DeviceInfo *info);
int32_t LibGetCounterA();
int32_t LibRefreshSmart(int32_t diskNumber, SMART_DATA *smart);
int32_t LibGetFirmwareHash(int32_t diskNumber, char *buffer, size_t length);
int32_t LibFindCatalogByName(const char *name, CatalogRecord *record, int32_t productId);
int32_t LibFindCatalogByProductId(int32_t productId, CatalogRecord *record);
int32_t LibGetProductName(int32_t index, char *buffer, size_t length);
int32_t LibGetMode(int32_t index, int32_t *mode);
int32_t LibGetVolumeLetters(int32_t index, char *buffer, size_t length);

// ---- The rest of the interface ------------------------------------------------
// A device is chosen by its index in the current list; an index outside it
// gives 0 and leaves every output alone. Numeric outputs are written only on
// success unless noted.
void LibGetLastError(char *buffer, size_t length);
int32_t LibGetDeviceCount();
int32_t LibGetCounterB();
// Writes 0 USB, 1 FireWire, 2 SATA or -1 (written also when -1).
int32_t LibGetInterconnect(int32_t index, int32_t *kind);
int32_t LibGetDockVersion(int32_t index, int32_t *version); // written also when -1
int32_t LibGetHvCode(int32_t index, char *buffer, size_t length);
int32_t LibGetProductId(int32_t index, char *buffer, size_t length); // "%04X"
int32_t LibGetVendor(int32_t index, char *buffer, size_t length);
int32_t LibGetFireWireVendorId(int32_t index, char *buffer, size_t length); // "%06X"
int32_t LibGetUsbVendorId(int32_t index, char *buffer, size_t length);      // "%04X"
int32_t LibGetSerialNumber(int32_t index, char *buffer, size_t length);
int32_t LibGetFirmwareNumber(int32_t index, char *buffer, size_t length);
int32_t LibGetChipIdHi(int32_t index, char *buffer, size_t length); // "%02X"
int32_t LibGetChipIdLo(int32_t index, char *buffer, size_t length); // "%08X"
// Writes 1 when the product name contains "Forensic", else 0.
int32_t LibIsForensicProduct(int32_t index, int32_t *forensic);
int32_t LibGetDiskNumber(int32_t index, int32_t *diskNumber);
int32_t LibGetVolumeName(int32_t index, int32_t volume, char *buffer, size_t length);
int32_t LibGetDriveModel(int32_t index, char *buffer, size_t length);
int32_t LibGetDriveSerial(int32_t index, char *buffer, size_t length);
int32_t LibGetDriveFirmware(int32_t index, char *buffer, size_t length);
int32_t LibGetMaxCapacity(int32_t index, uint64_t *sectors);
int32_t LibGetDiskValue(int32_t index, uint64_t *value);
int32_t LibGetHpaSize(int32_t index, uint64_t *sectors);
int32_t LibGetDcoSize(int32_t index, uint64_t *sectors);
int32_t LibGetBayTemperature(int32_t index, int32_t bay, int32_t *temperature);
int32_t LibGetBayHealth(int32_t index, int32_t bay, int32_t *health);
int32_t LibGetTemperature(int32_t index, int32_t *temperature); // bay 0
int32_t LibGetHealth(int32_t index, int32_t *health);           // bay 0
// Copies the whole SMART record; 1 when it holds values read from the drive.
int32_t LibGetSmartData(int32_t index, SMART_DATA *smart);
// The dock's own counts: start/stops, power cycles, bad sectors.
int32_t LibGetDriveValue0(int32_t index, int32_t *value);
int32_t LibGetDriveValue1(int32_t index, int32_t *value);
int32_t LibGetDriveValue2(int32_t index, int32_t *value);
int32_t LibGetDockText(int32_t index, char *buffer, size_t length);
// Dock bytes 0 to 3, then dock flags 0 to 3.
int32_t LibGetDockByte0(int32_t index, int32_t *value);
int32_t LibGetDockByte1(int32_t index, int32_t *value);
int32_t LibGetDockByte2(int32_t index, int32_t *value);
int32_t LibGetDockByte3(int32_t index, int32_t *value);
int32_t LibGetDockByte4(int32_t index, int32_t *value);
int32_t LibGetDockByte5(int32_t index, int32_t *value);
int32_t LibGetDockByte6(int32_t index, int32_t *value);
int32_t LibGetDockByte7(int32_t index, int32_t *value);
int32_t LibGetModelCode(int32_t index, char *buffer, size_t length);
int32_t LibGetHpaDcoMode(int32_t index, int32_t *mode);
// Prints every record to standard output.
void LibDumpDevices();
