// Stands in for the file manager's reveal command (xdg-open) for as long as
// it lives: a stand-in program first on PATH records the arguments of each
// call, one per line, so that no file manager opens during a test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class RevealRecorder {
public:
    RevealRecorder();
    ~RevealRecorder();
    RevealRecorder(const RevealRecorder &) = delete;
    RevealRecorder &operator=(const RevealRecorder &) = delete;

    // Every argument of every call so far, each followed by a line end.
    QString calls() const;
    void clear();

private:
    QTemporaryDir mFolder;
    QByteArray mPath; // PATH before
};
