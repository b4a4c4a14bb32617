// Captures what the code under test writes to standard output or standard
// error (file descriptor level, so printf, fprintf and std::cerr are all
// caught).
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>

class CaptureOutput {
public:
    explicit CaptureOutput(FILE *stream);
    ~CaptureOutput();

    // Restores the stream and returns everything written since construction.
    QByteArray finish();

    // What `action` wrote to the stream, read as UTF-8.
    static QString of(FILE *stream, const std::function<void()> &action);

private:
    FILE *mStream;
    int mFd;
    int mSaved = -1;
    QTemporaryFile mFile;
    QByteArray mText;
};
