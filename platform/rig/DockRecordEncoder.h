// Builds the 256-byte dock record from named fields: each field little-endian
// at its offset of the dock record layout, zero elsewhere, bytes 0-1 EC 5A.
#pragma once

#include "RigModel.h"

#include <string>

namespace rig {

class DockRecordEncoder {
public:
    static constexpr size_t kSize = 256;

    DockRecordEncoder();

    static bool IsField(const std::string &field);
    // Writes one field; false with *error set for a value that does not fit.
    bool Set(const std::string &field, const std::string &value, std::string *error);
    const Bytes &Native() const { return bytes_; }

    // The same record in the other byte order (first bytes 5A EC): the
    // inverse of the conversion a reader applies to such a record, so that
    // the reader gets the native fields back.
    static Bytes Swapped(const Bytes &native);

private:
    Bytes bytes_;
};

} // namespace rig
