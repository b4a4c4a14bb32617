// The changing part of a rig, kept in its state folder so that every process
// using the rig (the program, the tests, the stand-in tools) sees the same:
//   Volumes/<name>       a mounted volume
//   Rig/media/<name>     an unmounted volume's files; for writes="blocked"
//                        the files as of the last mount, which every mount
//                        copies afresh so that writes vanish at a remount
//   Rig/state            which volumes are mounted, in mount order; the
//                        diskutil call counts; remounts that are due later
//   Rig/lock             flock() taken around every change and every read
// Each call reads the state anew and first applies the remounts that are due.
#pragma once

#include "RigModel.h"

#include <string>
#include <vector>

namespace rig {

struct VolumeState {
    std::string name;
    std::string bsd;
    Writes writes = Writes::Pass;
    bool mounted = false;
    int32_t slice = 1;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    uint64_t fsBlockSize = 4096;
};

class RigState {
public:
    explicit RigState(std::string folder);

    const std::string &Folder() const { return folder_; }
    std::string VolumesDir() const { return folder_ + "/Volumes"; }

    // Creates the folder when it does not exist yet. Volumes it does not know
    // get their files and are mounted; known ones keep their state and take
    // the rig's attributes.
    bool Sync(const RigModel &model, std::string *error);

    // Every volume, the mounted ones in mount order.
    std::vector<VolumeState> Volumes();
    std::vector<VolumeState> Mounted();

    // Counts one diskutil call on the disk and returns its number (1 for the
    // first); 0 when the state cannot be read.
    int64_t CountCall(const std::string &bsd, bool mount);

    // Every volume of the disk at once; each cancels a remount that is due
    // later. MountLater with -1 leaves the volumes away for good.
    bool Unmount(const std::string &bsd);
    bool Mount(const std::string &bsd);
    bool MountLater(const std::string &bsd, int64_t delayMs);

    // A remount that is due later is carried out by a detached thread, or,
    // in the short-lived stand-in tools, by a detached child process.
    static void SetWakeByProcess(bool byProcess);

    static int64_t NowMs();

private:
    struct Data;
    template <typename Change>
    bool Update(bool create, Change change);
    void ScheduleWake(int64_t dueMs);

    std::string folder_;
};

} // namespace rig
