// The library's one process-wide manager: finds the maker's devices behind
// its driver, reads each one (docks with the dock requests, USB write-blockers
// with their own), adds the drive's volumes and sector size, and keeps one
// DeviceInfo per device in scan order. One thread at a time.
#pragma once

#include "DeviceInfo.h"
#include "Host.h"
#include "hvSingleton.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DeviceInfoMgr : public hvSingleton<DeviceInfoMgr> {
public:
    DeviceInfoMgr();
    ~DeviceInfoMgr() override;

    // Empties the list and enumerates again; the number of records, or -1
    // when the registry cannot be searched. Mode 1 reads SMART data too.
    int32_t Scan(int32_t mode, bool includeUwb);

    bool IsUwbDevice(host::Entry driver);
    bool GetUwbDeviceInfo(DeviceInfo &info, host::Entry driver);
    void GetVolumes(DeviceInfo &info, host::Entry entry);
    // Re-reads the SMART data of the dock drive diskN into smart.
    bool RefreshSmart(int32_t diskNumber, SMART_DATA &smart);
    // Reads the firmware hash of the USB write-blocker diskN into the
    // buffer; the buffer is left alone when there is no such write-blocker.
    void GetFirmwareHash(int32_t diskNumber, char *buffer, size_t size);

    // The record at an index (byId false) or with that id; a fresh record
    // when there is none.
    DeviceInfo GetDevice(int32_t number, bool byId) const;
    int32_t DeviceCount() const;
    const std::vector<DeviceInfo> &Devices() const { return mDevices; }
    uint32_t CounterA() const { return counterA; }
    uint32_t CounterB() const { return counterB; }
    std::string LastError() const { return mLastError; }
    void SetLastError(const std::string &text) { mLastError = text; }

    // Decoders of the dock's buffers (see DockRecord.h); raw bytes in.
    static bool DecodeDockRecord(const uint8_t *record, DeviceInfo &info);
    static void DecodeIdentify(const uint8_t *identify, DiskInfo &disk);
    static void DecodeSmart(const uint8_t *smart, SMART_DATA &data);

    // Removes leading and trailing white space in place.
    static void Trim(std::string &text);

private:
    // Calls visit(entry, driver) for each block-storage entry whose parent
    // is the maker's driver, until visit returns false. False when the
    // registry cannot be searched.
    bool WalkDriverEntries(const std::function<bool(host::Entry, host::Entry)> &visit);
    bool ReadDock(DeviceInfo &info, host::Entry entry, host::Entry driver, bool wantSmart);

    std::vector<DeviceInfo> mDevices;
    // The mount table read at the start of the scan in progress; null
    // outside a scan, when GetVolumes reads the table itself.
    class ScanMounts;
    const ScanMounts *mScanMounts = nullptr;
    uint32_t counterA = 0; // kept for the flat interface; nothing changes them
    uint32_t counterB = 0;
    std::string mLastError = "No error.";
};

// Reads one dock on an open connection: dock record, IDENTIFY data and, when
// asked, SMART data. False when the record cannot be read or decoded.
bool GetDeviceInfo(host::Connection connection, DeviceInfo &info, bool wantSmart);
