// The library's console dump of its device list.
#pragma once

#include "DeviceInfo.h"

#include <cstdio>
#include <vector>

void DumpDeviceList(const std::vector<DeviceInfo> &devices, FILE *out);
