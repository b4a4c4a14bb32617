// The maker's driver as the library reaches it through the host seam, for
// tests of the rig's devices: find a device's driver object, open its user
// client and make the dock and write-blocker calls.
#pragma once

#include "Host.h"

#include <QByteArray>

#include <string>

namespace userclient {

// The driver object above the block-storage entry with that BSD name (0
// when none); every handle but the result is released.
host::Entry Driver(const std::string &bsd);
// A user-client connection to that device's driver (0 when it fails).
host::Connection Open(const std::string &bsd);
// Dock structure selector: the bytes returned, or a null array on failure.
QByteArray Struct(host::Connection connection, uint32_t selector);
// Write-blocker selector 5, 6 or 7 into a zeroed 512-byte buffer.
QByteArray UwbRecord(host::Connection connection, uint32_t selector,
                     host::Result *result = nullptr);

} // namespace userclient
