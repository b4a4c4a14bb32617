// The maker's driver's user client as the rig's devices answer it: docks the
// begin and end requests and the structure requests for IDENTIFY, the dock
// record and SMART; USB write-blockers open, close and the scalar requests
// for the device record, the drive record and the firmware hash, which take
// the caller's buffer address and size and give one output scalar (the
// selectors are named in Host.h). Every call is counted by name, and faults
// make calls fail.
#pragma once

#include "Host.h"
#include "RigModel.h"

#include <map>
#include <mutex>

namespace rig {

class RigUserClient {
public:
    explicit RigUserClient(const RigModel &model);

    host::Result Open(int device, uint32_t type, host::Connection *connection);
    host::Result Close(host::Connection connection);
    host::Result Scalar(host::Connection connection, uint32_t selector, const uint64_t *input,
                        uint32_t inputCount, uint64_t *output, uint32_t *outputCount);
    host::Result Struct(host::Connection connection, uint32_t selector, void *output, size_t *size);

    // Makes the next `times` calls of that name fail (-1: every call).
    bool FailNext(int device, const std::string &call, int64_t times);
    // Calls of that name so far: open, close, begin, end, dockRecord,
    // identify, smart, deviceRecord, driveRecord, hash.
    int CallCount(int device, const std::string &call) const;
    int OpenConnections() const;

private:
    // Counts the call and uses up one of its faults; true when it fails.
    bool Counted(int device, const std::string &call);
    int DeviceOf(host::Connection connection) const;
    host::Result WriteBlockerRecord(int device, uint32_t selector, const uint64_t *input,
                                    uint32_t inputCount, uint64_t *output, uint32_t *outputCount);

    const RigModel &model_;
    mutable std::mutex mutex_;
    std::map<host::Connection, int> connections_;
    std::vector<std::map<std::string, int64_t>> faults_;
    std::vector<std::map<std::string, int>> counts_;
};

} // namespace rig
