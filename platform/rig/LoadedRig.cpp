/*
 * Keeps one current LoadedRig behind a mutex-guarded shared pointer and builds replacements from
 * rig text, a rig file or nothing. Each install path parses or reads, picks a state folder and
 * numbers the rig from a process-wide counter. It then hands the write guard the folders of
 * writes="fail" volumes, and only after that makes the rig current. On a parse, read or sync
 * failure an empty rig with loaded false is installed instead. Current loads from LMX_RIG on first
 * use when nothing was installed.
 */
#include "LoadedRig.h"

#include "RigParser.h"
#include "WriteGuard.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace rig {

namespace {

// The mutex guards only the swap and read of `current`; the rig it points at is used outside the
// lock.
std::mutex currentMutex;
std::shared_ptr<LoadedRig> current;
// Incremented once for every rig built, failed ones included, and passed to the registry.
std::atomic<uint32_t> generations{0};

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Absolute(const std::string &path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // Falls back to the path unchanged when it cannot be made absolute.
    return error ? path : absolute.lexically_normal().string();
}

uint64_t Fnv1a(const std::string &text)
{
    // 64-bit FNV-1a: xor each byte in, then multiply by the prime. It is a fixed function of the
    // key, so the same key gives the same state folder in every run.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The folders of writes="fail" volumes refuse every change in this process.
void GuardFailingVolumes(LoadedRig &rig)
{
    std::vector<std::string> folders;
    std::error_code error;
    // If the volumes folder cannot be resolved, an empty list is handed to the guard.
    const fs::path volumes = fs::canonical(rig.State().VolumesDir(), error);
    if (!error)
        for (const DeviceModel &device : rig.Model().devices)
            if (device.writes == Writes::Fail)
                for (const VolumeModel &volume : device.volumes)
                    folders.push_back((volumes / volume.name).string());
    // The pointers borrow from `folders`, which lives until after the call.
    std::vector<const char *> pointers;
    for (const std::string &folder : folders)
        pointers.push_back(folder.c_str());
    lmx_write_guard_set(pointers.data(), pointers.size());
}

bool ReadFile(const std::string &path, std::string *text, std::string *problem)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *problem = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t n;
    // Appends every chunk; an empty file succeeds with nothing appended.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    if (failed) *problem = std::strerror(errno);
    std::fclose(file);
    return !failed;
}

void MakeCurrent(std::shared_ptr<LoadedRig> rig)
{
    std::lock_guard<std::mutex> lock(currentMutex);
    current = std::move(rig);
}

} // namespace

LoadedRig::LoadedRig(RigModel model, const std::string &stateDir, bool loaded, uint32_t generation)
    : model_(std::move(model)), registry_(model_, generation), client_(model_), state_(stateDir),
      loaded_(loaded)
{
    // The first device of a name wins, as a walk in registry order finds it.
    for (size_t i = 0; i < model_.devices.size(); ++i)
        deviceIndex_.emplace(model_.devices[i].bsd, static_cast<int>(i));
}

int LoadedRig::DeviceIndex(const std::string &bsd) const
{
    const auto found = deviceIndex_.find(bsd);
    return found == deviceIndex_.end() ? -1 : found->second;
}

std::shared_ptr<LoadedRig> LoadedRig::Current()
{
    {
        std::lock_guard<std::mutex> lock(currentMutex);
        if (current) return current;
    }
    // First use without an explicit load: the environment chooses. Two
    // threads may both get here; the later load simply wins.
    const std::string path = Environment("LMX_RIG");
    if (path.empty())
        InstallEmpty();
    else
        InstallFile(path, {});
    std::lock_guard<std::mutex> lock(currentMutex);
    return current;
}

std::string LoadedRig::StateDirFor(const std::string &key, const std::string &prefix)
{
    const std::string fromEnvironment = Environment("LMX_RIG_STATE");
    if (!fromEnvironment.empty()) return Absolute(fromEnvironment);
    std::string temporary = Environment("TMPDIR");
    if (temporary.empty()) temporary = "/tmp";
    char hash[17];
    // Sixteen zero-padded hex digits plus the terminator fill hash[17] exactly.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
    return Absolute(temporary + "/lmx-rig-" + prefix + "-" + hash);
}

std::string LoadedRig::NotLoadedText()
{
    const std::string path = Environment("LMX_RIG");
    if (path.empty()) return "no rig loaded: LMX_RIG is not set";
    return "no rig loaded: " + path + " could not be loaded";
}

bool LoadedRig::Install(const std::string &xml, const std::string &source,
                        const std::string &stateDir)
{
    RigModel model;
    std::string error;
    bool ok = RigParser::Parse(xml, source, &model, &error);
    if (!ok) model = RigModel();
    // A generation is taken even when parsing failed, so every rig built gets a fresh number.
    auto rig = std::make_shared<LoadedRig>(std::move(model), Absolute(stateDir), ok, ++generations);
    // The state folder is synced only after a good parse. If syncing fails, the parsed rig is
    // dropped for an empty one under a new generation, and the Sync error is the one printed.
    if (ok && !rig->State().Sync(rig->Model(), &error)) {
        ok = false;
        rig = std::make_shared<LoadedRig>(RigModel(), Absolute(stateDir), false, ++generations);
    }
    // One message on standard error, for a parse or sync failure alike.
    if (!ok) std::fprintf(stderr, "rig: %s\n", error.c_str());
    GuardFailingVolumes(*rig);
    MakeCurrent(std::move(rig));
    return ok;
}

bool LoadedRig::InstallFile(const std::string &path, const std::string &stateDir)
{
    std::error_code fsError;
    fs::path canonical = fs::weakly_canonical(path, fsError);
    // weakly_canonical lets two spellings of the same file share one state folder. The prefix is
    // the file name without its extension, so "rigs/usb.xml" gives "lmx-rig-usb-" plus the key's
    // hash.
    const std::string key = fsError ? Absolute(path) : canonical.string();
    const std::string state =
        stateDir.empty() ? StateDirFor(key, fs::path(path).stem().string()) : stateDir;
    std::string text, problem;
    if (!ReadFile(path, &text, &problem)) {
        std::fprintf(stderr, "rig: %s: cannot read the rig file: %s\n", path.c_str(),
                     problem.c_str());
        // An unreadable file still installs an empty rig on the chosen state folder, with no parse
        // attempted.
        auto empty = std::make_shared<LoadedRig>(RigModel(), state, false, ++generations);
        GuardFailingVolumes(*empty);
        MakeCurrent(std::move(empty));
        return false;
    }
    return Install(text, path, state);
}

void LoadedRig::InstallEmpty()
{
    auto empty =
        std::make_shared<LoadedRig>(RigModel(), StateDirFor("", "none"), false, ++generations);
    GuardFailingVolumes(*empty);
    MakeCurrent(std::move(empty));
}

} // namespace rig
