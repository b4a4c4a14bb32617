// Builds the drive's ATA buffers that a dock returns: the 512-byte IDENTIFY
// DEVICE data and the 362-byte SMART data.
#pragma once

#include "RigModel.h"

#include <optional>
#include <string>
#include <vector>

namespace rig {

class AtaBufferEncoder {
public:
    static constexpr size_t kIdentifySize = 512;
    static constexpr size_t kSmartSize = 362;
    static constexpr size_t kSmartEntries = 30;

    struct SmartAttribute {
        uint8_t id = 0;
        uint64_t raw = 0; // 48 bits
    };

    // `base` (raw bytes, zero-padded) with the texts written over it in ATA
    // word order: two characters a word, the first in the high byte,
    // space-padded. Model: words 27-46, serial: 10-19, firmware: 23-26.
    static bool Identify(const Bytes &base, const std::optional<std::string> &model,
                         const std::optional<std::string> &serial,
                         const std::optional<std::string> &firmware, Bytes *out,
                         std::string *error);

    // `base` (raw bytes, zero-padded) with one 12-byte entry per attribute
    // from offset 2: id at byte 0, raw value at bytes 5-10, LSB first.
    static bool Smart(const Bytes &base, const std::vector<SmartAttribute> &attributes, Bytes *out,
                      std::string *error);
};

} // namespace rig
