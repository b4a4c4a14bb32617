#include "DockRecord.h"

#include <algorithm>

namespace {
void ReverseField(uint8_t *record, size_t offset, size_t size)
{
    std::reverse(record + offset, record + offset + size);
}

void SwapWords(uint8_t *bytes, size_t firstWord, size_t lastWord)
{
    for (size_t w = firstWord; w <= lastWord; ++w)
        std::swap(bytes[2 * w], bytes[2 * w + 1]);
}
} // namespace

bool ConvertDockRecord(uint8_t record[kDockRecordSize])
{
    if (record[0] == 0xEC && record[1] == 0x5A) return true;
    if (record[0] != 0x5A || record[1] != 0xEC) return false;
    // The record came as 16-bit words of the other order: exchange the bytes
    // of every word, then turn each wider number round as a whole.
    SwapWords(record, 0, kDockRecordSize / 2 - 1);
    using namespace DockOffset;
    for (size_t offset : {kReserved, kProductId})
        ReverseField(record, offset, 2);
    for (size_t offset : {kFireWireVendorId, kUsbVendorId, kChipIdLo, kDriveValues,
                          kDriveValues + 4, kDriveValues + 8})
        ReverseField(record, offset, 4);
    for (size_t offset : {kMaxCapacity, kVisibleCapacity, kNativeMax})
        ReverseField(record, offset, 8);
    return true;
}

void SwapIdentifyTextWords(uint8_t identify[kIdentifyDataSize])
{
    SwapWords(identify, 10, 19); // serial number
    SwapWords(identify, 23, 26); // firmware revision
    SwapWords(identify, 27, 46); // model number
}
