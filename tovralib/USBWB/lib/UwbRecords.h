// The records a USB write-blocker fills in: a zeroed 512-byte buffer holding
// a list of items. Each item: status (0 ends the list, top bit an error),
// text encoding, type, three unused bytes, payload length (big-endian 16-bit)
// and the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kUwbRecordSize = 512;
constexpr size_t kUwbItemHeaderSize = 8;
constexpr size_t kUwbHashSize = 16;

constexpr uint8_t kUwbEncodingUtf16Le = 20;
constexpr uint8_t kUwbEncodingUtf16Host = 21;

// The parsed form of a device or drive record: numeric items of types 1, 2,
// 6 and 7 and text items of types 3, 4 and 5.
struct UwbInfoRecord {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t value6 = 0;
    uint32_t value7 = 0;
    std::wstring text3;
    std::wstring text4;
    std::wstring text5;
};

// Walks the items of a record buffer of kUwbRecordSize bytes into record.
// False when an item reports an error. On a big-endian host, texts are turned
// into host order in place first. Never reads past the buffer: an item that
// would run past it ends the walk.
bool ParseUwbRecords(uint8_t *buffer, UwbInfoRecord &record);

// The firmware hash: the first item must report success and carry exactly
// kUwbHashSize bytes.
bool ParseUwbHashRecord(const uint8_t *buffer, uint8_t hash[kUwbHashSize]);

// A wide text narrowed one code unit at a time (low 8 bits).
std::string NarrowUwbText(const std::wstring &text);
