/*
 * Builds a simulated drive's IDENTIFY and SMART buffers from a raw base and values from the rig
 * model. Each builder first pads the base to the buffer's fixed size with Padded, then writes its
 * fields over that copy. Any failure sets *error and returns false without touching *out, because
 * *out is only assigned after every step has passed.
 */
#include "AtaBufferEncoder.h"

#include <algorithm>

namespace rig {

namespace {

// A base longer than `size` is an error. A shorter one is zero-filled up to `size`, so offsets
// below `size` are always valid afterwards.
bool Padded(const Bytes &base, size_t size, const char *what, Bytes *out, std::string *error)
{
    if (base.size() > size) {
        *error = std::string(what) + " hex is longer than " + std::to_string(size) + " bytes";
        return false;
    }
    *out = base;
    out->resize(size, 0);
    return true;
}

// A text that is not given leaves the base's bytes in place. A given one is space-padded to fill
// every word of the field. For example, "AB" in one word is stored as 'B' then 'A', so the word
// read little-endian carries 'A' in its high byte.
bool PutAtaText(Bytes *buffer, size_t firstWord, size_t words,
                const std::optional<std::string> &text, const char *what, std::string *error)
{
    if (!text) return true;
    if (text->size() > words * 2) {
        *error = std::string(what) + " is longer than " + std::to_string(words * 2) + " characters";
        return false;
    }
    std::string padded = *text;
    padded.resize(words * 2, ' ');
    for (size_t k = 0; k < words; ++k) {
        // Little-endian words: the low byte comes first in memory.
        (*buffer)[2 * (firstWord + k)] = static_cast<uint8_t>(padded[2 * k + 1]);
        (*buffer)[2 * (firstWord + k) + 1] = static_cast<uint8_t>(padded[2 * k]);
    }
    return true;
}

} // namespace

bool AtaBufferEncoder::Identify(const Bytes &base, const std::optional<std::string> &model,
                                const std::optional<std::string> &serial,
                                const std::optional<std::string> &firmware, Bytes *out,
                                std::string *error)
{
    Bytes buffer;
    // Short-circuits at the first failure, leaving that step's message in *error. The three fields
    // (serial 10-19, firmware 23-26, model 27-46) do not overlap, so the order of writing does not
    // matter.
    if (!Padded(base, kIdentifySize, "identify", &buffer, error) ||
        !PutAtaText(&buffer, 10, 10, serial, "identify serial", error) ||
        !PutAtaText(&buffer, 23, 4, firmware, "identify firmware", error) ||
        !PutAtaText(&buffer, 27, 20, model, "identify model", error))
        return false;
    *out = std::move(buffer);
    return true;
}

bool AtaBufferEncoder::Smart(const Bytes &base, const std::vector<SmartAttribute> &attributes,
                             Bytes *out, std::string *error)
{
    Bytes buffer;
    if (!Padded(base, kSmartSize, "smart", &buffer, error)) return false;
    if (attributes.size() > kSmartEntries) {
        *error = "smart holds at most " + std::to_string(kSmartEntries) + " attributes";
        return false;
    }
    for (size_t k = 0; k < attributes.size(); ++k) {
        // Any bit at position 48 or above makes the shift non-zero and rejects the attribute.
        if (attributes[k].raw >> 48) {
            *error = "smart attribute " + std::to_string(attributes[k].id) +
                     ": raw value wider than 48 bits";
            return false;
        }
        // Entries are 12 bytes apart from offset 2, so the 30th entry ends at 2 + 12 * 30 = 362,
        // exactly kSmartSize. Bytes 1-4 and 11 of each entry keep whatever the base had there.
        uint8_t *entry = buffer.data() + 2 + 12 * k;
        entry[0] = attributes[k].id;
        for (int i = 0; i < 6; ++i)
            entry[5 + i] = static_cast<uint8_t>(attributes[k].raw >> (8 * i));
    }
    *out = std::move(buffer);
    return true;
}

} // namespace rig
