#include "scan/ScanRules.h"

#include "device/Device.h"

bool fetchesSmartDataAfterScan(const Device &device)
{
    return !device.isUwbDevice && device.dock.version <= 2;
}
