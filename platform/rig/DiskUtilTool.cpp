/*
 * Answers the disk tool's list, info, unmountDisk and mountDisk verbs from the currently loaded
 * rig. Results go to `out` in the tool's layout, and reasons go to `err`. Run picks the verb by
 * its argument count. List and Info find volumes in the rig state's mounted set, matching a path
 * by text or by file-system equivalence. Remount counts every call in the state and fails as many
 * early calls as the device model asks, before it mounts or unmounts.
 */
#include "DiskUtilTool.h"

#include "LoadedRig.h"

#include <cstdio>
#include <filesystem>
#include <iomanip>

namespace fs = std::filesystem;

namespace rig {

namespace {

// Decimal units, one decimal place: "500.1 GB".
std::string Size(uint64_t bytes)
{
    // Divides by 1000 until the value is below 1000 or the unit is EB. For example, 500107862016
    // bytes is divided three times and becomes "500.1 GB", while 512 bytes stays "512 B" with no
    // decimal.
    static const char *units[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1000.0 && unit < 6) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

// Strips trailing slashes but keeps a lone "/". For example, "/Volumes/X//" becomes "/Volumes/X".
std::string Trimmed(const std::string &path)
{
    std::string result = path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

bool SamePlace(const std::string &given, const std::string &mountPoint)
{
    if (Trimmed(given) == mountPoint) return true;
    std::error_code error;
    // The error_code overload makes a path that does not exist compare false instead of throwing.
    return fs::equivalent(given, mountPoint, error) && !error;
}

// The mounted volume whose folder is `path`. A volume that another rig on
// the same state folder mounted belongs to no disk of this one.
bool FindMounted(LoadedRig &rig, const std::string &path, VolumeState *found)
{
    if (!rig.Loaded()) return false;
    // The first match in the state's mount order wins.
    for (const VolumeState &volume : rig.State().Mounted()) {
        if (rig.DeviceIndex(volume.bsd) >= 0 &&
            SamePlace(path, rig.State().VolumesDir() + "/" + volume.name)) {
            *found = volume;
            return true;
        }
    }
    return false;
}

void Line(std::ostream &out, const std::string &label, const std::string &value)
{
    // The label and its colon are left-aligned in 27 columns after a three-space indent, so the
    // values line up.
    out << "   " << std::left << std::setw(27) << (label + ":") << value << '\n';
}

} // namespace

int DiskUtilTool::Run(const std::vector<std::string> &arguments, std::ostream &out,
                      std::ostream &err)
{
    // With no arguments the verb is empty, which falls through to the usage text. list takes at
    // most one path, and info takes exactly one.
    const std::string verb = arguments.empty() ? std::string() : arguments[0];
    const bool list = verb == "list" && arguments.size() <= 2;
    const bool info = verb == "info" && arguments.size() == 2;
    // Standard output stays as the program reads it ("Could not find disk");
    // the reason goes beside it.
    if ((list || info) && !LoadedRig::Current()->Loaded())
        err << "diskutil: " << LoadedRig::NotLoadedText() << '\n';
    // List and Info still run when the rig is not loaded and print their own "Could not find disk"
    // result.
    if (list) return List(arguments, out);
    if (info) return Info(arguments[1], out);
    if ((verb == "unmountDisk" || verb == "mountDisk") && arguments.size() == 2)
        return Remount(verb == "mountDisk", arguments[1], out, err);
    err << "Usage: diskutil list [PATH] | info PATH | unmountDisk DISK | mountDisk DISK\n";
    return 1;
}

int DiskUtilTool::List(const std::vector<std::string> &arguments, std::ostream &out)
{
    auto rig = LoadedRig::Current();
    std::vector<VolumeState> mounted =
        rig->Loaded() ? rig->State().Mounted() : std::vector<VolumeState>();
    std::vector<std::string> disks;
    // Without a path, every device in the model is listed. With a path, only the disk that holds
    // the matching mounted volume is listed.
    if (arguments.size() == 1) {
        for (const DeviceModel &device : rig->Model().devices)
            disks.push_back(device.bsd);
    } else {
        VolumeState volume;
        if (!FindMounted(*rig, arguments[1], &volume)) {
            out << "Could not find disk: " << arguments[1] << '\n';
            return 1;
        }
        disks.push_back(volume.bsd);
    }
    for (const std::string &bsd : disks) {
        out << "/dev/" << bsd << '\n';
        out << "   #:  " << std::left << std::setw(24) << "NAME" << std::setw(12) << "SIZE"
            << "IDENTIFIER\n";
        for (const VolumeState &volume : mounted) {
            if (volume.bsd != bsd) continue;
            // The slice number is right-aligned in four columns. The identifier joins disk and
            // slice, as in "disk2s1".
            out << std::right << std::setw(4) << volume.slice << ":  " << std::left << std::setw(24)
                << volume.name << std::setw(12) << Size(volume.totalBytes) << volume.bsd << 's'
                << volume.slice << '\n';
        }
    }
    return 0;
}

int DiskUtilTool::Info(const std::string &path, std::ostream &out)
{
    auto rig = LoadedRig::Current();
    VolumeState volume;
    if (!FindMounted(*rig, path, &volume)) {
        out << "Could not find disk: " << path << '\n';
        return 1;
    }
    // The index cannot be negative here, because FindMounted only accepts volumes whose disk this
    // rig has.
    const DeviceModel &device = rig->Model().devices[rig->DeviceIndex(volume.bsd)];
    const std::string slice = volume.bsd + "s" + std::to_string(volume.slice);
    // Both read-only lines come from the device's single readOnlyMedia flag.
    const char *readOnly = device.readOnlyMedia ? "Yes" : "No";
    Line(out, "Device Identifier", slice);
    Line(out, "Device Node", "/dev/" + slice);
    Line(out, "Part of Whole", volume.bsd);
    Line(out, "Volume Name", volume.name);
    Line(out, "Mounted", "Yes");
    Line(out, "Mount Point", rig->State().VolumesDir() + "/" + volume.name);
    Line(out, "Volume Total Space",
         Size(volume.totalBytes) + " (" + std::to_string(volume.totalBytes) + " Bytes)");
    Line(out, "Volume Free Space",
         Size(volume.freeBytes) + " (" + std::to_string(volume.freeBytes) + " Bytes)");
    Line(out, "Allocation Block Size", std::to_string(volume.fsBlockSize) + " Bytes");
    if (device.blockSize)
        Line(out, "Device Block Size", std::to_string(*device.blockSize) + " Bytes");
    Line(out, "Read-Only Media", readOnly);
    Line(out, "Read-Only Volume", readOnly);
    return 0;
}

int DiskUtilTool::Remount(bool mount, const std::string &disk, std::ostream &out, std::ostream &err)
{
    auto rig = LoadedRig::Current();
    // Accepts both "/dev/disk2" and "disk2".
    const std::string bsd = disk.compare(0, 5, "/dev/") == 0 ? disk.substr(5) : disk;
    const int index = rig->Loaded() ? rig->DeviceIndex(bsd) : -1;
    const char *action = mount ? "Mount" : "Unmount";
    if (!rig->Loaded()) {
        err << action << " of " << disk << " failed: " << LoadedRig::NotLoadedText() << '\n';
        return 1;
    }
    if (index < 0) {
        err << action << " of " << disk << " failed: no such disk\n";
        return 1;
    }
    const DeviceModel &device = rig->Model().devices[index];
    const int64_t call = rig->State().CountCall(bsd, mount);
    const int64_t failures = mount ? device.mountFailures : device.unmountFailures;
    // With unmountFailures set to 2, calls 1 and 2 fail and call 3 goes through. A count of 0 also
    // fails.
    if (call == 0 || call <= failures) {
        err << action << " of " << bsd << " failed: at least one volume could not be "
            << (mount ? "mounted" : "unmounted") << '\n';
        return 1;
    }
    // Mounting goes through MountLater with the device's remountDelayMs. Unmounting goes through
    // Unmount. Either can still refuse.
    const bool done =
        mount ? rig->State().MountLater(bsd, device.remountDelayMs) : rig->State().Unmount(bsd);
    if (!done) {
        err << action << " of " << bsd << " failed\n";
        return 1;
    }
    // Mount and unmount print different success lines, and only the unmount line ends with "was
    // successful".
    out << (mount ? "Volume(s) mounted successfully on " : "Unmount of all volumes on ") << bsd
        << (mount ? "\n" : " was successful\n");
    return 0;
}

} // namespace rig
