/*
 * Wraps the driver's user client. WithDockConnection sends begin, runs the callback, then end and
 * a close, so reads belong inside that callback. After ReadStructure, the dock record is brought
 * to native order and the IDENTIFY text words are swapped.
 */
#include "DriverRequests.h"

#include <cstring>

namespace {
// Asks for a structure into a full-size buffer and keeps the first `used`
// bytes, whatever the driver wrote beyond them.
bool ReadStructure(host::Connection connection, uint32_t selector, uint8_t *out, size_t used)
{
    uint8_t buffer[kDriverBufferSize] = {};
    size_t size = sizeof buffer;
    // The size the driver reports back goes unchecked. used must not exceed 512; the callers pass
    // 256, 512 and 362.
    if (host::CallStructMethod(connection, selector, buffer, &size) != host::kSuccess) return false;
    std::memcpy(out, buffer, used);
    return true;
}
} // namespace

void WithDockConnection(host::Entry driver, const std::function<void(host::Connection)> &use)
{
    host::Connection connection = 0;
    if (host::OpenUserClient(driver, 0, &connection) != host::kSuccess || !connection) return;
    uint32_t none = 0;
    // The results of the begin and end requests are ignored.
    host::CallScalarMethod(connection, host::DockSelector::kBegin, nullptr, 0, nullptr, &none);
    use(connection);
    none = 0;
    host::CallScalarMethod(connection, host::DockSelector::kEnd, nullptr, 0, nullptr, &none);
    host::CloseUserClient(connection);
}

bool DriverReadDockRecord(host::Connection connection, uint8_t record[kDockRecordSize])
{
    return ReadStructure(connection, host::DockSelector::kDockRecord, record, kDockRecordSize) &&
           ConvertDockRecord(record);
}

bool DriverReadIdentify(host::Connection connection, uint8_t identify[kIdentifyBufferSize])
{
    // Clears all 528 bytes, so the 16 spare bytes past the copied 512 read as zero.
    std::memset(identify, 0, kIdentifyBufferSize);
    if (!ReadStructure(connection, host::DockSelector::kIdentify, identify, kIdentifyDataSize))
        return false;
    SwapIdentifyTextWords(identify);
    return true;
}

bool DriverReadSmart(host::Connection connection, uint8_t smart[kSmartBufferSize])
{
    return ReadStructure(connection, host::DockSelector::kSmart, smart, kSmartBufferSize);
}
