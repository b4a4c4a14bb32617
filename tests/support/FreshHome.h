// Points HOME at an empty temporary folder for as long as it lives, so that
// each case starts without an application-data folder or database. (The
// process as a whole already has a home of its own: TestHome.cpp.)
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

class FreshHome {
public:
    FreshHome() : mOld(qgetenv("HOME")) { qputenv("HOME", mDir.path().toUtf8()); }
    ~FreshHome() { qputenv("HOME", mOld); }
    QString path() const { return mDir.path(); }
    QString appData() const { return mDir.path() + "/Library/Application Support/Tovra/Lumaris"; }

private:
    QTemporaryDir mDir;
    QByteArray mOld;
};
