// Builds the 512-byte item lists that a USB write-blocker returns for its
// device, drive and firmware-hash records. An item: status, text encoding,
// type, three zero bytes, the payload length big-endian, the payload; the
// list ends with a zero status byte.
#pragma once

#include "RigModel.h"

#include <optional>
#include <string>
#include <vector>

namespace rig {

class UwbRecordEncoder {
public:
    static constexpr size_t kSize = 512;
    static constexpr uint8_t kUtf16Little = 20;
    static constexpr uint8_t kUtf16Host = 21;

    struct Item {
        uint8_t status = 1;
        uint8_t encoding = kUtf16Little;
        uint8_t type = 0;
        std::optional<uint16_t> value;   // 16-bit little-endian payload
        std::optional<std::string> text; // UTF-16 payload in `encoding`
        std::optional<Bytes> payload;    // raw payload, wins over both
    };

    // `base` (raw bytes, zero-padded), then the items from offset 0 and the
    // closing zero status byte when there are items.
    static bool Record(const Bytes &base, const std::vector<Item> &items, Bytes *out,
                       std::string *error);
};

} // namespace rig
