// The console log of the USB write-blocker client: one line on standard
// output per call, "[UWB] <LEVEL>: " and the text.
#pragma once

#include <cstdint>

enum UwbLogLevel : int32_t {
    kUwbFatal = 0,
    kUwbError = 1,
    kUwbWarning = 2,
    kUwbInfo = 3,
    kUwbTrace = 4,
};

// Levels outside 0 to 4 print the text without a prefix.
void UwbLog(int32_t level, const char *text);
void UwbLogW(int32_t level, const wchar_t *text);
