// Base of an object that runs one piece of work on a POSIX thread of its own.
// The object must outlive its thread: a derived class calls Join() first thing
// in its destructor, and an owner that cannot wait any longer hands the object
// over with DeleteWhenFinished(), after which the thread frees it.
#pragma once

#include <pthread.h>

#include <cstdint>

class hvWorkerThread {
public:
    hvWorkerThread();
    virtual ~hvWorkerThread();

    // The work; its result is kept for Result().
    virtual int32_t run() = 0;

    // Starts the thread with default attributes; false when it could not be
    // created (the work then never runs). At most once per object.
    bool Start();

    bool IsFinished() const;
    int32_t Result() const;

    // Waits for a started thread to end. Harmless when there is none.
    void Join();

    // Gives up ownership: deletes the object now when no thread runs on it,
    // otherwise detaches the thread, which deletes the object when the work
    // ends. The caller must not touch the object afterwards.
    void DeleteWhenFinished();

    // Threads started by any worker that have not yet ended.
    static int32_t RunningCount();

private:
    hvWorkerThread(const hvWorkerThread &) = delete;
    hvWorkerThread &operator=(const hvWorkerThread &) = delete;

    static void *ThreadEntry(void *self);

    pthread_t mThread;
    int32_t mResult;
    bool mFinished;
    bool mStarted;
    bool mJoined;
    bool mHandedOver;
    mutable pthread_mutex_t mStateLock;
};
