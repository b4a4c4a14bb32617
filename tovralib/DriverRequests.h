// The dock requests of the driver's user client. Each offers the driver a
// zeroed buffer of kDriverBufferSize bytes and hands on the part the record
// uses.
#ifndef TOVRALIB_DRIVERREQUESTS_H
#define TOVRALIB_DRIVERREQUESTS_H

#include "DockRecord.h"
#include "Host.h"

namespace DockSelector {
constexpr uint32_t kBegin = 0;
constexpr uint32_t kEnd = 1;
constexpr uint32_t kIdentify = 2;
constexpr uint32_t kDockRecord = 3;
constexpr uint32_t kSmart = 4;
} // namespace DockSelector

// The dock record in its native form; false when the call fails or the
// record has neither byte order.
bool DriverReadDockRecord(host::Connection connection, uint8_t record[kDockRecordSize]);
// The IDENTIFY data with its text words in reading order.
bool DriverReadIdentify(host::Connection connection, uint8_t identify[kIdentifyBufferSize]);
// The SMART data as delivered.
bool DriverReadSmart(host::Connection connection, uint8_t smart[kSmartBufferSize]);

#endif
