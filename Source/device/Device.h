#pragma once

#include "DeviceInfo.h"

// The numbers the records hold for these states, named. Stored and logged as
// these very numbers.

// DeviceInfo::interconnect: how the device is attached.
namespace Interconnect {
constexpr int kOther = 0; // or unknown
constexpr int kFireWire = 4;
constexpr int kUsb = 7;
constexpr int kSata = 11; // the scan never reports it; older records may hold it
} // namespace Interconnect

// DockInfo::mode: the read/write state the device reports.
namespace DockMode {
constexpr int kUnknown = -1;
constexpr int kReadWrite = 0;
constexpr int kWriteBlocked = 1;
} // namespace DockMode

// Device::writeBlockResult: the outcome of the last write-block test.
namespace WriteBlockResult {
constexpr int kNotTested = 0;
constexpr int kReadWrite = 1; // the test's file was still there after the remount
constexpr int kWriteBlocked = 2;
constexpr int kFailed = -1;
} // namespace WriteBlockResult

// The application's record of one scanned device: the library's record,
// copied whole, and the outcome of the last write-block test.
struct Device : DeviceInfo {
    // Aligned past the end of DeviceInfo: without it the compiler places the
    // field in DeviceInfo's tail padding, where a byte copy of a library
    // record into the base would overwrite it.
    alignas(8) int writeBlockResult = WriteBlockResult::kNotTested;
};

static_assert(sizeof(Device) >= sizeof(DeviceInfo) + sizeof(int),
              "writeBlockResult must not share DeviceInfo's bytes");
