/*
 * Records each wait of the host seam's sleeper under mLock, then runs the chosen action in its
 * place. The constructor installs itself as the sleeper and marks itself current. The destructor
 * restores the default sleeper only if the compare-and-swap finds it still current.
 */
#include "SleepRecorder.h"

#include "Host.h"
#include "hvWorkerThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The recorder in place, so that one replaced by a newer one does not take
// the newer one away when it goes.
std::atomic<SleepRecorder *> current{nullptr};

} // namespace

SleepRecorder::SleepRecorder(Action instead) : mInstead(std::move(instead))
{
    current = this;
    host::SetSleeper([this](uint32_t ms) { sleep(ms); });
}

SleepRecorder::~SleepRecorder()
{
    SleepRecorder *self = this;
    if (current.compare_exchange_strong(self, nullptr)) host::SetSleeper({});
}

void SleepRecorder::setInstead(Action instead)
{
    std::lock_guard<std::mutex> lock(mLock);
    mInstead = std::move(instead);
}

std::vector<uint32_t> SleepRecorder::waits() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mWaits;
}

int SleepRecorder::count() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return int(mWaits.size());
}

int SleepRecorder::count(uint32_t ms) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return int(std::count(mWaits.begin(), mWaits.end(), ms));
}

void SleepRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mWaits.clear();
}

void SleepRecorder::sleep(uint32_t ms)
{
    // The action is copied under the lock, so a concurrent setInstead cannot change it mid-call.
    Action instead;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mWaits.push_back(ms);
        instead = mInstead;
    }
    // Outside the lock: the action may look at the waits itself.
    if (instead) instead(ms);
}

void SleepRecorder::waitForLibraryWorkers(uint32_t)
{
    // At most 500 polls of 1 ms, about half a second; it then returns whether or not workers
    // remain.
    for (int i = 0; i < 500 && hvWorkerThread::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool SleepRecorder::libraryWorkersEnded()
{
    // Up to 5000 polls of 1 ms. The count is read once more so the answer reflects the state after
    // the last poll.
    for (int i = 0; i < 5000 && hvWorkerThread::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return hvWorkerThread::RunningCount() == 0;
}
