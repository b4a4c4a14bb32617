// The dock requests of the driver's user client. Each read offers the driver
// a zeroed buffer of kDriverBufferSize bytes and hands on the part the record
// uses.
#pragma once

#include "DockRecord.h"
#include "Host.h"

#include <functional>

// Opens the dock's user client on its driver object and runs `use` between
// the begin and end requests, then closes it; nothing happens when it cannot
// be opened.
void WithDockConnection(host::Entry driver, const std::function<void(host::Connection)> &use);

// The dock record in its native form; false when the call fails or the
// record has neither byte order.
bool DriverReadDockRecord(host::Connection connection, uint8_t record[kDockRecordSize]);
// The IDENTIFY data with its text words in reading order.
bool DriverReadIdentify(host::Connection connection, uint8_t identify[kIdentifyBufferSize]);
// The SMART data as delivered.
bool DriverReadSmart(host::Connection connection, uint8_t smart[kSmartBufferSize]);
