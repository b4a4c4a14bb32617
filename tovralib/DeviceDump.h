// The library's console dump of its device list.
#ifndef TOVRALIB_DEVICEDUMP_H
#define TOVRALIB_DEVICEDUMP_H

#include "DeviceInfo.h"

#include <cstdio>
#include <vector>

void DumpDeviceList(const std::vector<DeviceInfo> &devices, FILE *out);

#endif
