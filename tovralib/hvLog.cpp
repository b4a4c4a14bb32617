/*
 * Writes log lines to standard output with a prefix chosen by level and flushes after each one, so
 * lines appear at once. The wide variant converts its text to UTF-8 and passes it to the narrow
 * one.
 */
#include "hvLog.h"

#include <cstdio>
#include <string>

namespace {
const char *Prefix(int32_t level)
{
    switch (level) {
    case kUwbFatal: return "[UWB] FATAL: ";
    case kUwbError: return "[UWB] ERROR: ";
    case kUwbWarning: return "[UWB] WARNING: ";
    case kUwbInfo: return "[UWB] INFO: ";
    case kUwbTrace: return "[UWB] TRACE: ";
    default: return "";
    }
}

void AppendUtf8(std::string *out, uint32_t c)
{
    // Values past U+10FFFF and surrogate values become U+FFFD, so each value encodes to
    // well-formed UTF-8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (c >> 18)));
        out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}
} // namespace

// Both twins print through the byte-oriented stream: switching standard
// output to wide orientation would silence every later printf of the
// process (the device dump among them).
void UwbLog(int32_t level, const char *text)
{
    std::printf("%s%s\n", Prefix(level), text ? text : "");
    std::fflush(stdout);
}

void UwbLogW(int32_t level, const wchar_t *text)
{
    std::string utf8;
    // A null text logs the prefix with an empty line.
    for (const wchar_t *p = text; p && *p; ++p)
        AppendUtf8(&utf8, uint32_t(*p));
    UwbLog(level, utf8.c_str());
}
