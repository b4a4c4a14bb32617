// SMART data decoding.
#include "DeviceInfoMgr.h"
#include "DockRecord.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto smart = ExactBuffer(data, size, kSmartBufferSize);
    SMART_DATA values;
    DeviceInfoMgr::DecodeSmart(smart.get(), values);
    // Every decoded value must lie between -1 and 0xFFFF inclusive. Anything else traps, and the
    // fuzzer reports it as a crash.
    for (int32_t v : values.values)
        if (v < -1 || v > 0xFFFF) __builtin_trap();
    return 0;
}
