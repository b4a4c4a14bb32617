// Formatting into a ring of static buffers, so that log and assertion texts
// need no heap. A returned text stays valid until eight further calls.
#pragma once

#include <cstddef>

constexpr size_t kFormatRingSize = 8;
constexpr size_t kFormatBufferSize = 512;

// At most 510 characters and the terminator.
const char *FormatToRing(const char *format, ...) __attribute__((format(printf, 1, 2)));
// At most 509 wide characters and the terminator.
const wchar_t *FormatToRingW(const wchar_t *format, ...);
