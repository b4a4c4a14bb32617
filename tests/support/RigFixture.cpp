/*
 * Loads rigs through rig::LoadText or rig::LoadFile. Each load gets a new state folder, state<N>,
 * where N is the number of loads before it. Shared loads also export LMX_RIG and LMX_RIG_STATE
 * before loading. The destructor unloads the rig, and it unsets those variables only if a shared
 * load happened.
 */
#include "RigFixture.h"

#include "Host.h"
#include "Rig.h"

#include <QDir>
#include <QFile>

RigFixture::RigFixture()
{
    // Every rig and state folder lives inside mDir, so nothing can load without it.
    if (!mDir.isValid()) qFatal("RigFixture: no temporary folder");
}

RigFixture::~RigFixture()
{
    rig::Unload();
    if (mShared) {
        qunsetenv("LMX_RIG");
        qunsetenv("LMX_RIG_STATE");
    }
}

bool RigFixture::load(const QString &devices)
{
    return loadText(QStringLiteral("<rig>") + devices + QStringLiteral("</rig>"), nextState());
}

bool RigFixture::loadShared(const QString &devices)
{
    // mLoads is read before nextState increments it, so rig<N> and state<N> share a number, such
    // as rig0 with state0.
    const QString folder = mDir.filePath(QStringLiteral("rig%1").arg(mLoads));
    if (!QDir().mkpath(folder)) return false;
    return share(writeRig(folder, QStringLiteral("<rig>") + devices + QStringLiteral("</rig>")));
}

bool RigFixture::loadFile(const QString &path)
{
    return share(path);
}

QStringList RigFixture::mountedVolumes()
{
    QStringList names;
    for (const host::MountEntry &entry : host::MountTable())
        names << QString::fromStdString(entry.mountPoint).section(QLatin1Char('/'), -1);
    return names;
}

QString RigFixture::demoRig()
{
    return QStringLiteral(LMX_SOURCE_DIR "/rigs/demo.xml");
}

bool RigFixture::loadText(const QString &xml, const QString &stateDir)
{
    return rig::LoadText(xml.toStdString(), stateDir.toStdString());
}

QString RigFixture::writeRig(const QString &folder, const QString &xml)
{
    const QString path = folder + QStringLiteral("/rig.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml.toUtf8()) < 0)
        qFatal("RigFixture: cannot write %s", qPrintable(path));
    return path;
}

QString RigFixture::nextState()
{
    // Post-increment: the first load gets state0 and the next gets state1.
    mState = mDir.filePath(QStringLiteral("state%1").arg(mLoads++));
    return mState;
}

bool RigFixture::share(const QString &path)
{
    const QString state = nextState();
    mRigFile = path;
    // The variables stay set even if LoadFile fails; mShared makes the destructor unset them.
    mShared = true;
    qputenv("LMX_RIG", QFile::encodeName(path));
    qputenv("LMX_RIG_STATE", QFile::encodeName(state));
    return rig::LoadFile(path.toStdString(), state.toStdString());
}
