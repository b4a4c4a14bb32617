/*
 * Wraps the driver's user-client connection. Open connects and sends the open request, and Close
 * sends the close request and disconnects. Each request passes through Command, which picks the
 * argument layout from the selector. mConnection is 0 while closed, which is what IsOpen and Close
 * test, and the destructor closes a connection that is still open. Record reads go through
 * ReadRecord, which logs and refuses buffers under 256 bytes.
 */
#include "hvUwbDeviceInterface.h"

#include "hvFormat.h"
#include "hvLog.h"

#include <cstdint>

// Yields the condition's truth; when it is false, the expression text, file and line are logged
// first.
#define UWB_ASSERT(condition)                                                                      \
    ((condition) ? true                                                                            \
                 : (UwbLog(kUwbError, FormatToRing("ASSERT FAILED: %s\nFILE: %s\nLINE: %d",        \
                                                   #condition, __FILE__, __LINE__)),               \
                    false))

hvUwbDeviceInterface::~hvUwbDeviceInterface()
{
    Close();
}

bool hvUwbDeviceInterface::Open(host::Entry service)
{
    host::Connection connection = 0;
    const host::Result result = host::OpenUserClient(service, 0, &connection);
    if (result != host::kSuccess) {
        UwbLog(kUwbError, FormatToRing("IOServiceOpen returned %d", result));
        // Left at 0 so IsOpen reports false and Close does nothing.
        mConnection = 0;
        return false;
    }
    mConnection = connection;
    return Command(host::UwbSelector::kOpen, nullptr, 0, nullptr);
}

void hvUwbDeviceInterface::Close()
{
    if (!mConnection) return;
    Command(host::UwbSelector::kClose, nullptr, 0, nullptr);
    host::CloseUserClient(mConnection);
    mConnection = 0;
}

bool hvUwbDeviceInterface::Command(uint32_t selector, void *buffer, size_t size, uint64_t *output)
{
    switch (selector) {
    case host::UwbSelector::kOpen:
    case host::UwbSelector::kClose: {
        uint32_t outputCount = 0;
        return host::CallScalarMethod(mConnection, selector, nullptr, 0, nullptr, &outputCount) ==
               host::kSuccess;
    }
    case host::UwbSelector::kDeviceRecord:
    case host::UwbSelector::kDriveRecord:
    case host::UwbSelector::kHashRecord: {
        const uint64_t input[2] = {uint64_t(reinterpret_cast<uintptr_t>(buffer)),
                                   uint64_t(size) & 0xFFFFFFFFu};
        uint64_t result[1] = {0};
        uint32_t outputCount = 1;
        const bool ok = host::CallScalarMethod(mConnection, selector, input, 2, result,
                                               &outputCount) == host::kSuccess;
        // The output is written only when the call succeeded and the driver returned at least one
        // value.
        if (ok && output && outputCount >= 1) *output = result[0];
        return ok;
    }
    default: return false;
    }
}

bool hvUwbDeviceInterface::ReadRecord(uint32_t selector, void *buffer, size_t bufferSize,
                                      uint64_t *output)
{
    if (!UWB_ASSERT(bufferSize >= 256)) return false;
    return Command(selector, buffer, bufferSize, output);
}

bool hvUwbDeviceInterface::ReadDeviceRecord(void *buffer, size_t size, uint64_t *output)
{
    return ReadRecord(host::UwbSelector::kDeviceRecord, buffer, size, output);
}

bool hvUwbDeviceInterface::ReadDriveRecord(void *buffer, size_t size, uint64_t *output)
{
    return ReadRecord(host::UwbSelector::kDriveRecord, buffer, size, output);
}

bool hvUwbDeviceInterface::ReadHashRecord(void *buffer, size_t size, uint64_t *output)
{
    return ReadRecord(host::UwbSelector::kHashRecord, buffer, size, output);
}
