// Stands in for every prescribed wait of the library and the program (the
// host seam's sleeper) for as long as it lives: each wait is recorded, then
// the action given runs in its place (nothing by default), so tests check the
// count and order of waits without sitting them out. The real sleeper is back
// when the recorder goes out of scope (unless a newer recorder has taken its
// place). Waits may come from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class SleepRecorder {
public:
    using Action = std::function<void(uint32_t ms)>;

    explicit SleepRecorder(Action instead = {});
    ~SleepRecorder();
    SleepRecorder(const SleepRecorder &) = delete;
    SleepRecorder &operator=(const SleepRecorder &) = delete;

    // Replaces what runs in place of each wait from the next wait on.
    void setInstead(Action instead);

    // Every wait so far, in milliseconds, in order.
    std::vector<uint32_t> waits() const;
    int count() const;
    // How many waits of exactly `ms`.
    int count(uint32_t ms) const;
    void clear();

    // An action for the device library's polls: instead of the time asked
    // for, waits (briefly) until the library's worker threads have ended, so
    // that a poll after it sees what a real wait would have brought.
    static void waitForLibraryWorkers(uint32_t ms);
    // Waits up to five seconds for the library's worker threads to end;
    // true when none is left.
    static bool libraryWorkersEnded();

private:
    void sleep(uint32_t ms);

    mutable std::mutex mLock;
    std::vector<uint32_t> mWaits;
    Action mInstead;
};
