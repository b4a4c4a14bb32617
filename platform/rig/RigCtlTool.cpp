/*
 * Reads leading --rig/--state pairs, loads the named rig (or LMX_RIG's), then dispatches one
 * command to the Rig.h controls or to List. Commands that need a loaded rig are refused with a
 * hint on err. Anything unrecognised prints usage, and the exit code is 0 on success and 1
 * otherwise.
 */
#include "RigCtlTool.h"

#include "LoadedRig.h"
#include "Rig.h"
#include "RigText.h"

#include <cstdlib>

namespace rig {

namespace {

const char *KindName(Kind kind)
{
    return kind == Kind::Dock ? "dock" : kind == Kind::Uwb ? "uwb" : "other";
}

const char *WritesName(Writes writes)
{
    return writes == Writes::Blocked ? "blocked" : writes == Writes::Fail ? "fail" : "pass";
}

} // namespace

int RigCtlTool::Run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    std::string rigFile, stateDir;
    size_t i = 0;
    // Options are read only in pairs at the front. ["--rig", "r.xml", "press", "disk2"] stops at i
    // = 2 with command ["press", "disk2"]. A trailing "--rig" with no value is left as the command
    // and ends in usage.
    for (; i + 1 < arguments.size() && (arguments[i] == "--rig" || arguments[i] == "--state");
         i += 2)
        (arguments[i] == "--rig" ? rigFile : stateDir) = arguments[i + 1];
    // Loading LMX_RIG's file here lets --state apply to it. With neither --rig nor LMX_RIG,
    // --state is not used.
    if (rigFile.empty() && std::getenv("LMX_RIG")) rigFile = std::getenv("LMX_RIG");
    // A failed load has already printed its message and left the empty rig current.
    if (!rigFile.empty() && !LoadFile(rigFile, stateDir)) return 1;

    const std::vector<std::string> command(arguments.begin() + static_cast<long>(i),
                                           arguments.end());
    // No command, or a bare list, lists even when no rig is loaded.
    if (command.empty() || (command[0] == "list" && command.size() == 1)) return List(out);
    const bool state = command[0] == "state" && command.size() == 1;
    const bool button =
        (command[0] == "press" || command[0] == "detach" || command[0] == "attach") &&
        command.size() == 2;
    if ((state || button) && !LoadedRig::Current()->Loaded()) {
        // The rig itself is missing, not the disk: say so, and how to name it.
        err << "rigctl: " << LoadedRig::NotLoadedText()
            << "\nGive it the program's rig file and state folder: LMX_RIG=FILE "
               "LMX_RIG_STATE=DIR rigctl ..., or rigctl --rig FILE --state DIR ...\n";
        return 1;
    }
    if (state) {
        out << StateDir() << '\n';
        return 0;
    }
    if (button) {
        const std::string &bsd = command[1];
        bool done = command[0] == "press"    ? Press(bsd)
                    : command[0] == "detach" ? Detach(bsd)
                                             : Attach(bsd);
        // press looks for a USB write-blocker and the others for any disk, so the message names
        // the kind it wanted.
        if (!done) {
            err << "rigctl: " << command[0] << ": "
                << (command[0] == "press" ? "no USB write-blocker named " : "no disk named ") << bsd
                << '\n';
            return 1;
        }
        return 0;
    }
    err << "Usage: rigctl [--rig FILE] [--state DIR] [list | state | press DISK | detach DISK | attach DISK]\n";
    return 1;
}

int RigCtlTool::List(std::ostream &out)
{
    auto rig = LoadedRig::Current();
    if (!rig->Loaded()) {
        out << "No rig loaded (set LMX_RIG or use --rig FILE).\n";
        return 0;
    }
    out << "State folder: " << rig->State().Folder() << '\n';
    const std::vector<VolumeState> volumes = rig->State().Volumes();
    for (const DeviceModel &device : rig->Model().devices) {
        out << device.bsd << "  " << KindName(device.kind);
        if (device.idVendor)
            out << "  idVendor "
                << RigText::Hex(static_cast<uint64_t>(*device.idVendor) & 0xFFFFFFFF, 4);
        if (device.idProduct)
            out << "  idProduct "
                << RigText::Hex(static_cast<uint64_t>(*device.idProduct) & 0xFFFFFFFF, 4);
        if (device.interconnect) out << "  " << *device.interconnect;
        out << "  writes=" << WritesName(device.writes) << '\n';
        // Volumes come from the state folder in one list and are matched to each device by BSD
        // name, e.g. disk2 slice 1 prints as /dev/disk2s1.
        for (const VolumeState &volume : volumes) {
            if (volume.bsd != device.bsd) continue;
            out << "    /dev/" << volume.bsd << 's' << volume.slice << "  " << volume.name;
            if (volume.mounted)
                out << "  mounted at " << rig->State().VolumesDir() << '/' << volume.name << '\n';
            else
                out << "  not mounted\n";
        }
    }
    return 0;
}

} // namespace rig
