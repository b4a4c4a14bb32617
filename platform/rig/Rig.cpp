// The rig's test-control functions over the current rig.
#include "Rig.h"

#include "LoadedRig.h"

namespace rig {

bool LoadFile(const std::string &path, const std::string &stateDir)
{
    return LoadedRig::InstallFile(path, stateDir);
}

bool LoadText(const std::string &xml, const std::string &stateDir)
{
    // Without a state folder, the folder is derived from the whole XML text, so loading the same
    // text again reuses its state.
    const std::string state = stateDir.empty() ? LoadedRig::StateDirFor(xml, "text") : stateDir;
    return LoadedRig::Install(xml, "<rig text>", state);
}

void Unload()
{
    LoadedRig::InstallEmpty();
}

std::string StateDir()
{
    return LoadedRig::Current()->State().Folder();
}

bool Press(const std::string &bsd)
{
    auto rig = LoadedRig::Current();
    const int device = rig->DeviceIndex(bsd);
    // Only a device of kind Uwb has the button; any other name or kind gives false with nothing
    // changed.
    if (device < 0 || rig->Model().devices[device].kind != Kind::Uwb) return false;
    const bool unmounted = rig->State().Unmount(bsd);
    // MountLater runs before `unmounted` is tested, so the remount is scheduled even when the
    // unmount reported false. A true result needs both to succeed.
    return rig->State().MountLater(bsd, rig->Model().devices[device].buttonRemountDelayMs) &&
           unmounted;
}

bool Detach(const std::string &bsd)
{
    auto rig = LoadedRig::Current();
    // An unknown name short-circuits before the state is touched.
    return rig->DeviceIndex(bsd) >= 0 && rig->State().Unmount(bsd);
}

bool Attach(const std::string &bsd)
{
    auto rig = LoadedRig::Current();
    return rig->DeviceIndex(bsd) >= 0 && rig->State().Mount(bsd);
}

bool FailNext(const std::string &bsd, const std::string &call, int times)
{
    auto rig = LoadedRig::Current();
    // An unknown name reaches the client as index -1.
    return rig->Client().FailNext(rig->DeviceIndex(bsd), call, times);
}

int CallCount(const std::string &bsd, const std::string &call)
{
    auto rig = LoadedRig::Current();
    return rig->Client().CallCount(rig->DeviceIndex(bsd), call);
}

int OpenConnections()
{
    return LoadedRig::Current()->Client().OpenConnections();
}

int OutstandingEntries()
{
    return LoadedRig::Current()->Registry().Outstanding();
}

} // namespace rig
