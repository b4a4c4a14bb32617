// IDENTIFY data: the text-word exchange, then decoding into a DiskInfo.
#include "DeviceInfoMgr.h"
#include "DockRecord.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input is zero-padded or cut to the decoder's buffer size, so any read past the buffer is
    // caught.
    auto identify = ExactBuffer(data, size, kIdentifyBufferSize);
    SwapIdentifyTextWords(identify.get());
    DiskInfo disk;
    DeviceInfoMgr::DecodeIdentify(identify.get(), disk);
    // Each of the four decoded texts must end with a NUL inside its own field, or the run traps.
    if (!memchr(disk.vendor, 0, sizeof disk.vendor) || !memchr(disk.model, 0, sizeof disk.model) ||
        !memchr(disk.serialNumber, 0, sizeof disk.serialNumber) ||
        !memchr(disk.firmware, 0, sizeof disk.firmware))
        __builtin_trap();
    return 0;
}
