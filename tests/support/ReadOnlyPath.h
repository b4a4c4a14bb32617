// Makes a file or folder read-only for as long as it lives, also for root:
// its permission bits lose every write bit, and this thread stops overriding
// permission bits (it drops the capabilities that let root write anywhere
// from its effective set, and takes them back at the end). Both are put back
// when it goes.
#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString &path) : mPath(path), mOld(QFile::permissions(path))
    {
        mHeader.version = _LINUX_CAPABILITY_VERSION_3;
        mHeader.pid = 0;
        if (::syscall(SYS_capget, &mHeader, mSaved) == 0) {
            __user_cap_data_struct lowered[2] = {mSaved[0], mSaved[1]};
            for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                lowered[cap / 32].effective &= ~(1u << (cap % 32));
            mCapsLowered = ::syscall(SYS_capset, &mHeader, lowered) == 0;
        }
        const QFile::Permissions writes =
            QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        mActive = QFile::setPermissions(path, mOld & ~writes);
    }
    ~ReadOnlyPath()
    {
        if (mCapsLowered) ::syscall(SYS_capset, &mHeader, mSaved);
        QFile::setPermissions(mPath, mOld);
    }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    // False when the path could not be made read-only.
    bool active() const { return mActive; }

private:
    QString mPath;
    QFile::Permissions mOld;
    __user_cap_header_struct mHeader{};
    __user_cap_data_struct mSaved[2]{};
    bool mCapsLowered = false;
    bool mActive = false;
};
