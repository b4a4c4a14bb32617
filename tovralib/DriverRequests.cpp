#include "DriverRequests.h"

#include "DeviceInfoMgr.h"

#include <cstring>

namespace {
// Asks for a structure into a full-size buffer and keeps the first `used`
// bytes, whatever the driver wrote beyond them.
bool ReadStructure(host::Connection connection, uint32_t selector, uint8_t *out, size_t used)
{
    uint8_t buffer[kDriverBufferSize] = {};
    size_t size = sizeof buffer;
    if (host::CallStructMethod(connection, selector, buffer, &size) != host::kSuccess) return false;
    std::memcpy(out, buffer, used);
    return true;
}
} // namespace

bool DriverReadDockRecord(host::Connection connection, uint8_t record[kDockRecordSize])
{
    return ReadStructure(connection, DockSelector::kDockRecord, record, kDockRecordSize) &&
           ConvertDockRecord(record);
}

bool DriverReadIdentify(host::Connection connection, uint8_t identify[kIdentifyBufferSize])
{
    std::memset(identify, 0, kIdentifyBufferSize);
    if (!ReadStructure(connection, DockSelector::kIdentify, identify, kIdentifyDataSize))
        return false;
    SwapIdentifyTextWords(identify);
    return true;
}

bool DriverReadSmart(host::Connection connection, uint8_t smart[kSmartBufferSize])
{
    return ReadStructure(connection, DockSelector::kSmart, smart, kSmartBufferSize);
}

bool GetDeviceInfo(host::Connection connection, DeviceInfo &info, bool wantSmart)
{
    uint8_t record[kDockRecordSize];
    if (!DriverReadDockRecord(connection, record)) {
        info.dock.present = false;
        return false;
    }
    if (!DeviceInfoMgr::DecodeDockRecord(record, info)) {
        DeviceInfoMgr::GetInstance()->SetLastError("GetDeviceInfo: Not a supported Tovra device.");
        return false;
    }
    info.drive.present = true;
    info.dock.present = true;

    uint8_t identify[kIdentifyBufferSize];
    if (DriverReadIdentify(connection, identify)) {
        DeviceInfoMgr::DecodeIdentify(identify, info.drive.disk);
        info.drive.present = true;
        info.drive.disk.present = true;
        info.drive.disk.diskNumber = -1;
    }
    if (wantSmart) {
        uint8_t smart[kSmartBufferSize];
        if (DriverReadSmart(connection, smart)) {
            DeviceInfoMgr::DecodeSmart(smart, info.drive.smart);
            info.drive.smartValid = true;
        }
    }
    return true;
}
