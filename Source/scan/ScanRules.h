#pragma once

struct Device;

// Decisions about a scan's devices, apart from the scan itself.

namespace ScanRules {

// Whether the device's SMART data is fetched once a scan has ended: docks
// whose record version is 2 or below (or not reported, -1). USB
// write-blockers and newer docks get no fetch there.
bool fetchesSmartDataAfterScan(const Device &device);

} // namespace ScanRules
