/*
 * Decodes the item lists a USB write-blocker returns. ParseUwbRecords walks a 512-byte record item
 * by item and keeps types 1 to 7 in a UwbInfoRecord. ParseUwbHashRecord takes the payload of the
 * first item of a hash record, and NarrowUwbText turns a parsed text into single bytes. Item
 * lengths are read big-endian and numeric payloads little-endian, through hvByteOrder.h. On a
 * big-endian host ParseUwbRecords rewrites little-endian texts inside the caller's buffer and
 * relabels them, so parsing changes the buffer.
 */
#include "UwbRecords.h"

#include "hvByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kStatusError = 0x80;

std::wstring ReadHostOrderText(const uint8_t *payload, size_t length)
{
    std::wstring text;
    // Whole 16-bit units are read in host order and an odd last byte is dropped: a length of 5
    // gives two characters.
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint16_t unit;
        std::memcpy(&unit, payload + i, 2);
        text.push_back(wchar_t(unit));
    }
    return text;
}
} // namespace

bool ParseUwbRecords(uint8_t *buffer, UwbInfoRecord &record)
{
    const uint8_t hostEncoding = IsBigEndianHost() ? kUwbEncodingUtf16Host : kUwbEncodingUtf16Le;
    size_t offset = 0;
    while (offset < kUwbRecordSize) {
        uint8_t *item = buffer + offset;
        const uint8_t status = item[0];
        if (status == 0) return true;
        if (status & kStatusError) return false;
        // The header must fit before its length at bytes 6 and 7 is read; a cut-off tail ends the
        // walk with true.
        if (kUwbRecordSize - offset < kUwbItemHeaderSize) break;
        const size_t length = ReadBigEndian16(item + 6);
        if (kUwbRecordSize - offset - kUwbItemHeaderSize < length) break;
        uint8_t *payload = item + kUwbItemHeaderSize;
        const uint8_t type = item[2];

        if (type == 1 || type == 2 || type == 6 || type == 7) {
            // A 16-bit little-endian number; a short payload gives what it has.
            uint8_t bytes[2] = {};
            std::memcpy(bytes, payload, std::min<size_t>(length, 2));
            const uint32_t value = ReadLittleEndian16(bytes);
            if (type == 1) record.value1 = value;
            if (type == 2) record.value2 = value;
            if (type == 6) record.value6 = value;
            if (type == 7) record.value7 = value;
        } else if (type == 3 || type == 4 || type == 5) {
            if (IsBigEndianHost() && item[1] == kUwbEncodingUtf16Le) {
                for (size_t i = 0; i + 1 < length; i += 2)
                    std::swap(payload[i], payload[i + 1]);
                item[1] = kUwbEncodingUtf16Host;
            }
            // Texts in any other encoding are skipped; a little-endian text on a big-endian host
            // was just swapped and relabelled, so it matches here.
            if (item[1] == hostEncoding) {
                std::wstring text = ReadHostOrderText(payload, length);
                if (type == 3) record.text3 = text;
                if (type == 4) record.text4 = text;
                if (type == 5) record.text5 = text;
            }
        }
        offset += kUwbItemHeaderSize + length;
    }
    return true;
}

bool ParseUwbHashRecord(const uint8_t *buffer, uint8_t hash[kUwbHashSize])
{
    const uint8_t status = buffer[0];
    if (status == 0 || (status & kStatusError)) return false;
    if (ReadBigEndian16(buffer + 6) != kUwbHashSize) return false;
    std::memcpy(hash, buffer + kUwbItemHeaderSize, kUwbHashSize);
    return true;
}

std::string NarrowUwbText(const std::wstring &text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t unit : text)
        narrow.push_back(char(uint32_t(unit) & 0xFF));
    return narrow;
}
