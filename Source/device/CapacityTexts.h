#pragma once

#include <QString>
#include <cstdint>

#include "DeviceInfo.h"

namespace CapacityTexts {

// A sector count that is not known: all bits set, as the records hold it.
constexpr uint64_t kUnknownCount = UINT64_MAX;

// The five sector counts of a drive and its sector size. A count that cannot
// be given is kUnknownCount. Each non-null out-pointer is written; a null
// drive writes nothing.
void driveCapacityInfo(const DriveInfo *drive, uint64_t *max, uint64_t *visible, uint64_t *hpa,
                       uint64_t *dco, uint64_t *unused, int *sectorSize);

// The bytes of `sectors` sectors of sectorSize bytes each, or kUnknownCount
// when the count is unknown, the sector size is no size (0, as a drive that
// reports none has, or negative: all bits set, or 2 GiB and more), or the
// product does not fit in 64 bits: a wrapped number or a 0 would look
// like a real size.
uint64_t capacityBytes(uint64_t sectors, int sectorSize);

// The sector size in decimal, or "---" when it is no size (see above).
QString sectorSizeText(int sectorSize);

// The drive's five status readings, -1 for each one it does not report.
struct DriveStatus {
    int32_t temperature = -1;
    int32_t health = -1; // 0 healthy, 1 failing
    int32_t startsStops = -1;
    int32_t powerCycles = -1;
    int32_t badSectors = -1;
};
// From the drive's SMART data (attributes 194, 4, 12 and 5) when it is valid,
// else from the dock's own counters and its first bay's temperature; the
// health always from the first bay.
DriveStatus driveStatusValues(const DriveInfo &drive);
// "Healthy" for health 0, "Failing" for 1, empty for any other value.
QString healthText(int32_t health);

// Name of an HPA/DCO mode 0..3, "Unknown" for any other value.
QString hpaDcoModeText(int mode);

// The read/write mode a product reports (DockMode), as the activity log
// writes it: "Read/write" for 0, "Write-blocked" for 1, empty for any other
// value.
QString readWriteStatusText(int status);
// The same as the Product page and the device report show it: "Read/write
// mode" for 0, "Write-blocked" for 1, empty for any other value.
QString readWriteModeText(int mode);

} // namespace CapacityTexts
