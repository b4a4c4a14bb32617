// A rig file as read: the registry's devices in file order, each with the
// records its selectors return (already encoded), its faults and its volumes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rig {

using Bytes = std::vector<uint8_t>;

enum class Kind { Dock, Uwb, Other };
enum class Writes { Pass, Blocked, Fail };

struct VolumeModel {
    std::string name;
    int32_t slice = 1;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    uint64_t fsBlockSize = 4096;
    // Relative path and text of the files present at the first mount.
    std::vector<std::pair<std::string, std::string>> files;
};

struct DeviceModel {
    std::string bsd;
    Kind kind = Kind::Other;
    std::optional<int64_t> idVendor;
    std::optional<int64_t> idProduct;
    std::optional<std::string> interconnect;
    std::optional<int32_t> blockSize;
    bool parentFails = false;
    Writes writes = Writes::Pass;
    bool readOnlyMedia = false;
    int64_t unmountFailures = 0;
    int64_t mountFailures = 0;
    int64_t remountDelayMs = 0;       // -1: the volumes never come back
    int64_t buttonRemountDelayMs = 0; // the same after the remount button

    // What the selectors return; a missing record makes its selector fail.
    std::optional<Bytes> dockRecord;
    std::optional<Bytes> identify;
    std::optional<Bytes> smart;
    std::optional<Bytes> deviceRecord;
    std::optional<Bytes> driveRecord;
    std::optional<Bytes> hashRecord;
    uint32_t hashDelayMs = 0;

    // Call name -> how many of the next calls fail (-1: all of them).
    std::map<std::string, int64_t> faults;

    std::vector<VolumeModel> volumes;
};

enum class RegistryFail { None, Matching, Search };

struct RigModel {
    RegistryFail registryFail = RegistryFail::None;
    std::vector<DeviceModel> devices;
};

} // namespace rig
