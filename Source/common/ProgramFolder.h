#pragma once

#include <QString>

// The folder of the running program, where Lumaris finds what is installed
// beside it: the download program in it, the supported-products page one
// level up in Resources. Every such look-up goes through here, so that tests
// can give a folder of their own.
class ProgramFolder {
public:
    // QCoreApplication::applicationDirPath, or the folder set below.
    static QString path();
    // For tests: stands in for the program's folder while set; an empty path
    // brings the real one back. GUI thread only.
    static void setPath(const QString &folder);
};
