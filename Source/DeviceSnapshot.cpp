/*
 * Reduces each scanned device to the fields that identify it and its drive. Two scans can then be
 * compared to find devices that are new or whose drive changed.
 */
#include "DeviceSnapshot.h"

#include "Device.h"
#include "RecordText.h"

DeviceSnapshot::DeviceSnapshot(int productId, const QString &name, const QString &serial,
                               int rwStatus, bool drivePresent, const QString &driveModel,
                               const QString &driveSerial)
    : productId(productId), name(name), serial(serial), rwStatus(rwStatus),
      drivePresent(drivePresent), driveModel(driveModel), driveSerial(driveSerial)
{
}

DeviceSnapshot DeviceSnapshot::fromDevice(const Device &d)
{
    return DeviceSnapshot(d.dock.productId, fieldText(d.dock.name), fieldText(d.dock.serialNumber),
                          d.dock.mode, d.drive.present, fieldText(d.drive.disk.model),
                          fieldText(d.drive.disk.serialNumber));
}

QList<int> DeviceSnapshot::newOrChanged(const QList<DeviceSnapshot> &previous,
                                        const QList<DeviceSnapshot> &current)
{
    QList<int> changed;
    // For each current snapshot, the first previous one equal under operator== is taken. The index
    // is reported when there is none, or when the drive's presence, model or serial differs.
    // Devices that disappeared are not reported.
    for (int i = 0; i < current.size(); ++i) {
        const DeviceSnapshot &c = current.at(i);
        const DeviceSnapshot *kept = nullptr;
        for (const DeviceSnapshot &p : previous) {
            if (p == c) {
                kept = &p;
                break;
            }
        }
        if (!kept || kept->drivePresent != c.drivePresent || kept->driveModel != c.driveModel ||
            kept->driveSerial != c.driveSerial)
            changed.append(i);
    }
    return changed;
}

bool DeviceSnapshot::operator==(const DeviceSnapshot &b) const
{
    // Product id and name must match exactly. Serials match when equal, when this one contains the
    // other, or when it contains the other without its last character: "ABC123" matches "ABC124"
    // through "ABC12".
    return productId == b.productId && name == b.name &&
           (serial == b.serial || serial.contains(b.serial) ||
            serial.contains(b.serial.left(b.serial.length() - 1)));
}
