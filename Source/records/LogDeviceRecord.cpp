/*
 * Builds an activity-log device record that has no database row yet (rowid -1).
 */
#include "records/LogDeviceRecord.h"

LogDeviceRecord::LogDeviceRecord(int productId, const QString &name, const QString &serial)
    : rowid(-1), productId(productId), name(name), serial(serial)
{
}
