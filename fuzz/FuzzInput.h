// Copies a fuzz input into a heap buffer of exactly the size a decoder takes
// (zero-padded or cut), so that the sanitizer sees any access past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

inline std::unique_ptr<uint8_t[]> ExactBuffer(const uint8_t *data, size_t size, size_t bufferSize)
{
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bufferSize]());
    std::memcpy(buffer.get(), data, size < bufferSize ? size : bufferSize);
    return buffer;
}
