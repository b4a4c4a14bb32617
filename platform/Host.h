// What the device library and the application ask of the host operating
// system, in the library's own terms: registry entries, properties, user-client
// selectors, buffers and result codes (0 is success). One backend answers it;
// here that is the simulated rig (platform/rig).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

using Result = int32_t;      // 0 success, anything else a failure code
using Entry = uint64_t;      // registry entry handle; 0 is no entry
using Connection = uint64_t; // user-client connection; 0 is none

constexpr Result kSuccess = 0;
constexpr Result kErrorGeneral = static_cast<Result>(0xE00002BC);
constexpr Result kErrorNotFound = static_cast<Result>(0xE00002F0);

// ---- Registry -------------------------------------------------------------

// The block-storage services, in registry order. Returns false when no
// matching description could be made (the caller reports it and stops);
// otherwise *result is the search's result code and, on success, *entries
// holds the entries.
bool MatchBlockStorageServices(std::vector<Entry> *entries, Result *result);

// Parent of an entry in the service plane.
Result GetParentEntry(Entry entry, Entry *parent);

// True when the object belongs to the given class (the maker's driver class).
bool ConformsTo(Entry object, const char *className);

// The registry class of the maker's driver.
constexpr const char *kDriverClass = "com_tovrainc_driver_TOVRADriver";

// Releases a handle received from the registry functions above.
void ReleaseEntry(Entry entry);

enum class Search { SelfAndParents, SelfAndChildren };

// Finds a numeric property on the object or, in the given direction, the
// nearest object that has it.
bool SearchNumber(Entry object, const char *key, Search direction, int64_t *value);
// Same for a text property.
bool SearchText(Entry object, const char *key, Search direction, std::string *value);
// A text value inside a dictionary property ("Protocol Characteristics" ->
// "Physical Interconnect").
bool SearchDictionaryText(Entry object, const char *dictionaryKey, const char *key,
                          Search direction, std::string *value);

// ---- The driver's user client ---------------------------------------------

// The requests a connection answers, by selector. Docks and USB write-blockers
// answer two sets on the same kind of connection; both open and close with 0
// and 1.
namespace DockSelector {
constexpr uint32_t kBegin = 0;      // scalar, no arguments: right after opening
constexpr uint32_t kEnd = 1;        // scalar, no arguments: right before closing
constexpr uint32_t kIdentify = 2;   // structure: the drive's IDENTIFY data
constexpr uint32_t kDockRecord = 3; // structure: the dock record
constexpr uint32_t kSmart = 4;      // structure: the drive's SMART data
} // namespace DockSelector

namespace UwbSelector {
constexpr uint32_t kOpen = 0;  // scalar, no arguments: right after opening
constexpr uint32_t kClose = 1; // scalar, no arguments: right before closing
// Scalar, with the caller's buffer address and size in and one output back;
// the device fills the buffer with the record.
constexpr uint32_t kDeviceRecord = 5;
constexpr uint32_t kDriveRecord = 6;
constexpr uint32_t kHashRecord = 7;
} // namespace UwbSelector

Result OpenUserClient(Entry driver, uint32_t type, Connection *connection);
Result CloseUserClient(Connection connection);

// Scalar call: inputs in, up to *outputCount outputs back (*outputCount is
// updated to the number written). Either array may be null with count 0.
Result CallScalarMethod(Connection connection, uint32_t selector, const uint64_t *input,
                        uint32_t inputCount, uint64_t *output, uint32_t *outputCount);

// Structure call with an output buffer of *size bytes; *size becomes the
// number of bytes written.
Result CallStructMethod(Connection connection, uint32_t selector, void *output, size_t *size);

// ---- Mounted file systems and disks ---------------------------------------

struct MountEntry {
    std::string source;     // "/dev/disk2s1"
    std::string mountPoint; // "<volumes root>/EVIDENCE"
    uint64_t blocks = 0;
    uint64_t blockSize = 0;
    uint64_t freeBlocks = 0;
};

// The mount table, in mount order.
std::vector<MountEntry> MountTable();

// Media block size of a whole disk by its BSD name ("disk2"); false when the
// disk services have no value.
bool MediaBlockSize(const char *bsdName, int32_t *blockSize);

// ---- Paths and helper programs for the application -------------------------

// The folder under which volumes are mounted ("/Volumes" on macOS).
std::string VolumesRoot();
// Full path of the disk tool (diskutil).
std::string DiskToolPath();
// Program and arguments that reveal a file in the file manager.
struct Command {
    std::string program;
    std::vector<std::string> arguments;
};
Command RevealFileCommand(const std::string &path);

// ---- Time -----------------------------------------------------------------

// Every prescribed wait of the library and the application goes through
// here, so that tests can count waits instead of sitting through them.
void SleepMs(uint32_t milliseconds);
// Replaces the sleeper; an empty function restores the real one.
void SetSleeper(std::function<void(uint32_t)> sleeper);

} // namespace host
