// The program's record of a scanned device (Device) made from a sample of
// SampleDeviceInfo.h, with the outcome of its last write-block test:
//     const Device d = sample::device(sample::usbWriteBlocker(), WriteBlockResult::kWriteBlocked);
#pragma once

#include "SampleDeviceInfo.h"
#include "device/Device.h"

namespace sample {

// writeBlockResult: one of WriteBlockResult's (device/Device.h).
inline Device device(const DeviceInfo &info, int writeBlockResult = WriteBlockResult::kNotTested)
{
    Device d;
    static_cast<DeviceInfo &>(d) = info;
    d.writeBlockResult = writeBlockResult;
    return d;
}

} // namespace sample
