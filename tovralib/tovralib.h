// The device library's flat interface: the application's only door into the
// library. Results: 1 success, 0 failure, a count, or -1 where no count can be
// given. Texts are copied into the caller's buffer, cut to its length less one
// and always NUL-terminated. Not safe to call from two threads at once.
#ifndef TOVRALIB_TOVRALIB_H
#define TOVRALIB_TOVRALIB_H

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
void LibGetLastError(char *buffer, size_t length);
int32_t LibGetDeviceCount();
int32_t LibGetCounterB();
void LibDumpDevices();

#endif
