// Byte-order helpers. Device records state their byte order explicitly, so
// every multi-byte number is read through one of these, never by casting.
#pragma once

#include <cstdint>
#include <cstring>

// Stores 0x0102 and looks at its first byte in memory: 0x01 there means the high byte comes first.
inline bool IsBigEndianHost()
{
    const uint16_t probe = 0x0102;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 0x01;
}

inline bool IsLittleEndianHost()
{
    return !IsBigEndianHost();
}

// Bytes 0x12 0x34 give 0x1234.
inline uint16_t ReadBigEndian16(const uint8_t *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Bytes 0x12 0x34 give 0x3412.
inline uint16_t ReadLittleEndian16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadLittleEndian32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint64_t ReadLittleEndian64(const uint8_t *p)
{
    return uint64_t(ReadLittleEndian32(p)) | uint64_t(ReadLittleEndian32(p + 4)) << 32;
}

inline uint16_t Swap16(uint16_t v)
{
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}

inline uint32_t Swap32(uint32_t v)
{
    // Swaps the two halves and the bytes within each: 0x11223344 gives 0x44332211.
    return uint32_t(Swap16(uint16_t(v))) << 16 | Swap16(uint16_t(v >> 16));
}

inline uint64_t Swap64(uint64_t v)
{
    return uint64_t(Swap32(uint32_t(v))) << 32 | Swap32(uint32_t(v >> 32));
}
