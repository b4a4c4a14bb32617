/*
 * Fills a fixed-size byte record from name/value strings. Each name is looked up in a static table
 * of offset, size and kind, and Set parses the value by its kind and writes it into bytes_. bytes_
 * starts zeroed, and the constructor fixes its two leading bytes. Every kind parses fully before
 * writing, so a failed Set leaves the record unchanged. Swapped derives the other byte order from
 * a finished record.
 */
#include "DockRecordEncoder.h"

#include "RigText.h"

#include <algorithm>
#include <cstring>

namespace rig {

namespace {

enum class Type { Text, Number, FourBytes, Tag };

struct Field {
    const char *name;
    Type type;
    size_t offset;
    size_t size; // text: room; number: width; four values: stride
};

// The FourBytes fields at 136 and 137, both with stride 2, interleave: temperature takes bytes
// 136, 138, 140 and 142, and health takes 137, 139, 141 and 143.
const Field kFields[] = {
    {"code", Type::Text, 4, 8},
    {"version", Type::Number, 12, 4},
    {"name", Type::Text, 16, 32},
    {"vendor", Type::Text, 48, 20},
    {"fireWireVendorId", Type::Number, 68, 4},
    {"usbVendorId", Type::Number, 72, 4},
    {"serial", Type::Text, 76, 20},
    {"firmware", Type::Text, 96, 10},
    {"maxCapacity", Type::Number, 108, 8},
    {"visibleCapacity", Type::Number, 116, 8},
    {"nativeMax", Type::Number, 124, 8},
    {"aux0", Type::Number, 132, 1},
    {"aux1", Type::Number, 133, 1},
    {"writeBlocked", Type::Number, 135, 1},
    {"temperature", Type::FourBytes, 136, 2},
    {"health", Type::FourBytes, 137, 2},
    {"productId", Type::Number, 144, 2},
    {"chipIdHi", Type::Number, 147, 1},
    {"chipIdLo", Type::Number, 148, 4},
    {"dockTag", Type::Tag, 164, 4},
    {"dockBytes", Type::FourBytes, 168, 1},
    {"dockFlags", Type::FourBytes, 172, 1},
    {"modelCode", Type::Text, 178, 6},
    {"hpaDcoMode", Type::Number, 184, 1},
    {"startStops", Type::Number, 188, 4},
    {"powerCycles", Type::Number, 192, 4},
    {"badSectors", Type::Number, 196, 4},
};

const Field *Find(const std::string &name)
{
    for (const Field &field : kFields)
        if (name == field.name) return &field;
    return nullptr;
}

// Multi-byte fields that a reader reverses whole after exchanging the bytes
// of every 16-bit word.
const std::pair<size_t, size_t> kWholeFields[] = {
    {2, 2},   {144, 2}, {68, 4},  {72, 4},  {148, 4}, {188, 4},
    {192, 4}, {196, 4}, {108, 8}, {116, 8}, {124, 8},
};

} // namespace

DockRecordEncoder::DockRecordEncoder() : bytes_(kSize, 0)
{
    bytes_[0] = 0xEC;
    bytes_[1] = 0x5A;
}

bool DockRecordEncoder::IsField(const std::string &field)
{
    return Find(field) != nullptr;
}

bool DockRecordEncoder::Set(const std::string &name, const std::string &value, std::string *error)
{
    const Field *field = Find(name);
    if (!field) {
        *error = "unknown dock record field '" + name + "'";
        return false;
    }
    switch (field->type) {
    case Type::Text:
        if (value.size() > field->size) {
            *error = "'" + name + "' is longer than its " + std::to_string(field->size) + " bytes";
            return false;
        }
        // Zeroing the whole room first means a shorter value leaves no bytes of an earlier one. A
        // value exactly as long as the room gets no zero after it.
        std::fill_n(bytes_.begin() + field->offset, field->size, 0);
        std::memcpy(bytes_.data() + field->offset, value.data(), value.size());
        return true;
    case Type::Number: {
        uint64_t bits;
        if (!RigText::ParseField(value, static_cast<unsigned>(field->size), &bits)) {
            *error =
                "'" + name + "' is not a number of " + std::to_string(field->size) + " byte(s)";
            return false;
        }
        // Little-endian: byte i gets bits 8i to 8i+7, so 0x1234 in a 2-byte field puts 34 at the
        // offset and 12 after it.
        for (size_t i = 0; i < field->size; ++i)
            bytes_[field->offset + i] = static_cast<uint8_t>(bits >> (8 * i));
        return true;
    }
    case Type::FourBytes: {
        // Splits on commas and drops spaces, so "1, 2 ,3,4" gives four parts. An empty part goes
        // to ParseField as it is.
        std::vector<std::string> parts(1);
        for (char c : value) {
            if (c == ',')
                parts.emplace_back();
            else if (c != ' ')
                parts.back() += c;
        }
        uint64_t parsed[4];
        bool valid = parts.size() == 4;
        for (size_t i = 0; valid && i < 4; ++i)
            valid = RigText::ParseField(parts[i], 1, &parsed[i]);
        if (!valid) {
            *error = "'" + name + "' needs four comma-separated byte values";
            return false;
        }
        // Each value lands at offset + i * stride, so dockBytes (stride 1) fills bytes 168 to 171.
        for (size_t i = 0; i < 4; ++i)
            bytes_[field->offset + i * field->size] = static_cast<uint8_t>(parsed[i]);
        return true;
    }
    case Type::Tag: {
        Bytes tag;
        if (!RigText::ParseHex(value, &tag) || tag.size() != 4) {
            *error = "'" + name + "' needs four bytes as hexadecimal digits";
            return false;
        }
        std::copy(tag.begin(), tag.end(), bytes_.begin() + field->offset);
        return true;
    }
    }
    return false;
}

Bytes DockRecordEncoder::Swapped(const Bytes &native)
{
    Bytes swapped = native;
    // Padding a short input with zeros keeps every offset in kWholeFields in range.
    swapped.resize(kSize, 0);
    // This undoes the reader's steps in reverse order. A 4-byte field a b c d is reversed to d c b
    // a, then pair-swapped to c d a b. The reader swaps pairs back to d c b a and reverses to a b
    // c d.
    for (const auto &whole : kWholeFields)
        std::reverse(swapped.begin() + whole.first, swapped.begin() + whole.first + whole.second);
    for (size_t i = 0; i + 1 < kSize; i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    return swapped;
}

} // namespace rig
