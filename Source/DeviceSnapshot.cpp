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

bool DeviceSnapshot::operator==(const DeviceSnapshot &b) const
{
    return productId == b.productId && name == b.name
           && (serial == b.serial || serial.contains(b.serial)
               || serial.contains(b.serial.left(b.serial.length() - 1)));
}
