// The rig that the seam answers from: its devices, registry, user client and
// state folder. One is current at a time; callers hold it by shared pointer,
// so that a call in progress (a slow hash read) survives a reload.
#pragma once

#include "RigModel.h"
#include "RigRegistry.h"
#include "RigState.h"
#include "RigUserClient.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace rig {

class LoadedRig {
public:
    LoadedRig(RigModel model, const std::string &stateDir, bool loaded, uint32_t generation);
    LoadedRig(const LoadedRig &) = delete;
    LoadedRig &operator=(const LoadedRig &) = delete;

    // The current rig; the first call loads the one LMX_RIG names.
    static std::shared_ptr<LoadedRig> Current();
    // Replaces the current rig; false (and an empty rig) when malformed.
    static bool Install(const std::string &xml, const std::string &source,
                        const std::string &stateDir);
    static bool InstallFile(const std::string &path, const std::string &stateDir);
    static void InstallEmpty();
    // LMX_RIG_STATE, or a folder derived from `key` under the temporary folder.
    static std::string StateDirFor(const std::string &key, const std::string &prefix);
    // What the stand-in tools say when the current rig is the empty one:
    // "no rig loaded", and whether LMX_RIG is unset or its file failed.
    static std::string NotLoadedText();

    const RigModel &Model() const { return model_; }
    RigRegistry &Registry() { return registry_; }
    RigUserClient &Client() { return client_; }
    RigState &State() { return state_; }
    // False for the empty rig, which has no state folder to read.
    bool Loaded() const { return loaded_; }
    // Index of the device with that BSD name, or -1.
    int DeviceIndex(const std::string &bsd) const;

private:
    const RigModel model_;
    RigRegistry registry_;
    RigUserClient client_;
    RigState state_;
    const bool loaded_;
    std::unordered_map<std::string, int> deviceIndex_;
};

} // namespace rig
