/*
 * Turns scanned devices into snapshots and compares two scans' lists to find devices that are new
 * or whose drive changed. fromDevice converts the record's fixed fields to text. operator==
 * decides whether two snapshots are the same device, by product id, name and a tolerant serial
 * match. newOrChanged searches the previous list for each current snapshot using that identity,
 * then compares drive fields.
 */
#include "mainwindow/DeviceSnapshot.h"

#include "device/Device.h"
#include "device/RecordTexts.h"

DeviceSnapshot::DeviceSnapshot(int productId, const QString &name, const QString &serial,
                               int rwStatus, bool drivePresent, const QString &driveModel,
                               const QString &driveSerial)
    : productId(productId), name(name), serial(serial), rwStatus(rwStatus),
      drivePresent(drivePresent), driveModel(driveModel), driveSerial(driveSerial)
{
}

DeviceSnapshot DeviceSnapshot::fromDevice(const Device &d)
{
    return DeviceSnapshot(d.dock.productId, RecordTexts::fieldText(d.dock.name),
                          RecordTexts::fieldText(d.dock.serialNumber), d.dock.mode, d.drive.present,
                          RecordTexts::fieldText(d.drive.disk.model),
                          RecordTexts::fieldText(d.drive.disk.serialNumber));
}

QList<int> DeviceSnapshot::newOrChanged(const QList<DeviceSnapshot> &previous,
                                        const QList<DeviceSnapshot> &current)
{
    QList<int> changed;
    for (int i = 0; i < current.size(); ++i) {
        const DeviceSnapshot &c = current.at(i);
        // Only the first previous snapshot equal to c is compared for drive changes. A later match
        // whose drive is the same is never tried.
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

namespace {

// Whether longer is shorter with one more character (not UTF-16 unit) at its end.
bool oneCharacterLonger(const QString &longer, const QString &shorter)
{
    // Example: "BB3-0001" against "BB3-000" leaves rest "1", length 1, so it matches. Against
    // "BB3-00" it leaves "01", two units but no surrogate pair, so it does not match.
    if (!longer.startsWith(shorter)) return false;
    const QStringRef rest = longer.midRef(shorter.length());
    return rest.length() == 1 ||
           (rest.length() == 2 && rest.at(0).isHighSurrogate() && rest.at(1).isLowSurrogate());
}

} // namespace

bool DeviceSnapshot::operator==(const DeviceSnapshot &b) const
{
    return productId == b.productId && name == b.name &&
           (serial == b.serial || oneCharacterLonger(serial, b.serial) ||
            oneCharacterLonger(b.serial, serial));
}
