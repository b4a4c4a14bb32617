// The connection to a USB write-blocker through the driver's user client and
// its requests: open, close and the three record reads.
#pragma once

#include "Host.h"

#include <cstddef>
#include <cstdint>

class hvUwbDeviceInterface {
public:
    hvUwbDeviceInterface() = default;
    ~hvUwbDeviceInterface(); // closes a connection that is still open

    // Opens the user client on the write-blocker's driver object and sends
    // the open request; its result.
    bool Open(host::Entry service);
    void Close();
    bool IsOpen() const { return mConnection != 0; }

    // Open and close go without arguments; the three record reads with the
    // buffer's address and size and one output. True when the call returned 0.
    bool Command(uint32_t selector, void *buffer, size_t size, uint64_t *output);

    // The buffers must hold at least 256 bytes.
    bool ReadDeviceRecord(void *buffer, size_t size, uint64_t *output = nullptr);
    bool ReadDriveRecord(void *buffer, size_t size, uint64_t *output = nullptr);
    bool ReadHashRecord(void *buffer, size_t size, uint64_t *output = nullptr);

private:
    hvUwbDeviceInterface(const hvUwbDeviceInterface &) = delete;
    hvUwbDeviceInterface &operator=(const hvUwbDeviceInterface &) = delete;

    bool ReadRecord(uint32_t selector, void *buffer, size_t size, uint64_t *output);

    host::Connection mConnection = 0;
};
