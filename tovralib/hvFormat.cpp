#include "hvFormat.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {
char gRing[kFormatRingSize][kFormatBufferSize];
wchar_t gRingW[kFormatRingSize][kFormatBufferSize];
std::atomic<unsigned> gIndex{0};
std::atomic<unsigned> gIndexW{0};
} // namespace

const char *FormatToRing(const char *format, ...)
{
    char *buffer = gRing[++gIndex % kFormatRingSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, kFormatBufferSize - 1, format, args);
    va_end(args);
    if (n < 0) buffer[0] = '\0';
    return buffer;
}

const wchar_t *FormatToRingW(const wchar_t *format, ...)
{
    wchar_t *buffer = gRingW[++gIndexW % kFormatRingSize];
    va_list args;
    va_start(args, format);
    const size_t limit = kFormatBufferSize - 2;
    const int n = std::vswprintf(buffer, limit, format, args);
    va_end(args);
    // A text that does not fit fails as a whole; the buffer then holds as
    // much as fitted, which we terminate ourselves.
    if (n < 0) buffer[limit - 1] = L'\0';
    return buffer;
}
