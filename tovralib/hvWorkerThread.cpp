/*
 * Runs a derived object's run() on its own POSIX thread and tracks it with flags under mStateLock:
 * started, finished, joined and handed over. Either the owner joins the thread, through Join or
 * the destructor, or DeleteWhenFinished detaches it and the thread deletes the object after run()
 * returns. gRunning counts, across all workers, threads between Start and the end of ThreadEntry.
 */
#include "hvWorkerThread.h"

#include "hvMutex.h"

#include <atomic>

namespace {
std::atomic<int32_t> gRunning{0};

class StateLock {
public:
    explicit StateLock(pthread_mutex_t *m) : mMutex(m) { MutexLock(mMutex); }
    ~StateLock() { MutexUnlock(mMutex); }

private:
    pthread_mutex_t *mMutex;
};
} // namespace

hvWorkerThread::hvWorkerThread()
    : mThread(), mResult(0), mFinished(false), mStarted(false), mJoined(false), mHandedOver(false)
{
    MutexInit(&mStateLock);
}

hvWorkerThread::~hvWorkerThread()
{
    // A handed-over object is deleted by its own, detached thread.
    if (!mHandedOver) Join();
    MutexDestroy(&mStateLock);
}

bool hvWorkerThread::Start()
{
    StateLock lock(&mStateLock);
    if (mStarted) return false;
    // Counted before creation so a thread that ends at once cannot take the count below zero; the
    // increment is undone when creation fails.
    ++gRunning;
    if (pthread_create(&mThread, nullptr, &hvWorkerThread::ThreadEntry, this) != 0) {
        --gRunning;
        return false;
    }
    mStarted = true;
    return true;
}

void *hvWorkerThread::ThreadEntry(void *self)
{
    hvWorkerThread *worker = static_cast<hvWorkerThread *>(self);
    const int32_t result = worker->run();
    bool ownsWorker;
    {
        StateLock lock(&worker->mStateLock);
        worker->mResult = result;
        worker->mFinished = true;
        // Read under the same lock as mFinished is set, so DeleteWhenFinished either sees the work
        // finished and deletes the object itself, or hands it over before this point.
        ownsWorker = worker->mHandedOver;
    }
    if (ownsWorker) delete worker;
    --gRunning;
    return nullptr;
}

bool hvWorkerThread::IsFinished() const
{
    StateLock lock(&mStateLock);
    return mFinished;
}

int32_t hvWorkerThread::Result() const
{
    StateLock lock(&mStateLock);
    return mResult;
}

void hvWorkerThread::Join()
{
    {
        StateLock lock(&mStateLock);
        if (!mStarted || mJoined || mHandedOver) return;
        mJoined = true;
    }
    pthread_join(mThread, nullptr);
}

void hvWorkerThread::DeleteWhenFinished()
{
    {
        StateLock lock(&mStateLock);
        if (mStarted && !mFinished && !mJoined) {
            mHandedOver = true;
            pthread_detach(mThread);
            return;
        }
    }
    delete this; // the thread, if any, has finished: the destructor's join is short
}

int32_t hvWorkerThread::RunningCount()
{
    return gRunning.load();
}
