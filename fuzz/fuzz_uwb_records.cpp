// USB write-blocker item lists: the record parser and the hash record.
#include "FuzzInput.h"
#include "UwbRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto buffer = ExactBuffer(data, size, kUwbRecordSize);
    UwbInfoRecord record;
    ParseUwbRecords(buffer.get(), record);
    if (record.text3.size() + record.text4.size() + record.text5.size() > kUwbRecordSize)
        __builtin_trap();
    NarrowUwbText(record.text4);
    uint8_t hash[kUwbHashSize];
    ParseUwbHashRecord(buffer.get(), hash);
    return 0;
}
