/*
 * Parses the rig file's numeric and text fields into machine values: integers in a range,
 * fixed-width fields as bit patterns, hexadecimal byte strings, and UTF-8 text as UTF-16 code
 * units. ParseInteger and ParseField share ParseMagnitude, which splits off a sign and returns the
 * number's unsigned size so each caller can apply its own range rule. The public parsers write
 * their output only on success.
 */
#include "RigText.h"

#include <cctype>
#include <cstdio>

namespace rig {

namespace {

// Magnitude and sign of a decimal or 0x-hexadecimal number; false on
// anything else, including overflow of 64 bits.
bool ParseMagnitude(const std::string &text, bool *negative, uint64_t *magnitude)
{
    size_t i = 0;
    *negative = false;
    // A single leading minus is the only sign accepted; a plus or whitespace makes the parse fail.
    if (i < text.size() && text[i] == '-') {
        *negative = true;
        ++i;
    }
    unsigned base = 10;
    // The prefix counts only when at least one character follows it: "0x" alone is read as decimal
    // and fails at the x.
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Text with nothing left after the sign or prefix, such as "" or "-", is not a number.
    if (i >= text.size()) return false;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int c = static_cast<unsigned char>(text[i]);
        unsigned digit;
        if (std::isdigit(c))
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && std::isxdigit(c))
            digit = static_cast<unsigned>(std::tolower(c) - 'a' + 10);
        else
            return false;
        // Checks before multiplying: value*base+digit fits exactly when value <=
        // (UINT64_MAX-digit)/base, so 18446744073709551615 is accepted and one more is rejected.
        if (value > (UINT64_MAX - digit) / base) return false;
        value = value * base + digit;
    }
    *magnitude = value;
    return true;
}

} // namespace

bool RigText::ParseInteger(const std::string &text, int64_t low, int64_t high, int64_t *value)
{
    bool negative;
    uint64_t magnitude;
    if (!ParseMagnitude(text, &negative, &magnitude)) return false;
    // The negative side reaches one further, so "-9223372036854775808" gives INT64_MIN. The
    // negation is done in unsigned arithmetic so no signed value overflows.
    if (negative ? magnitude > uint64_t(INT64_MAX) + 1 : magnitude > uint64_t(INT64_MAX))
        return false;
    int64_t result =
        negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (result < low || result > high) return false;
    *value = result;
    return true;
}

bool RigText::ParseField(const std::string &text, unsigned width, uint64_t *bits)
{
    bool negative;
    uint64_t magnitude;
    if (width < 1 || width > 8 || !ParseMagnitude(text, &negative, &magnitude)) return false;
    // For width 2 the field takes 0 to 65535 or -32768 to -1: "-1" gives 0xFFFF, "-32768" gives
    // 0x8000, "65535" passes and "-32769" fails.
    const unsigned bitCount = width * 8;
    // Shifting a 64-bit value by 64 is undefined, hence the separate case for width 8.
    const uint64_t unsignedMax = bitCount == 64 ? UINT64_MAX : (uint64_t(1) << bitCount) - 1;
    const uint64_t signedMin = uint64_t(1) << (bitCount - 1); // magnitude of the lowest value
    if (negative ? magnitude > signedMin : magnitude > unsignedMax) return false;
    *bits = (negative ? 0 - magnitude : magnitude) & unsignedMax;
    return true;
}

// Two digits make one byte, high nibble first. Whitespace is skipped anywhere, even between the
// two digits of a byte, so "a b" gives 0xAB. Empty text yields no bytes and succeeds.
bool RigText::ParseHex(const std::string &text, Bytes *bytes)
{
    Bytes result;
    int high = -1;
    for (char ch : text) {
        int c = static_cast<unsigned char>(ch);
        if (std::isspace(c)) continue;
        if (!std::isxdigit(c)) return false;
        int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            result.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // An odd number of digits leaves half a byte over and fails.
    if (high >= 0) return false;
    *bytes = std::move(result);
    return true;
}

// Decodes one sequence per step: the lead byte gives the length and the first bits, and each
// continuation byte adds six more bits.
bool RigText::Utf8ToUtf16(const std::string &text, std::u16string *units)
{
    std::u16string result;
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        uint32_t code;
        size_t length;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Indexed by length, these are the lowest code points each length may carry. Overlong
        // forms, such as a two-byte form of an ASCII character, are rejected, as are surrogate
        // code points and anything past U+10FFFF.
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        // Code points above 0xFFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD83D and then 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 | code >> 10));
            result.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    *units = std::move(result);
    return true;
}

// Zero-padded uppercase with a 0x prefix: Hex(0x1F, 4) gives "0x001F". digits is a minimum, so
// larger values print in full.
std::string RigText::Hex(uint64_t value, int digits)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits,
                  static_cast<unsigned long long>(value));
    return buffer;
}

} // namespace rig
