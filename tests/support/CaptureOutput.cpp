/*
 * Points a stdio stream's file descriptor at a temporary file while the object lives. Only the
 * first finish restores it, and later calls return the same text.
 */
#include "CaptureOutput.h"

#include <unistd.h>

CaptureOutput::CaptureOutput(FILE *stream) : mStream(stream), mFd(fileno(stream))
{
    if (!mFile.open()) qFatal("CaptureOutput: no temporary file");
    // The flush keeps text buffered before construction out of the capture, and dup keeps the real
    // descriptor so it can be restored.
    std::fflush(mStream);
    mSaved = ::dup(mFd);
    ::dup2(mFile.handle(), mFd);
}

CaptureOutput::~CaptureOutput()
{
    finish();
}

QByteArray CaptureOutput::finish()
{
    if (mSaved >= 0) {
        std::fflush(mStream);
        ::dup2(mSaved, mFd);
        ::close(mSaved);
        mSaved = -1;
        mFile.seek(0);
        mText = mFile.readAll();
    }
    return mText;
}

QString CaptureOutput::of(FILE *stream, const std::function<void()> &action)
{
    CaptureOutput capture(stream);
    action();
    return QString::fromUtf8(capture.finish());
}
