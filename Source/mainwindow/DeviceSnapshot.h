#pragma once

#include <QList>
#include <QString>

struct Device;

// What the main window remembers of one scanned device from one rebuild of
// the device list to the next, to tell new or changed devices from known ones.
struct DeviceSnapshot {
    DeviceSnapshot(int productId, const QString &name, const QString &serial, int rwStatus,
                   bool drivePresent, const QString &driveModel, const QString &driveSerial);
    static DeviceSnapshot fromDevice(const Device &device);

    // Whether b, found now, is the device this snapshot kept. A device may
    // report its serial one character short or long from one scan to the
    // next, so serials match when they are equal or one is the other with one
    // more character at its end. No looser: two products of one model with
    // sequential serials (BB3-00003, BB3-00004) are two devices.
    bool operator==(const DeviceSnapshot &b) const;

    // The indexes into `current` of the devices that are new since
    // `previous` (no kept snapshot is the same device) or whose drive changed
    // (present flag, model or serial of the first kept match differ). The
    // read/write mode takes no part: flipping the switch is no new detection.
    static QList<int> newOrChanged(const QList<DeviceSnapshot> &previous,
                                   const QList<DeviceSnapshot> &current);

    int productId;
    QString name;
    QString serial;
    int rwStatus;
    bool drivePresent;
    QString driveModel;
    QString driveSerial;
};
