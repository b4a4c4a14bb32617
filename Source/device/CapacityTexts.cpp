#include "device/CapacityTexts.h"

#include "device/Device.h"

namespace CapacityTexts {

namespace {

// A sector holds at least one byte; a size of 0 (not reported) or one that is
// negative as the signed number the pages get (all bits set, or 2 GiB and
// more) is no size.
bool sectorSizeKnown(int sectorSize)
{
    return sectorSize > 0;
}

// Sum of the mounted file systems' sizes in sectors, or kUnknownCount when
// there is nothing to sum, a volume does not report its size, or the sum
// overflows.
uint64_t visibleFromVolumes(const DiskInfo &disk, int sectorSize)
{
    const int count = disk.volumeCount < 32 ? disk.volumeCount : 32;
    if (count < 1 || !sectorSizeKnown(sectorSize)) return kUnknownCount;
    uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        const uint64_t total = disk.volumes[i].totalBytes;
        if (total == kUnknownCount || bytes > kUnknownCount - 1 - total) return kUnknownCount;
        bytes += total;
    }
    return bytes / uint64_t(sectorSize);
}

// max - (hpa + dco) - visible, or kUnknownCount when a part is unknown or the
// parts add up to more than max (a drive reporting 0 while it spins up, or a
// 28-bit max): a wrapped difference would read as an enormous free area.
uint64_t unusedSectors(uint64_t max, uint64_t hpa, uint64_t dco, uint64_t visible)
{
    if (max == kUnknownCount || hpa == kUnknownCount || dco == kUnknownCount ||
        visible == kUnknownCount)
        return kUnknownCount;
    if (hpa > max || dco > max - hpa || visible > max - hpa - dco) return kUnknownCount;
    return max - hpa - dco - visible;
}

} // namespace

void driveCapacityInfo(const DriveInfo *drive, uint64_t *max, uint64_t *visible, uint64_t *hpa,
                       uint64_t *dco, uint64_t *unused, int *sectorSize)
{
    if (!drive) return;
    uint64_t vis = drive->visibleCapacity;
    if (vis == kUnknownCount) vis = visibleFromVolumes(drive->disk, int(drive->blockSize));
    const uint64_t u = unusedSectors(drive->maxCapacity, drive->hpaSize, drive->dcoSize, vis);

    if (sectorSize) *sectorSize = int(drive->blockSize);
    if (max) *max = drive->maxCapacity;
    if (hpa) *hpa = drive->hpaSize;
    if (dco) *dco = drive->dcoSize;
    if (visible) *visible = vis;
    if (unused) *unused = u;
}

uint64_t capacityBytes(uint64_t sectors, int sectorSize)
{
    uint64_t bytes = 0;
    if (sectors == kUnknownCount || !sectorSizeKnown(sectorSize) ||
        __builtin_mul_overflow(sectors, uint64_t(sectorSize), &bytes))
        return kUnknownCount;
    return bytes;
}

QString sectorSizeText(int sectorSize)
{
    return sectorSizeKnown(sectorSize) ? QString::number(sectorSize) : QStringLiteral("---");
}

DriveStatus driveStatusValues(const DriveInfo &drive)
{
    DriveStatus s;
    s.health = drive.health[0];
    if (drive.smartValid) {
        const int32_t *smart = drive.smart.values;
        s.temperature = smart[SmartSlot(194)];
        s.startsStops = smart[SmartSlot(4)];
        s.powerCycles = smart[SmartSlot(12)];
        s.badSectors = smart[SmartSlot(5)];
    } else {
        s.temperature = drive.temperature[0];
        s.startsStops = int32_t(drive.driveValues[0]);
        s.powerCycles = int32_t(drive.driveValues[1]);
        s.badSectors = int32_t(drive.driveValues[2]);
    }
    return s;
}

QString healthText(int32_t health)
{
    switch (health) {
    case 0: return QStringLiteral("Healthy");
    case 1: return QStringLiteral("Failing");
    default: return QString();
    }
}

QString hpaDcoModeText(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("Leave HPA and DCO in place");
    case 1: return QStringLiteral("Temporarily bypass HPA");
    case 2: return QStringLiteral("Permanently unhide HPA");
    case 3: return QStringLiteral("Permanently unhide HPA and DCO");
    default: return QStringLiteral("Unknown");
    }
}

QString readWriteStatusText(int status)
{
    switch (status) {
    case DockMode::kReadWrite: return QStringLiteral("Read/write");
    case DockMode::kWriteBlocked: return QStringLiteral("Write-blocked");
    default: return QString();
    }
}

QString readWriteModeText(int mode)
{
    switch (mode) {
    case DockMode::kReadWrite: return QStringLiteral("Read/write mode");
    case DockMode::kWriteBlocked: return QStringLiteral("Write-blocked");
    default: return QString();
    }
}

} // namespace CapacityTexts
