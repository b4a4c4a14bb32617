/*
 * Builds a write-blocker record of kSize bytes. The given base bytes, zero-padded, are overwritten
 * from offset 0 by a run of items. Each item is an 8-byte header (status, encoding, type, three
 * zero bytes and a big-endian 16-bit payload length) followed by its payload, and a zero byte
 * after the last item closes the run. Payload turns an item's raw bytes, 16-bit value or text into
 * the stored bytes.
 */
#include "UwbRecordEncoder.h"

#include "RigText.h"

#include <algorithm>
#include <cstring>

namespace rig {

namespace {

// Looks at the first stored byte of 0x0102: 0x01 there means the host stores the high byte first.
bool HostIsBigEndian()
{
    const uint16_t probe = 0x0102;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 0x01;
}

// Uses the first of payload, value and text that is set; an item with none of them gets an empty
// payload. A value of 0x1234 is stored low byte first, as 34 then 12.
bool Payload(const UwbRecordEncoder::Item &item, Bytes *payload, std::string *error)
{
    if (item.payload) {
        *payload = *item.payload;
    } else if (item.value) {
        *payload = {static_cast<uint8_t>(*item.value & 0xFF),
                    static_cast<uint8_t>(*item.value >> 8)};
    } else if (item.text) {
        std::u16string units;
        if (!RigText::Utf8ToUtf16(*item.text, &units)) {
            *error = "item text is not valid UTF-8";
            return false;
        }
        // Encoding 21 is the host's order; every other encoding is written
        // little-endian, which is 20's order.
        bool bigEndian = item.encoding == UwbRecordEncoder::kUtf16Host && HostIsBigEndian();
        payload->clear();
        for (char16_t unit : units) {
            uint8_t low = static_cast<uint8_t>(unit & 0xFF), high = static_cast<uint8_t>(unit >> 8);
            payload->push_back(bigEndian ? high : low);
            payload->push_back(bigEndian ? low : high);
        }
    } else {
        payload->clear();
    }
    return true;
}

} // namespace

bool UwbRecordEncoder::Record(const Bytes &base, const std::vector<Item> &items, Bytes *out,
                              std::string *error)
{
    // A base longer than the record is refused rather than cut short.
    if (base.size() > kSize) {
        *error = "record hex is longer than " + std::to_string(kSize) + " bytes";
        return false;
    }
    Bytes record = base;
    record.resize(kSize, 0);
    size_t offset = 0;
    for (const Item &item : items) {
        Bytes payload;
        if (!Payload(item, &payload, error)) return false;
        // Room for the header, the payload and the closing status byte.
        if (offset + 8 + payload.size() + 1 > kSize) {
            *error = "items do not fit the " + std::to_string(kSize) + "-byte record";
            return false;
        }
        uint8_t *at = record.data() + offset;
        at[0] = item.status;
        at[1] = item.encoding;
        at[2] = item.type;
        at[3] = at[4] = at[5] = 0;
        // A 300-byte payload gives 0x01 then 0x2C.
        at[6] = static_cast<uint8_t>(payload.size() >> 8);
        at[7] = static_cast<uint8_t>(payload.size() & 0xFF);
        std::copy(payload.begin(), payload.end(), at + 8);
        offset += 8 + payload.size();
    }
    // The closing zero lands right after the last payload, in the byte the fit check reserved.
    // With no items, the base bytes stay untouched.
    if (!items.empty()) record[offset] = 0;
    *out = std::move(record);
    return true;
}

} // namespace rig
