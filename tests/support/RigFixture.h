// Loads rigs for tests. Each load gets a state folder of its own inside the
// fixture's private folder, so volumes of an earlier load never carry over;
// the rig is unloaded when the fixture goes. Build the devices with RigXml.h
// and RigSamples.h.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class RigFixture {
public:
    RigFixture();
    ~RigFixture();
    RigFixture(const RigFixture &) = delete;
    RigFixture &operator=(const RigFixture &) = delete;

    // Loads the devices (<device> elements, possibly a <registry>) as a rig,
    // in this process only.
    bool load(const QString &devices);
    // The same, from a rig file that LMX_RIG and LMX_RIG_STATE name, so that
    // the stand-in tools the code under test runs (diskutil) see the same rig.
    bool loadShared(const QString &devices);
    // A rig file as it stands (such as demoRig()), shared with the tools.
    bool loadFile(const QString &path);

    // The state folder of the last load; its volumes are in <state>/Volumes.
    QString stateDir() const { return mState; }
    // The rig file of the last shared load.
    QString rigFile() const { return mRigFile; }

    // The last part of each mount point in the host's mount table, in order:
    // the names of the mounted volumes.
    static QStringList mountedVolumes();

    // The demo rig that scripts/run-demo shows.
    static QString demoRig();
    // A whole rig document (<rig>...</rig>) on the given state folder: for
    // the tests of the rig itself, which decide where its state goes.
    static bool loadText(const QString &xml, const QString &stateDir);
    // Writes a whole rig document to <folder>/rig.xml and returns the path.
    static QString writeRig(const QString &folder, const QString &xml);

private:
    QString nextState();
    bool share(const QString &path);

    QTemporaryDir mDir;
    int mLoads = 0;
    bool mShared = false;
    QString mState;
    QString mRigFile;
};
