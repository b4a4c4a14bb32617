#ifndef DEVICE_H
#define DEVICE_H

#include "DeviceInfo.h"

// The application's record of one scanned device: the library's record,
// copied whole, and the outcome of the last write-block test.
struct Device : DeviceInfo {
    int writeBlockResult = 0; // 0 not tested, 1 read/write, 2 write-blocked, -1 failed
};

#endif
