/*
 * Turns a device record into the Drive page's texts and show-or-hide decisions, leaving the
 * widgets to WidgetDrive. Unknown counts (kUnknownCount) become a dashed placeholder, and unknown
 * status values (-1) become the grey Unavailable label. Every capacity row shares one sector size.
 * Each row's percent is taken against the maximum sector count that driveCapacityInfo reports,
 * with percentOf working out the share. Status is built only for records without isUwbDevice, and
 * it gives way to a single message when all five values are unknown.
 */
#include "pages/drive/DrivePageTexts.h"

#include "common/PageTexts.h"
#include "device/CapacityTexts.h"
#include "device/Device.h"
#include "device/RecordTexts.h"

#include <climits>

namespace DrivePageTexts {

using PageTexts::LabelText;

namespace {

using CapacityTexts::kUnknownCount;
// One placeholder serves the sectors, bytes and percent columns alike, so an unknown row reads the
// same in each.
const QString NoNumber = QStringLiteral("---");

QString countText(uint64_t count)
{
    return count == kUnknownCount ? NoNumber : QString::number(count);
}

QString bytesText(uint64_t count, int sectorSize)
{
    // The byte total is checked for the unknown marker on its own, since it comes from
    // capacityBytes rather than from count alone.
    const uint64_t bytes = CapacityTexts::capacityBytes(count, sectorSize);
    return bytes == kUnknownCount ? NoNumber : QString::number(bytes);
}

QString percentText(int percent)
{
    // percentOf's -1 shows as the placeholder; 42, for example, gives 42%.
    return percent < 0 ? NoNumber : QStringLiteral("%1%").arg(percent);
}

// Passing kUnknownCount as max blanks the percent column, as capacity does for the maximum row;
// shown starts true and capacity narrows it afterwards.
CapacityRow row(uint64_t count, int sectorSize, uint64_t max)
{
    CapacityRow r;
    r.sectors = countText(count);
    r.bytes = bytesText(count, sectorSize);
    r.percent = percentText(percentOf(count, max));
    return r;
}

// A status number: the decimal value, or the grey Unavailable for -1.
LabelText number(int32_t value)
{
    return value == -1 ? LabelText::unavailable() : LabelText::plain(QString::number(value));
}

} // namespace

QString noDriveMessage(const Device *dev)
{
    // A null record or one without a dock part means no product at all; otherwise the product is
    // there but has no drive.
    if (!dev || !dev->dock.present)
        return QStringLiteral("<p>No Tovra products with drives could be found.<p><p>Connect a "
                              "drive to a Tovra product to view drive information.</p>");
    return QStringLiteral("<p>Could not find a drive connected to the device.</p><p>Make sure that "
                          "the drive is formatted and mounted successfully with a drive letter "
                          "before rescanning.</p>");
}

Details details(const Device &dev)
{
    const DiskInfo &disk = dev.drive.disk;
    Details d;
    d.manufacturer = RecordTexts::fieldText(disk.vendor);
    d.model = RecordTexts::fieldText(disk.model);
    d.serial = RecordTexts::fieldText(disk.serialNumber);
    d.fwRev = RecordTexts::fieldText(disk.firmware);
    d.modelTitle = dev.isUwbDevice ? QStringLiteral("Product:") : QStringLiteral("Model:");

    // Names are joined with newlines only between them, so one name leaves no trailing break and
    // no names leave an empty string, which plainOrUnavailable turns into Unavailable.
    QString names;
    for (const QString &name : RecordTexts::volumeNames(disk)) {
        if (!names.isEmpty()) names += '\n';
        names += RecordTexts::oneLineText(name); // one name a line, whatever a name holds
    }
    d.volumes = LabelText::plainOrUnavailable(names);
    // The plural follows volumeCount, not the number of names joined: a count of 0 also reads
    // Volumes.
    d.volumesTitle = QStringLiteral("Mounted Volume%1:")
                         .arg(disk.volumeCount == 1 ? QString() : QStringLiteral("s"));
    return d;
}

int percentOf(uint64_t part, uint64_t max)
{
    // A maximum of 0 (a drive that reports no size) gives no share at all.
    if (part == kUnknownCount || max == kUnknownCount || max == 0) return -1;
    // Example: part 1 of max 3 gives 33.33, and adding 0.5 then truncating gives 33; part 2 of 3
    // gives 66.67 and rounds to 67; 500 of 1000 gives exactly 50.
    const double share = double(part) / double(max) * 100.0;
    // Only visible can exceed max, and only on a drive that misreports; a
    // share too large for an int is no number worth showing.
    if (share + 0.5 >= double(INT_MAX)) return -1;
    // Adding 0.5 before the int conversion truncates a non-negative share, which is rounding half
    // up.
    return int(share + 0.5);
}

Capacity capacity(const Device &dev)
{
    // Each count starts as the unknown marker and the sector size as 0 before driveCapacityInfo
    // fills them through the pointers.
    uint64_t max = kUnknownCount, visible = kUnknownCount, hpa = kUnknownCount, dco = kUnknownCount,
             unused = kUnknownCount;
    int sectorSize = 0;
    CapacityTexts::driveCapacityInfo(&dev.drive, &max, &visible, &hpa, &dco, &unused, &sectorSize);

    Capacity c;
    c.max = row(max, sectorSize, kUnknownCount); // its own share is never shown
    // Every other row's percent is against max, so a fully visible drive shows 100% on the visible
    // row.
    c.visible = row(visible, sectorSize, max);
    c.hpa = row(hpa, sectorSize, max);
    c.dco = row(dco, sectorSize, max);
    c.unused = row(unused, sectorSize, max);

    // On a dock product exactly one of the hpa row and its LED note shows, because one tests a
    // known count and the other an unknown one; the same holds for dco. Neither shows on an
    // isUwbDevice record, and the unused row shows only when it is known and nonzero.
    const bool dock = !dev.isUwbDevice;
    c.unused.shown = unused != 0 && unused != kUnknownCount;
    c.hpa.shown = dock && hpa != kUnknownCount;
    c.dco.shown = dock && dco != kUnknownCount;
    c.hpaLedShown = dock && hpa == kUnknownCount;
    c.dcoLedShown = dock && dco == kUnknownCount;
    c.sectorSize =
        QStringLiteral("1 sector = %1 bytes").arg(CapacityTexts::sectorSizeText(sectorSize));
    return c;
}

Status status(const Device &dev)
{
    Status s;
    s.shown = !dev.isUwbDevice;
    // For isUwbDevice records the rest of Status keeps its defaults and the widget hides the whole
    // group.
    if (!s.shown) return s;

    const CapacityTexts::DriveStatus d = CapacityTexts::driveStatusValues(dev.drive);
    s.health = LabelText::plainOrUnavailable(CapacityTexts::healthText(d.health));
    // A known temperature gets a degree sign and C, so 38 reads 38 °C.
    s.temperature =
        d.temperature == -1
            ? LabelText::unavailable()
            : LabelText::plain(QStringLiteral("%1 %2C").arg(d.temperature).arg(QChar(0x00B0)));
    s.startsStops = number(d.startsStops);
    s.powerCycles = number(d.powerCycles);
    s.badSectors = number(d.badSectors);

    // Only when all five are unknown does a message replace the values; one known value is enough
    // to show the grid.
    s.messageShown = d.startsStops == -1 && d.badSectors == -1 && d.powerCycles == -1 &&
                     d.temperature == -1 && d.health == -1;
    if (s.messageShown) {
        // The order matters: a positive dock version wins over the SATA interconnect test, and the
        // firmware hint is the last resort.
        if (dev.dock.version > 0)
            s.message = QStringLiteral("Drive is warming up...\nRescan in a few seconds.");
        else if (dev.interconnect == Interconnect::kSata)
            s.message = QStringLiteral("Try connecting over USB 2.0 for status information.");
        else
            s.message = QStringLiteral(
                "Drive status information is unavailable. Check for firmware updates.");
    }
    return s;
}

} // namespace DrivePageTexts
