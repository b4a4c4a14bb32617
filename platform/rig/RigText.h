// Reading the rig file's numbers, hexadecimal byte strings and texts.
#pragma once

#include "RigModel.h"

#include <cstdint>
#include <string>

namespace rig {

class RigText {
public:
    // Decimal (optionally negative) or 0x-hexadecimal, within [low, high].
    static bool ParseInteger(const std::string &text, int64_t low, int64_t high, int64_t *value);
    // A number for a field of `width` bytes (1 to 8): anything that fits as a
    // signed or an unsigned value; *bits holds its two's-complement pattern.
    static bool ParseField(const std::string &text, unsigned width, uint64_t *bits);
    // Hexadecimal digits in pairs, whitespace ignored.
    static bool ParseHex(const std::string &text, Bytes *bytes);
    // UTF-8 to UTF-16 code units; false for malformed UTF-8.
    static bool Utf8ToUtf16(const std::string &text, std::u16string *units);
    static std::string Hex(uint64_t value, int digits);
};

} // namespace rig
