#pragma once

#include <QString>

// The activity log's current device: the product to which new entries belong.
class LogDeviceRecord {
public:
    LogDeviceRecord(int productId = 0, const QString &name = QString(),
                    const QString &serial = QString());

    int rowid;     // row in `devices`, -1 when the product has none
    int productId; // decimal product id
    QString name;
    QString serial;
};
