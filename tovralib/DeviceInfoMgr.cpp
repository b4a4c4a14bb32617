/*
 * Finds the block-storage entries whose parent object is the driver and turns each into a
 * DeviceInfo. Scan walks them through WalkDriverEntries. Ordinary docks go through ReadDock: it
 * opens the user client, calls GetDeviceInfo and adds volumes with GetVolumes. Devices that
 * IsUwbDevice accepts are read with hvUwbDevice instead. While Scan runs, mScanMounts points at
 * one shared reading of the mount table, and it is null again once Scan returns. RefreshSmart and
 * GetFirmwareHash walk the same entries again to reach one "diskN".
 */
#include "DeviceInfoMgr.h"

#include "DriverRequests.h"
#include "TextCopy.h"
#include "hvUwbDevice.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {
// GetVolumes stops after filling this many volume slots of one disk, and later matching mounts are
// dropped.
constexpr uint32_t kMaxVolumes = 32;

// The whole-disk BSD name below an entry ("disk2"): ASCII, at most 19
// characters, or nothing.
bool BsdNameBelow(host::Entry entry, std::string *name)
{
    std::string text;
    // Searches the entry and its children. When the text is rejected, *name is left as it was and
    // the result is false.
    if (!host::SearchText(entry, "BSD Name", host::Search::SelfAndChildren, &text)) return false;
    if (text.empty() || text.size() > 19) return false;
    for (unsigned char c : text)
        if (c == 0 || c > 0x7F) return false;
    *name = text;
    return true;
}

// Text after the last slash: "/dev/disk2s1" gives "disk2s1", and a path with no slash comes back
// whole.
std::string LastComponent(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The decimal number at text[from...], or -1 when there is none or it does
// not fit.
int32_t NumberAt(const std::string &text, size_t from)
{
    // Starting at -1 lets a position with no digit return -1, and the 64-bit sum catches overflow
    // digit by digit. Example: "disk12" read from 4 gives 1, then 12, stopping at the end or at
    // the first non-digit.
    int64_t value = -1;
    for (size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value < 0 ? 0 : value * 10) + (text[i] - '0');
        if (value > INT32_MAX) return -1;
    }
    return int32_t(value);
}

// True for the whole disk itself ("disk1") and its slices ("disk1s2", and
// slices of slices), never for another disk that merely begins alike
// ("disk10s1").
bool NamesDiskOrSlice(const std::string &device, const std::string &bsd)
{
    // With bsd "disk1": "disk1s2s3" passes each s-plus-digits step, "disk10s1" fails at its '0',
    // and "disk1s" fails because its 's' has no digits.
    if (device.compare(0, bsd.size(), bsd) != 0) return false;
    size_t i = bsd.size();
    while (i < device.size()) {
        if (device[i] != 's') return false;
        const size_t digits = ++i;
        while (i < device.size() && device[i] >= '0' && device[i] <= '9')
            ++i;
        if (i == digits) return false;
    }
    return true;
}

// The name without its slice suffixes ("disk2s1s3" gives "disk2"): a disk
// and all its slices give the same.
std::string WholeDisk(const std::string &device)
{
    size_t end = device.size();
    for (;;) {
        size_t digits = end;
        while (digits > 0 && device[digits - 1] >= '0' && device[digits - 1] <= '9')
            --digits;
        // Each pass peels one "s" plus digits off the end: "disk2s1s3" becomes "disk2s1", then
        // "disk2". At "disk2" the digit run follows 'k', so the loop stops. digits == 0 stops a
        // name made only of digits.
        if (digits == end || digits == 0 || device[digits - 1] != 's') break;
        end = digits - 1;
    }
    return device.substr(0, end);
}

std::string WideToNarrowTrimmed(const std::wstring &text)
{
    std::string narrow = NarrowUwbText(text);
    DeviceInfoMgr::Trim(narrow);
    return narrow;
}

void CopyFirmwareNumber(char *destination, size_t size, uint32_t value)
{
    char text[16];
    // "%04x" pads to at least four lower-case hex digits, so 0x12 becomes "0012"; 16 bytes hold
    // any 32-bit value and its NUL.
    std::snprintf(text, sizeof text, "%04x", value);
    CopyText(destination, size, text, sizeof text);
}
} // namespace

// A record that cannot be read marks the dock absent. One that reads but does not decode sets a
// last-error text instead. IDENTIFY and SMART are best effort: if they fail the result is still
// true, with the disk fields or smartValid left untouched.
bool GetDeviceInfo(host::Connection connection, DeviceInfo &info, bool wantSmart)
{
    uint8_t record[kDockRecordSize];
    if (!DriverReadDockRecord(connection, record)) {
        info.dock.present = false;
        return false;
    }
    if (!DeviceInfoMgr::DecodeDockRecord(record, info)) {
        DeviceInfoMgr::GetInstance()->SetLastError("GetDeviceInfo: Not a supported Tovra device.");
        return false;
    }
    info.drive.present = true;
    info.dock.present = true;

    uint8_t identify[kIdentifyBufferSize];
    if (DriverReadIdentify(connection, identify)) {
        DeviceInfoMgr::DecodeIdentify(identify, info.drive.disk);
        info.drive.present = true;
        info.drive.disk.present = true;
        // Stays -1 until GetVolumes finds "diskN" below the entry.
        info.drive.disk.diskNumber = -1;
    }
    if (wantSmart) {
        uint8_t smart[kSmartBufferSize];
        if (DriverReadSmart(connection, smart)) {
            DeviceInfoMgr::DecodeSmart(smart, info.drive.smart);
            info.drive.smartValid = true;
        }
    }
    return true;
}

DeviceInfoMgr::DeviceInfoMgr() = default;
DeviceInfoMgr::~DeviceInfoMgr() = default;

bool DeviceInfoMgr::WalkDriverEntries(const std::function<bool(host::Entry, host::Entry)> &visit)
{
    std::vector<host::Entry> entries;
    host::Result result = host::kSuccess;
    if (!host::MatchBlockStorageServices(&entries, &result)) {
        std::fprintf(stderr, "IOServiceMatching returned NULL.\n");
        return false;
    }
    if (result != host::kSuccess) {
        std::fprintf(stderr, "IOServiceGetMatchingServices returned 0x%08x.\n", unsigned(result));
        return false;
    }
    // After visit returns false, later entries are no longer visited, but each one is still
    // released, as is every parent fetched. A failed parent lookup is only reported and does not
    // change the true result.
    bool going = true;
    for (host::Entry entry : entries) {
        if (going) {
            host::Entry parent = 0;
            const host::Result parentResult = host::GetParentEntry(entry, &parent);
            if (parentResult != host::kSuccess) {
                std::fprintf(stderr, "IORegistryEntryGetParentEntry returned 0x%08x.\n",
                             unsigned(parentResult));
            } else {
                if (host::ConformsTo(parent, host::kDriverClass)) going = visit(entry, parent);
                host::ReleaseEntry(parent);
            }
        }
        host::ReleaseEntry(entry);
    }
    return true;
}

// The mount table as one scan reads it, its entries grouped by the whole disk
// they belong to, so that each device looks only at its own.
class DeviceInfoMgr::ScanMounts {
public:
    // mTable is const and complete before grouping, so the stored pointers stay valid for the
    // object's life. The key is the whole disk of the source's last component, so "/dev/disk3s1"
    // and "/dev/disk3" both land under "disk3".
    ScanMounts() : mTable(host::MountTable())
    {
        for (size_t i = 0; i < mTable.size(); ++i)
            mByDisk[WholeDisk(LastComponent(mTable[i].source))].push_back(&mTable[i]);
    }
    // The groups point into the table.
    ScanMounts(const ScanMounts &) = delete;
    ScanMounts &operator=(const ScanMounts &) = delete;

    // Every entry that may belong to the disk, in table order.
    std::vector<const host::MountEntry *> Of(const std::string &bsd) const
    {
        const auto found = mByDisk.find(WholeDisk(bsd));
        // Returns a copy of the group, or an empty list for a disk with no mounted file system.
        return found == mByDisk.end() ? std::vector<const host::MountEntry *>() : found->second;
    }

private:
    const std::vector<host::MountEntry> mTable;
    std::unordered_map<std::string, std::vector<const host::MountEntry *>> mByDisk;
};

int32_t DeviceInfoMgr::Scan(int32_t mode, bool includeUwb)
{
    mDevices.clear();
    // One reading of the mount table serves every device of the scan.
    const ScanMounts mounts;
    // mounts lives only in this call, so mScanMounts must be reset before returning; otherwise a
    // later GetVolumes would read a destroyed table.
    mScanMounts = &mounts;
    const bool walked = WalkDriverEntries([&](host::Entry entry, host::Entry driver) {
        DeviceInfo info;
        // Records are pushed only on success, so each id equals the record's index in mDevices.
        info.id = uint32_t(mDevices.size());
        std::string interconnect;
        if (host::SearchDictionaryText(driver, "Protocol Characteristics", "Physical Interconnect",
                                       host::Search::SelfAndParents, &interconnect)) {
            // "USB" gives 7, "FireWire" gives 4 and any other text gives 0. Without the property
            // the field keeps its default.
            info.interconnect = interconnect == "USB" ? 7 : interconnect == "FireWire" ? 4 : 0;
        }
        if (!IsUwbDevice(driver)) {
            if (ReadDock(info, entry, driver, mode == 1)) mDevices.push_back(info);
        } else if (includeUwb && GetUwbDeviceInfo(info, driver)) {
            mDevices.push_back(info);
        }
        return true;
    });
    mScanMounts = nullptr;
    // A failed walk gives -1, with the list already emptied.
    return walked ? int32_t(mDevices.size()) : -1;
}

bool DeviceInfoMgr::ReadDock(DeviceInfo &info, host::Entry entry, host::Entry driver,
                             bool wantSmart)
{
    // Stays false when the user client cannot be opened, because the callback then never runs.
    // Volumes are added only after a successful read.
    bool read = false;
    WithDockConnection(driver, [&](host::Connection connection) {
        read = GetDeviceInfo(connection, info, wantSmart);
        if (read) GetVolumes(info, entry);
    });
    return read;
}

bool DeviceInfoMgr::IsUwbDevice(host::Entry driver)
{
    int64_t vendor = 0;
    int64_t product = 0;
    // Both ids are searched on the driver and its parents, and a missing one means no match.
    if (!host::SearchNumber(driver, "idVendor", host::Search::SelfAndParents, &vendor) ||
        !host::SearchNumber(driver, "idProduct", host::Search::SelfAndParents, &product))
        return false;
    const int32_t v = int32_t(vendor);
    const int32_t p = int32_t(product);
    // Only vendor 0x2B4D with product 0x0100 or 0x0056 matches; the 64-bit values are cut to 32
    // bits first.
    return v == 0x2B4D && (p == 0x0100 || p == 0x0056);
}

bool DeviceInfoMgr::GetUwbDeviceInfo(DeviceInfo &info, host::Entry driver)
{
    // Set before opening, so a record that fails here is still marked, though Scan then discards
    // it.
    info.isUwbDevice = true;
    hvUwbDevice device(false);
    if (!device.Open(driver) || !device.ReadInfo()) return false;

    const UwbInfoRecord &record = device.GetDeviceRecord();
    DockInfo &dock = info.dock;
    // The same code Scan gives a "USB" interconnect.
    info.interconnect = 7;
    dock.present = true;
    dock.mode = record.value7 == 0 ? 1 : 0; // 0 reports a blocked drive
    CopyText(dock.name, WideToNarrowTrimmed(record.text4));
    CopyText(dock.vendor, NarrowUwbText(record.text3));
    CopyText(dock.serialNumber, NarrowUwbText(record.text5));
    dock.usbVendorId = int32_t(record.value1);
    dock.productId = int32_t(record.value2);
    CopyFirmwareNumber(dock.firmwareNumber, sizeof dock.firmwareNumber, record.value6);

    // The BSD name is searched below the driver object itself, not below a block-storage entry as
    // for docks.
    GetVolumes(info, driver);

    const UwbInfoRecord &drive = device.GetDriveRecord();
    DiskInfo &disk = info.drive.disk;
    info.drive.present = true;
    disk.uwbValueA = drive.value1;
    disk.uwbValueB = drive.value2;
    CopyText(disk.model, NarrowUwbText(drive.text4));
    CopyText(disk.vendor, NarrowUwbText(drive.text3));
    CopyText(disk.serialNumber, NarrowUwbText(drive.text5));
    CopyFirmwareNumber(disk.firmware, sizeof disk.firmware, drive.value6);
    device.Close();
    return true;
}

void DeviceInfoMgr::GetVolumes(DeviceInfo &info, host::Entry entry)
{
    std::string bsd;
    if (!BsdNameBelow(entry, &bsd)) return;
    DiskInfo &disk = info.drive.disk;

    // In a scan, only the file systems of this disk, from the scan's one
    // reading of the table; otherwise the whole table, read now.
    std::vector<host::MountEntry> ownTable;
    // ownTable is declared first so it outlives the pointers that candidates takes into it.
    std::vector<const host::MountEntry *> candidates;
    if (mScanMounts) {
        candidates = mScanMounts->Of(bsd);
    } else {
        ownTable = host::MountTable();
        for (const host::MountEntry &mount : ownTable)
            candidates.push_back(&mount);
    }
    uint32_t count = 0;
    for (const host::MountEntry *candidate : candidates) {
        if (count >= kMaxVolumes) break;
        const host::MountEntry &mount = *candidate;
        const std::string device = LastComponent(mount.source);
        // The same name test runs on both paths, so a scan and a lone call pick the same volumes.
        if (!NamesDiskOrSlice(device, bsd)) continue;
        VolumeElt &volume = disk.volumes[count++];
        CopyText(volume.name, LastComponent(mount.mountPoint));
        CopyText(volume.device, device);
        // Reads the number after the last 's' of the whole source: "/dev/disk2s3" gives 3. For
        // "/dev/disk2" it finds the 's' of "disk", reads no digits and leaves partition unchanged.
        const size_t s = mount.source.find_last_of('s');
        if (s != std::string::npos) {
            const int32_t partition = NumberAt(mount.source, s + 1);
            if (partition >= 0) volume.partition = partition;
        }
        volume.totalBytes = mount.blocks * mount.blockSize;
        volume.freeBytes = mount.freeBlocks * mount.blockSize;
        // Clamped at zero should the free count exceed the total.
        volume.usedBytes =
            volume.totalBytes >= volume.freeBytes ? volume.totalBytes - volume.freeBytes : 0;
    }
    disk.volumeCount = int32_t(count);

    // "disk2" gives 2, and a name with no number after "disk" leaves diskNumber as it was.
    const size_t disk_at = bsd.find("disk");
    if (disk_at != std::string::npos) {
        const int32_t number = NumberAt(bsd, disk_at + 4);
        if (number >= 0) disk.diskNumber = number;
    }
    int32_t blockSize = 0;
    if (host::MediaBlockSize(bsd.c_str(), &blockSize)) info.drive.blockSize = uint32_t(blockSize);
}

bool DeviceInfoMgr::RefreshSmart(int32_t diskNumber, SMART_DATA &smart)
{
    // The BSD name must match exactly, so 2 finds "disk2" but not "disk20". The walk never stops
    // early, so with several matches the last successful read wins; smart stays untouched and the
    // result false when none succeeds.
    const std::string wanted = "disk" + std::to_string(diskNumber);
    bool decoded = false;
    WalkDriverEntries([&](host::Entry entry, host::Entry driver) {
        std::string bsd;
        if (!BsdNameBelow(entry, &bsd) || bsd != wanted) return true;
        WithDockConnection(driver, [&](host::Connection connection) {
            uint8_t buffer[kSmartBufferSize];
            if (DriverReadSmart(connection, buffer)) {
                DecodeSmart(buffer, smart);
                decoded = true;
            }
        });
        return true;
    });
    return decoded;
}

void DeviceInfoMgr::GetFirmwareHash(int32_t diskNumber, char *buffer, size_t size)
{
    const std::string wanted = "disk" + std::to_string(diskNumber);
    WalkDriverEntries([&](host::Entry entry, host::Entry driver) {
        std::string bsd;
        // Returning true keeps the walk going past entries that do not match.
        if (!IsUwbDevice(driver) || !BsdNameBelow(entry, &bsd) || bsd != wanted) return true;
        // Allocated on the heap because DeleteWhenFinished may let the object outlive this call.
        hvUwbDevice *device = new hvUwbDevice(false);
        if (!device->Open(driver)) {
            device->DeleteWhenFinished();
            // The first matching device ends the walk whether or not it opened; on this path the
            // buffer is left alone.
            return false;
        }
        if (!device->IsHashReady()) device->Start();
        // At most 60 polls one second apart, about a minute in all; the hash is read whether or
        // not it became ready.
        for (int poll = 0; poll < 60 && !device->IsHashReady(); ++poll)
            host::SleepMs(1000);

        const std::string hash = NarrowUwbText(device->GetHashString());
        if (buffer) CopyText(buffer, size, hash);

        // A device call that never returns must not hold the caller: a worker
        // still waiting on the device keeps the object, and closes and frees
        // it when the call ends; otherwise it goes now.
        device->DeleteWhenFinished();
        return false;
    });
}

DeviceInfo DeviceInfoMgr::GetDevice(int32_t number, bool byId) const
{
    if (!byId) {
        // In index form, a negative or out-of-range number gives a fresh record.
        if (number >= 0 && size_t(number) < mDevices.size()) return mDevices[size_t(number)];
        return DeviceInfo();
    }
    for (const DeviceInfo &info : mDevices)
        if (int64_t(info.id) == int64_t(number)) return info;
    return DeviceInfo();
}

int32_t DeviceInfoMgr::DeviceCount() const
{
    return int32_t(mDevices.size());
}
