// Points HOME at an empty temporary folder for as long as it lives, so that
// each case starts without an application-data folder or database. (The
// process as a whole already has a home of its own: TestHome.cpp.)
#ifndef TESTS_SUPPORT_FRESHHOME_H
#define TESTS_SUPPORT_FRESHHOME_H

#include <QTemporaryDir>
#include <QtGlobal>

class FreshHome {
public:
    FreshHome() : old(qgetenv("HOME")) { qputenv("HOME", dir.path().toUtf8()); }
    ~FreshHome() { qputenv("HOME", old); }
    QString path() const { return dir.path(); }
    QString appData() const { return dir.path() + "/Library/Application Support/Tovra/Lumaris"; }

private:
    QTemporaryDir dir;
    QByteArray old;
};

#endif
