// Copying texts between fixed-size fields: never past the source field,
// never past the destination, always NUL-terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Copies the text at source (up to its NUL, at most sourceMax bytes) into
// destination, cut to destinationSize - 1 bytes. Returns the bytes copied;
// nothing is written when destinationSize is 0.
inline size_t CopyText(char *destination, size_t destinationSize, const char *source,
                       size_t sourceMax)
{
    if (!destination || destinationSize == 0) return 0;
    size_t n = source ? strnlen(source, sourceMax) : 0;
    if (n > destinationSize - 1) n = destinationSize - 1;
    if (n) std::memcpy(destination, source, n);
    destination[n] = '\0';
    return n;
}

inline size_t CopyText(char *destination, size_t destinationSize, const std::string &source)
{
    return CopyText(destination, destinationSize, source.c_str(), source.size());
}

template <size_t N>
inline size_t CopyText(char (&destination)[N], const std::string &source)
{
    return CopyText(destination, N, source);
}

// The text of a fixed-size field: up to its NUL, never past the field.
template <size_t N>
inline std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}
