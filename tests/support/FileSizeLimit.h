// Lowers this process's file-size limit (RLIMIT_FSIZE) for as long as it
// lives, so that a write stops partway as on a full disk, also for root and
// without touching any device. SIGXFSZ is ignored meanwhile: a write past the
// limit then fails with EFBIG instead of ending the process. Both are put
// back when it goes; keep its life to the one write under test.
#pragma once

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        struct rlimit lowered = mOld;
        lowered.rlim_cur = bytes;
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        mActive = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be lowered.
    bool active() const { return mActive; }

private:
    struct rlimit mOld {};
    void (*mPreviousHandler)(int) = SIG_DFL;
    bool mActive = false;
};
