// The seam's registry, user-client, mount and path functions, answered by the
// current rig.
#include "Host.h"

#include "LoadedRig.h"

#include <cstdlib>

namespace host {

using rig::LoadedRig;
using rig::RigRegistry;

bool MatchBlockStorageServices(std::vector<Entry> *entries, Result *result)
{
    // Null outputs are refused before the current rig is consulted.
    if (!entries || !result) return false;
    return LoadedRig::Current()->Registry().Match(entries, result);
}

Result GetParentEntry(Entry entry, Entry *parent)
{
    // A null output gives a general error, while an entry the registry cannot decode gives its
    // not-found result.
    if (!parent) return kErrorGeneral;
    return LoadedRig::Current()->Registry().Parent(entry, parent);
}

bool ConformsTo(Entry object, const char *className)
{
    return LoadedRig::Current()->Registry().ConformsTo(object, className);
}

void ReleaseEntry(Entry entry)
{
    LoadedRig::Current()->Registry().Release(entry);
}

bool SearchNumber(Entry object, const char *key, Search direction, int64_t *value)
{
    return value && LoadedRig::Current()->Registry().SearchNumber(object, key, direction, value);
}

bool SearchText(Entry object, const char *key, Search direction, std::string *value)
{
    return value && LoadedRig::Current()->Registry().SearchText(object, key, direction, value);
}

bool SearchDictionaryText(Entry object, const char *dictionaryKey, const char *key,
                          Search direction, std::string *value)
{
    return value && LoadedRig::Current()->Registry().SearchDictionaryText(object, dictionaryKey,
                                                                          key, direction, value);
}

Result OpenUserClient(Entry driver, uint32_t type, Connection *connection)
{
    // Current() is called once so the registry and the client both come from the same rig.
    auto rig = LoadedRig::Current();
    // An entry that is not a driver-role entry of this rig reaches Open as device -1.
    return rig->Client().Open(rig->Registry().DeviceOf(driver, RigRegistry::Role::Driver), type,
                              connection);
}

Result CloseUserClient(Connection connection)
{
    return LoadedRig::Current()->Client().Close(connection);
}

Result CallScalarMethod(Connection connection, uint32_t selector, const uint64_t *input,
                        uint32_t inputCount, uint64_t *output, uint32_t *outputCount)
{
    return LoadedRig::Current()->Client().Scalar(connection, selector, input, inputCount, output,
                                                 outputCount);
}

Result CallStructMethod(Connection connection, uint32_t selector, void *output, size_t *size)
{
    return LoadedRig::Current()->Client().Struct(connection, selector, output, size);
}

std::vector<MountEntry> MountTable()
{
    auto rig = LoadedRig::Current();
    std::vector<MountEntry> table;
    // With no rig loaded the table is empty.
    if (!rig->Loaded()) return table;
    for (const rig::VolumeState &volume : rig->State().Mounted()) {
        MountEntry entry;
        // For example, bsd "disk4" with slice 1 gives "/dev/disk4s1".
        entry.source = "/dev/" + volume.bsd + "s" + std::to_string(volume.slice);
        entry.mountPoint = rig->State().VolumesDir() + "/" + volume.name;
        entry.blockSize = volume.fsBlockSize;
        // The counts round down, so 10,000 bytes with 4096-byte blocks is 2 blocks. The parser
        // requires fsBlockSize to be at least 1.
        entry.blocks = volume.totalBytes / volume.fsBlockSize;
        entry.freeBlocks = volume.freeBytes / volume.fsBlockSize;
        table.push_back(entry);
    }
    return table;
}

bool MediaBlockSize(const char *bsdName, int32_t *blockSize)
{
    if (!bsdName || !blockSize) return false;
    auto rig = LoadedRig::Current();
    const int device = rig->DeviceIndex(bsdName);
    // False for an unknown BSD name or for a device whose rig entry gave no blockSize.
    if (device < 0 || !rig->Model().devices[device].blockSize) return false;
    *blockSize = *rig->Model().devices[device].blockSize;
    return true;
}

std::string VolumesRoot()
{
    return LoadedRig::Current()->State().VolumesDir();
}

std::string DiskToolPath()
{
    // Tests point this at a missing or misbehaving program.
    const char *overridden = std::getenv("LMX_DISKUTIL");
    // An empty value counts as unset and falls through to the built program.
    if (overridden && *overridden) return overridden;
    // The rig's stand-in, built beside the rig (tools/CMakeLists.txt).
    return std::string(LMX_TOOLS_BUILD_DIR) + "/diskutil";
}

} // namespace host
