// Captures what the code under test writes to standard output or standard
// error (file descriptor level, so printf and fprintf are both caught).
#ifndef TESTS_TOVRALIB_CAPTUREOUTPUT_H
#define TESTS_TOVRALIB_CAPTUREOUTPUT_H

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class CaptureOutput {
public:
    explicit CaptureOutput(FILE *stream) : mStream(stream), mFd(fileno(stream))
    {
        mFile.open();
        std::fflush(mStream);
        mSaved = dup(mFd);
        dup2(mFile.handle(), mFd);
    }
    ~CaptureOutput() { finish(); }

    // Restores the stream and returns everything written since construction.
    QByteArray finish()
    {
        if (mSaved >= 0) {
            std::fflush(mStream);
            dup2(mSaved, mFd);
            close(mSaved);
            mSaved = -1;
            mFile.seek(0);
            mText = mFile.readAll();
        }
        return mText;
    }

private:
    FILE *mStream;
    int mFd;
    int mSaved = -1;
    QTemporaryFile mFile;
    QByteArray mText;
};

#endif
