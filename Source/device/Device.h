#ifndef DEVICE_H
#define DEVICE_H

#include "DeviceInfo.h"

// The application's record of one scanned device: the library's record,
// copied whole, and the outcome of the last write-block test.
struct Device : DeviceInfo {
    // Aligned past the end of DeviceInfo: without it the compiler places the
    // field in DeviceInfo's tail padding, where a byte copy of a library
    // record into the base would overwrite it.
    alignas(8) int writeBlockResult = 0; // 0 not tested, 1 read/write, 2 write-blocked, -1 failed
};

static_assert(sizeof(Device) >= sizeof(DeviceInfo) + sizeof(int),
              "writeBlockResult must not share DeviceInfo's bytes");

#endif
