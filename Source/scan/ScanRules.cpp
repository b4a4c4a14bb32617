/*
 * Version -1 passes the "<= 2" test, so such docks fetch.
 */
#include "scan/ScanRules.h"

#include "device/Device.h"

namespace ScanRules {

bool fetchesSmartDataAfterScan(const Device &device)
{
    return !device.isUwbDevice && device.dock.version <= 2;
}

} // namespace ScanRules
