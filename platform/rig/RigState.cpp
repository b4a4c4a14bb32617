/*
 * Keeps a rig's volumes, per-disk call counts and pending remounts in a state folder that several
 * processes share. Every public call runs through Update, which takes an exclusive flock on
 * Rig/lock, reads Rig/state into a fresh Data, mounts any disk whose remount time has passed, lets
 * the call change Data, and writes the file back only when something changed. Mounting puts a
 * volume's files at Volumes/<name>: it moves the medium for most volumes and copies it for a
 * blocked-writes volume. Unmounting moves the files back or discards them. A remount due later is
 * also woken by a detached thread or a forked child, which simply reads the state once the time
 * has come.
 */
#include "RigState.h"

#include "WriteGuard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rig {

namespace {

// Set per process by SetWakeByProcess; decides whether ScheduleWake uses a thread or a forked
// child.
std::atomic<bool> wakeByProcess{false};

const char *WritesName(Writes writes)
{
    return writes == Writes::Blocked ? "blocked" : writes == Writes::Fail ? "fail" : "pass";
}

// Inverse of WritesName; any name other than blocked or fail, including a damaged one, becomes
// Pass.
Writes WritesFrom(const std::string &name)
{
    return name == "blocked" ? Writes::Blocked : name == "fail" ? Writes::Fail : Writes::Pass;
}

// Holds the folder's lock for one read or change. The rig's own moves of a
// writes="fail" volume must not be refused by the guard of that volume.
class FolderLock {
public:
    // Without create the lock file must already exist, so a read of a folder that Sync never set
    // up fails here instead of creating files. flock with LOCK_EX waits until every other holder
    // has closed its descriptor; on failure fd_ is -1 and Held reports false.
    FolderLock(const std::string &path, bool create)
    {
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        // The guard is paused only after the lock is taken and resumed before it is released, so
        // the pause lies inside the locked span.
        lmx_write_guard_pause();
    }
    ~FolderLock()
    {
        lmx_write_guard_resume();
        if (fd_ >= 0) ::close(fd_); // releases the lock
    }
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace

// One snapshot of Rig/state, rebuilt by every Update and dropped after it; changed tells Update
// whether the file must be rewritten.
struct RigState::Data {
    struct Disk {
        int64_t unmountCalls = 0;
        int64_t mountCalls = 0;
        // Otherwise a wall-clock time from NowMs at which MountDisk runs for this disk.
        int64_t pendingDueMs = 0; // 0: no remount pending
    };
    std::vector<VolumeState> volumes; // mounted ones in mount order
    // Keyed by the disk's bsd name; operator[] on an unknown name adds a zeroed entry.
    std::map<std::string, Disk> disks;
    std::string folder;
    bool changed = false;

    std::string VolumePath(const VolumeState &v) const { return folder + "/Volumes/" + v.name; }
    std::string MediaPath(const VolumeState &v) const { return folder + "/Rig/media/" + v.name; }

    void Read(const std::string &path);
    bool Write(const std::string &path) const;
    bool MountVolume(size_t index);
    bool UnmountVolume(size_t index);
    bool MountDisk(const std::string &bsd);
    void ApplyDue(int64_t now);
};

// Reads tab-separated lines: volume lines with nine fields and disk lines with five. Any other
// line, or a file that cannot be opened, adds nothing, so a missing state file reads as an empty
// rig. A volume with a block size of 0 or an empty name is skipped.
void RigState::Data::Read(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        try {
            // std::stoi and its siblings throw on text that is not a number or is out of range,
            // and the catch below turns that into a dropped line.
            if (fields.size() == 9 && fields[0] == "volume") {
                VolumeState v;
                v.mounted = fields[1] == "1";
                v.bsd = fields[2];
                v.writes = WritesFrom(fields[3]);
                v.slice = std::stoi(fields[4]);
                v.totalBytes = std::stoull(fields[5]);
                v.freeBytes = std::stoull(fields[6]);
                v.fsBlockSize = std::stoull(fields[7]);
                v.name = fields[8];
                if (v.fsBlockSize > 0 && !v.name.empty()) volumes.push_back(v);
            } else if (fields.size() == 5 && fields[0] == "disk") {
                // A repeated disk line overwrites the earlier one's numbers.
                Disk &disk = disks[fields[1]];
                disk.unmountCalls = std::stoll(fields[2]);
                disk.mountCalls = std::stoll(fields[3]);
                disk.pendingDueMs = std::stoll(fields[4]);
            }
        } catch (const std::exception &) {
            // A damaged line is dropped; the rest of the state still holds.
        }
    }
}

// Writes the whole state to path.new and renames it over path, so a reader never sees a
// half-written file and a failed write leaves the previous state in place.
bool RigState::Data::Write(const std::string &path) const
{
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // Written in list order; Read appends in file order, so the mount order survives the round
        // trip.
        for (const VolumeState &v : volumes)
            out << "volume\t" << (v.mounted ? 1 : 0) << '\t' << v.bsd << '\t'
                << WritesName(v.writes) << '\t' << v.slice << '\t' << v.totalBytes << '\t'
                << v.freeBytes << '\t' << v.fsBlockSize << '\t' << v.name << '\n';
        for (const auto &disk : disks)
            out << "disk\t" << disk.first << '\t' << disk.second.unmountCalls << '\t'
                << disk.second.mountCalls << '\t' << disk.second.pendingDueMs << '\n';
        // A failed write shows up at the flush, and the rename is then skipped.
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Puts the volume's files at Volumes/<name>, then moves the entry to the end of the list so the
// list stays in mount order. v is a copy because erase invalidates the element. A volume that is
// already mounted stays where it is and counts as success.
bool RigState::Data::MountVolume(size_t index)
{
    VolumeState v = volumes[index];
    if (v.mounted) return true;
    std::error_code error;
    const fs::path volume = VolumePath(v), media = MediaPath(v);
    fs::remove_all(volume, error); // a stray folder where the volume goes
    if (v.writes == Writes::Blocked) {
        // The medium itself never changes: every mount starts from it.
        if (fs::exists(media, error))
            fs::copy(media, volume, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                     error);
        else
            fs::create_directories(volume, error);
    } else if (fs::exists(media, error)) {
        // Other volumes carry their files across mounts: the medium folder itself becomes the
        // volume.
        fs::rename(media, volume, error);
    } else {
        // With no medium yet, the volume starts empty.
        fs::create_directories(volume, error);
    }
    // Any failed step above leaves the volume recorded as unmounted and the list order untouched.
    if (error) {
        std::fprintf(stderr, "rig: cannot mount %s: %s\n", volume.c_str(), error.message().c_str());
        return false;
    }
    v.mounted = true;
    volumes.erase(volumes.begin() + static_cast<long>(index));
    volumes.push_back(v);
    changed = true;
    return true;
}

// Unmounts in place without reordering, so callers may walk the list by index while unmounting.
bool RigState::Data::UnmountVolume(size_t index)
{
    VolumeState &v = volumes[index];
    if (!v.mounted) return true;
    std::error_code error;
    const fs::path volume = VolumePath(v), media = MediaPath(v);
    if (v.writes == Writes::Blocked) {
        // A blocked volume's writes are thrown away; its medium stays as it was.
        fs::remove_all(volume, error);
    } else if (fs::exists(volume, error)) {
        // The volume's current files replace the medium, so they come back at the next mount. If
        // the volume folder is gone, the old medium is kept.
        fs::remove_all(media, error);
        fs::rename(volume, media, error);
    }
    if (error) {
        std::fprintf(stderr, "rig: cannot unmount %s: %s\n", volume.c_str(),
                     error.message().c_str());
        return false;
    }
    v.mounted = false;
    changed = true;
    return true;
}

// Mounts every unmounted volume of the disk. One failure does not stop the others, and ok reports
// whether all of them succeeded.
bool RigState::Data::MountDisk(const std::string &bsd)
{
    bool ok = true;
    // Mounting moves a volume to the end of the list: walk a snapshot of names.
    std::vector<std::string> names;
    for (const VolumeState &v : volumes)
        if (v.bsd == bsd && !v.mounted) names.push_back(v.name);
    for (const std::string &name : names)
        for (size_t i = 0; i < volumes.size(); ++i)
            if (volumes[i].name == name) ok = MountVolume(i) && ok;
    return ok;
}

// Called at the start of every Update. Each disk whose due time has passed loses its pending time
// and gets its volumes mounted; for example, a due time of 1500 is applied by any call made at
// 1500 or later.
void RigState::Data::ApplyDue(int64_t now)
{
    for (auto &disk : disks) {
        if (disk.second.pendingDueMs != 0 && disk.second.pendingDueMs <= now) {
            disk.second.pendingDueMs = 0;
            changed = true;
            MountDisk(disk.first);
        }
    }
}

RigState::RigState(std::string folder) : folder_(std::move(folder)) {}

// Runs one locked read-modify-write of the state. With create, Rig/media is made before locking
// because the lock file lives in Rig, and Volumes is made once the lock is held. The result is
// change's answer, but false whenever the lock cannot be taken or a needed rewrite fails. A change
// that fails still has its effects written when it marked the data changed.
template <typename Change>
bool RigState::Update(bool create, Change change)
{
    std::error_code error;
    if (create) fs::create_directories(folder_ + "/Rig/media", error);
    if (error) return false;
    FolderLock lock(folder_ + "/Rig/lock", create);
    if (!lock.Held()) return false;
    if (create) fs::create_directories(VolumesDir(), error);
    Data data;
    data.folder = folder_;
    data.Read(folder_ + "/Rig/state");
    // Applied before change, so every caller sees remounts that came due while no process was
    // running.
    data.ApplyDue(NowMs());
    bool result = change(data);
    if (data.changed && !data.Write(folder_ + "/Rig/state")) return false;
    return result;
}

bool RigState::Sync(const RigModel &model, std::string *error)
{
    // The derived folder sits in the shared temporary folder under a name
    // anyone can work out: one that another user made first could lead every
    // mount and unmount elsewhere through links planted in it.
    struct stat folder;
    // A folder that does not exist yet passes this check and is created by Update.
    if (::stat(folder_.c_str(), &folder) == 0 && folder.st_uid != ::geteuid()) {
        *error = "the state folder " + folder_ + " belongs to another user";
        return false;
    }
    bool ok = Update(true, [&](Data &data) {
        // Volumes that left the rig file go away with their state.
        for (size_t i = data.volumes.size(); i-- > 0;) {
            bool inRig = false;
            for (const DeviceModel &device : model.devices)
                for (const VolumeModel &volume : device.volumes)
                    inRig = inRig || volume.name == data.volumes[i].name;
            // The loop walks backwards so that the indices still to be visited stay valid after an
            // erase.
            if (!inRig) {
                data.UnmountVolume(i);
                data.volumes.erase(data.volumes.begin() + static_cast<long>(i));
                data.changed = true;
            }
        }
        for (const DeviceModel &device : model.devices) {
            for (const VolumeModel &volume : device.volumes) {
                auto known =
                    std::find_if(data.volumes.begin(), data.volumes.end(),
                                 [&](const VolumeState &v) { return v.name == volume.name; });
                VolumeState fresh;
                fresh.name = volume.name;
                fresh.bsd = device.bsd;
                fresh.writes = device.writes;
                fresh.slice = volume.slice;
                fresh.totalBytes = volume.totalBytes;
                fresh.freeBytes = volume.freeBytes;
                fresh.fsBlockSize = volume.fsBlockSize;
                // Set for every model volume, so a Sync always rewrites the state file.
                data.changed = true;
                if (known != data.volumes.end()) {
                    // A known volume keeps only its mounted flag; every other attribute comes from
                    // the model.
                    fresh.mounted = known->mounted;
                    *known = fresh;
                    continue;
                }
                // A new volume: its medium with the files of the first mount.
                const fs::path media = data.MediaPath(fresh);
                std::error_code fsError;
                // A leftover medium of that name is cleared first, so the new volume holds exactly
                // the model's files.
                fs::remove_all(media, fsError);
                fs::create_directories(media, fsError);
                // File names may contain subfolders; their parent folders are made first.
                for (const auto &file : volume.files) {
                    const fs::path path = media / file.first;
                    fs::create_directories(path.parent_path(), fsError);
                    std::ofstream(path, std::ios::binary) << file.second;
                }
                data.volumes.push_back(fresh);
                // A failed first mount stops the Sync, but Update still writes the state gathered
                // so far.
                if (!data.MountVolume(data.volumes.size() - 1)) return false;
            }
        }
        return true;
    });
    if (!ok) *error = "cannot set up the state folder " + folder_;
    return ok;
}

// Empty when the lock cannot be taken, for instance before any Sync has made the lock file.
std::vector<VolumeState> RigState::Volumes()
{
    std::vector<VolumeState> result;
    Update(false, [&](Data &data) {
        result = data.volumes;
        return true;
    });
    return result;
}

// Reads the state once through Volumes, so the mount order is kept.
std::vector<VolumeState> RigState::Mounted()
{
    std::vector<VolumeState> result;
    for (const VolumeState &v : Volumes())
        if (v.mounted) result.push_back(v);
    return result;
}

// Both counters live in the disk's entry, which starts at zero on first use: the first mount call
// returns 1 and leaves the unmount count at 0.
int64_t RigState::CountCall(const std::string &bsd, bool mount)
{
    int64_t count = 0;
    Update(false, [&](Data &data) {
        Data::Disk &disk = data.disks[bsd];
        count = ++(mount ? disk.mountCalls : disk.unmountCalls);
        data.changed = true;
        return true;
    });
    return count;
}

// Cancels a pending remount before unmounting, so a wake that comes later finds nothing due.
bool RigState::Unmount(const std::string &bsd)
{
    return Update(false, [&](Data &data) {
        bool ok = true;
        if (data.disks[bsd].pendingDueMs != 0) {
            data.disks[bsd].pendingDueMs = 0;
            data.changed = true;
        }
        for (size_t i = 0; i < data.volumes.size(); ++i)
            if (data.volumes[i].bsd == bsd) ok = data.UnmountVolume(i) && ok;
        return ok;
    });
}

// Clears any pending time first; MountDisk then mounts the disk's unmounted volumes in list order.
bool RigState::Mount(const std::string &bsd)
{
    return Update(false, [&](Data &data) {
        if (data.disks[bsd].pendingDueMs != 0) {
            data.disks[bsd].pendingDueMs = 0;
            data.changed = true;
        }
        return data.MountDisk(bsd);
    });
}

// A delay of 0 mounts now. A negative delay stores 0, which clears any pending remount without
// scheduling a wake, so the disk stays as it is until an explicit Mount. Otherwise the due time is
// now plus the delay (now 1000 and delay 500 give 1500), and a wake is scheduled for it. No volume
// is unmounted here.
bool RigState::MountLater(const std::string &bsd, int64_t delayMs)
{
    if (delayMs == 0) return Mount(bsd);
    const int64_t due = delayMs < 0 ? 0 : NowMs() + delayMs;
    bool ok = Update(false, [&](Data &data) {
        data.disks[bsd].pendingDueMs = due;
        data.changed = true;
        return true;
    });
    if (ok && due != 0) ScheduleWake(due);
    return ok;
}

void RigState::SetWakeByProcess(bool byProcess)
{
    wakeByProcess = byProcess;
}

// Wall-clock milliseconds since the epoch; due times stored in the shared file are compared
// against this value by every process.
int64_t RigState::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The wake copies the folder and the due time because the RigState that asked may be gone when it
// runs. A fresh RigState's Volumes call then goes through Update, which applies the due remount.
// If another call cancels or applies it first, the wake finds nothing to do.
void RigState::ScheduleWake(int64_t dueMs)
{
    const std::string folder = folder_;
    auto wake = [folder, dueMs] {
        const int64_t wait = dueMs - NowMs();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        RigState(folder).Volumes(); // applies what is due
    };
    if (!wakeByProcess) {
        std::thread(wake).detach();
        return;
    }
    // Flushes stdio buffers before the fork so the child does not write the parent's pending
    // output a second time.
    std::fflush(nullptr);
    pid_t child = ::fork();
    // The parent returns at once; only the child goes on.
    if (child != 0) return;
    // The child outlives the tool: it must not hold the caller's pipes open.
    ::setsid();
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    // After the wake, the child ends with _exit, which skips the atexit handlers and stdio
    // flushing it copied from the parent.
    wake();
    ::_exit(0);
}

} // namespace rig
