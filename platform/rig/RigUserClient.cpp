/*
 * Answers the driver's user-client calls from the rig model. Open hands out a connection number
 * for a device, later calls find the device through that number, and Close forgets it. Each
 * request passes through Counted, which records the call by name and decides from the per-device
 * fault table whether it fails. Docks get their records through Struct; write-blockers get theirs
 * through Scalar, which copies into a buffer address the caller passes. One mutex guards the
 * connection map, the fault tables and the counts; Counted and DeviceOf take it themselves, so
 * callers take it only around their own changes.
 */
#include "RigUserClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace rig {

namespace {

namespace DockSelector = host::DockSelector;
namespace UwbSelector = host::UwbSelector;

// Connection numbers are never reused, not even by a later rig.
std::atomic<host::Connection> nextConnection{0x1000};

// A write-blocker record request with a smaller buffer size fails before anything is copied.
constexpr size_t kMinimumBuffer = 256;

} // namespace

// Each device starts with the faults from its model; counts_ starts empty for every device.
RigUserClient::RigUserClient(const RigModel &model)
    : model_(model), faults_(model.devices.size()), counts_(model.devices.size())
{
    for (size_t i = 0; i < model.devices.size(); ++i)
        faults_[i] = model.devices[i].faults;
}

// With no entry or a count of 0, the call passes. A positive count fails this call and is lowered
// by one; a negative count fails every call and never runs out. After FailNext(d, "open", 2), the
// first two opens fail and the third succeeds. The call is counted whether it fails or not.
bool RigUserClient::Counted(int device, const std::string &call)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[device][call];
    auto fault = faults_[device].find(call);
    if (fault == faults_[device].end() || fault->second == 0) return false;
    if (fault->second > 0) --fault->second;
    return true;
}

int RigUserClient::DeviceOf(host::Connection connection) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = connections_.find(connection);
    return found == connections_.end() ? -1 : found->second;
}

// The call is counted before the kind and type are checked, so a refused open of another driver's
// disk still shows in CallCount.
host::Result RigUserClient::Open(int device, uint32_t type, host::Connection *connection)
{
    if (device < 0 || !connection) return host::kErrorGeneral;
    // A disk of another driver has no user client of ours: opening it fails.
    if (Counted(device, "open") || model_.devices[device].kind == Kind::Other || type != 0)
        return host::kErrorGeneral;
    // The lock is taken only after Counted returns, since Counted locks the same non-recursive
    // mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    *connection = nextConnection++;
    connections_[*connection] = device;
    return host::kSuccess;
}

host::Result RigUserClient::Close(host::Connection connection)
{
    // An unknown or already closed connection fails without being counted.
    int device = DeviceOf(connection);
    if (device < 0) return host::kErrorGeneral;
    const bool failed = Counted(device, "close");
    // The caller's handle is gone whatever the driver answers: a failed
    // close leaves nothing to close again.
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.erase(connection);
    return failed ? host::kErrorGeneral : host::kSuccess;
}

host::Result RigUserClient::Scalar(host::Connection connection, uint32_t selector,
                                   const uint64_t *input, uint32_t inputCount, uint64_t *output,
                                   uint32_t *outputCount)
{
    const int device = DeviceOf(connection);
    if (device < 0) return host::kErrorGeneral;
    // Docks and write-blockers share the first two: begin/open and end/close.
    static_assert(DockSelector::kBegin == UwbSelector::kOpen &&
                      DockSelector::kEnd == UwbSelector::kClose,
                  "both request sets open and close alike");
    // Any device kind takes begin and end, and their answer carries no output scalars.
    if (selector == DockSelector::kBegin || selector == DockSelector::kEnd) {
        if (outputCount) *outputCount = 0;
        const bool begin = selector == DockSelector::kBegin;
        return Counted(device, begin ? "begin" : "end") ? host::kErrorGeneral : host::kSuccess;
    }
    // Only write-blockers answer the record selectors. Any other selector, or a dock asking for
    // one of these records, fails.
    if (model_.devices[device].kind == Kind::Uwb &&
        (selector == UwbSelector::kDeviceRecord || selector == UwbSelector::kDriveRecord ||
         selector == UwbSelector::kHashRecord))
        return WriteBlockerRecord(device, selector, input, inputCount, output, outputCount);
    return host::kErrorGeneral;
}

host::Result RigUserClient::WriteBlockerRecord(int device, uint32_t selector, const uint64_t *input,
                                               uint32_t inputCount, uint64_t *output,
                                               uint32_t *outputCount)
{
    const DeviceModel &model = model_.devices[device];
    const bool isDevice = selector == UwbSelector::kDeviceRecord;
    const bool isDrive = selector == UwbSelector::kDriveRecord;
    const char *call = isDevice ? "deviceRecord" : isDrive ? "driveRecord" : "hash";
    const std::optional<Bytes> &record = isDevice  ? model.deviceRecord
                                         : isDrive ? model.driveRecord
                                                   : model.hashRecord;
    // Counted comes first in the chain, so the call is counted even when the record is missing or
    // the input is unusable. input[0] is the caller's buffer address and must be nonzero; input[1]
    // is its size.
    if (Counted(device, call) || !record || !input || inputCount < 2 || input[0] == 0)
        return host::kErrorGeneral;
    // Only the low 32 bits of the size are used.
    const size_t size = static_cast<uint32_t>(input[1]);
    if (size < kMinimumBuffer) return host::kErrorGeneral;
    // Holds the hash answer back for the model's delay.
    if (selector == UwbSelector::kHashRecord && model.hashDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(model.hashDelayMs));
    // Copies at most the buffer size: a 512-byte record into a 300-byte buffer writes 300 bytes
    // and reports 300 in output[0].
    const size_t written = std::min(size, record->size());
    std::memcpy(reinterpret_cast<void *>(static_cast<uintptr_t>(input[0])), record->data(),
                written);
    // The written size is given only when the caller offers at least one output slot; otherwise
    // the output count is set to 0.
    if (outputCount) {
        if (output && *outputCount >= 1) {
            output[0] = written;
            *outputCount = 1;
        } else {
            *outputCount = 0;
        }
    }
    return host::kSuccess;
}

host::Result RigUserClient::Struct(host::Connection connection, uint32_t selector, void *output,
                                   size_t *size)
{
    const int device = DeviceOf(connection);
    const bool identify = selector == DockSelector::kIdentify;
    const bool dockRecord = selector == DockSelector::kDockRecord;
    // These checks come before Counted, so an unknown connection, a missing size, a non-dock or an
    // unknown selector fails without being counted.
    if (device < 0 || !size || model_.devices[device].kind != Kind::Dock ||
        !(identify || dockRecord || selector == DockSelector::kSmart))
        return host::kErrorGeneral;
    const DeviceModel &model = model_.devices[device];
    const char *call = identify ? "identify" : dockRecord ? "dockRecord" : "smart";
    const std::optional<Bytes> &record = identify     ? model.identify
                                         : dockRecord ? model.dockRecord
                                                      : model.smart;
    // A buffer smaller than the record fails with nothing copied and *size set to 0.
    if (Counted(device, call) || !record || !output || *size < record->size()) {
        *size = 0;
        return host::kErrorGeneral;
    }
    std::memcpy(output, record->data(), record->size());
    *size = record->size();
    return host::kSuccess;
}

// Replaces any remaining count for that call; an out-of-range device is refused.
bool RigUserClient::FailNext(int device, const std::string &call, int64_t times)
{
    if (device < 0 || device >= static_cast<int>(faults_.size())) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[device][call] = times;
    return true;
}

// 0 for a call never made or for an unknown device.
int RigUserClient::CallCount(int device, const std::string &call) const
{
    if (device < 0 || device >= static_cast<int>(counts_.size())) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = counts_[device].find(call);
    return found == counts_[device].end() ? 0 : found->second;
}

int RigUserClient::OpenConnections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(connections_.size());
}

} // namespace rig
