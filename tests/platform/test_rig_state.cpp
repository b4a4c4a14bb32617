// Volumes in the state folder: the mount table, remounts with `writes`
// applied, the remount button, and volumes that refuse every write.
#include <QtTest>

#include "CaptureOutput.h"
#include "FileBytes.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

class TestRigState : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh state folder, so files written by one test never reach the next.
    // Volumes sit in its Volumes subfolder.
    void init();
    void mountTableAndBlockSize();
    void remountKeepsOrDiscardsWrites_data();
    void remountKeepsOrDiscardsWrites();
    void remountButton();
    void reloadKeepsTheState();
    void failingVolumeRefusesWrites();
    void stateFolderOfAnotherUserIsRefused();

private:
    QString Volume(const QString &name) const
    {
        return QString::fromStdString(host::VolumesRoot()) + "/" + name;
    }
    static bool Write(const QString &path) { return writeFile(path, "written"); }
    static QStringList MountPoints() { return RigFixture::mountedVolumes(); }

    std::unique_ptr<QTemporaryDir> state_;
    // Five devices with six volumes: disk2 keeps writes, disk3 discards them on remount, and disk4
    // refuses them. disk5 and disk6 have remountDelayMs -1, and disk6 alone has a button delay.
    const QString rig_ =
        "<rig>"
        "<device bsd='disk2' kind='dock' blockSize='4096'>"
        "  <volume name='EVIDENCE' slice='2' totalBytes='1000000' freeBytes='300000' fsBlockSize='1000'>"
        "    <file path='notes/case.txt' text='case 17'/>"
        "  </volume>"
        "  <volume name='SECOND'/>"
        "</device>"
        "<device bsd='disk3' kind='uwb' writes='blocked'>"
        "  <volume name='BLOCKED'><file path='kept.txt' text='kept'/></volume>"
        "</device>"
        "<device bsd='disk4' kind='dock' writes='fail'>"
        "  <volume name='FAILING'><file path='old.txt' text='old'/></volume>"
        "</device>"
        "<device bsd='disk5' kind='uwb' remountDelayMs='-1'><volume name='GONE'/></device>"
        "<device bsd='disk6' kind='uwb' remountDelayMs='-1' buttonRemountDelayMs='200'>"
        "  <volume name='LATER'/>"
        "</device>"
        "</rig>";
};

void TestRigState::init()
{
    state_.reset(new QTemporaryDir);
    QVERIFY(RigFixture::loadText(rig_, state_->path()));
    QCOMPARE(QString::fromStdString(host::VolumesRoot()), state_->path() + "/Volumes");
    QCOMPARE(QString::fromStdString(rig::StateDir()), state_->path());
}

void TestRigState::mountTableAndBlockSize()
{
    const std::vector<host::MountEntry> table = host::MountTable();
    // EVIDENCE has totalBytes 1000000 and freeBytes 300000 over fsBlockSize 1000, giving 1000 and
    // 300 blocks. SECOND gives no sizes, so it has 0 blocks and takes the device's blockSize,
    // 4096. With no slice given, its source is disk2s1.
    QCOMPARE(table.size(), size_t(6));
    QCOMPARE(table[0].source, std::string("/dev/disk2s2"));
    QCOMPARE(QString::fromStdString(table[0].mountPoint), Volume("EVIDENCE"));
    QCOMPARE(table[0].blocks, uint64_t(1000));
    QCOMPARE(table[0].freeBlocks, uint64_t(300));
    QCOMPARE(table[0].blockSize, uint64_t(1000));
    QCOMPARE(table[1].source, std::string("/dev/disk2s1"));
    QCOMPARE(table[1].blockSize, uint64_t(4096));
    QCOMPARE(table[1].blocks, uint64_t(0));
    QCOMPARE(MountPoints(),
             QStringList({"EVIDENCE", "SECOND", "BLOCKED", "FAILING", "GONE", "LATER"}));

    QFile notes(Volume("EVIDENCE") + "/notes/case.txt");
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("case 17"));

    int32_t blockSize = 0;
    QVERIFY(host::MediaBlockSize("disk2", &blockSize));
    QCOMPARE(blockSize, 4096);
    // Only disk2 sets blockSize, and the slice name disk2s2 is refused.
    QVERIFY(!host::MediaBlockSize("disk3", &blockSize));
    QVERIFY(!host::MediaBlockSize("disk2s2", &blockSize));

    // A remounted disk goes to the end of the table.
    QVERIFY(rig::Detach("disk2"));
    QCOMPARE(MountPoints(), QStringList({"BLOCKED", "FAILING", "GONE", "LATER"}));
    QVERIFY(!QFileInfo::exists(Volume("EVIDENCE")));
    QVERIFY(rig::Attach("disk2"));
    QCOMPARE(MountPoints(),
             QStringList({"BLOCKED", "FAILING", "GONE", "LATER", "EVIDENCE", "SECOND"}));
    QVERIFY(!rig::Detach("disk9"));
}

void TestRigState::remountKeepsOrDiscardsWrites_data()
{
    QTest::addColumn<QString>("bsd");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<bool>("survives");
    // Under writes='pass' a file written before a remount survives it. Under 'blocked' the file
    // and its folder are gone.
    QTest::newRow("pass") << "disk2"
                          << "EVIDENCE" << true;
    QTest::newRow("blocked") << "disk3"
                             << "BLOCKED" << false;
}

void TestRigState::remountKeepsOrDiscardsWrites()
{
    QFETCH(QString, bsd);
    QFETCH(QString, volume);
    QFETCH(bool, survives);
    const QString folder = Volume(volume);
    QVERIFY(QDir(folder).mkpath("TESTFILES"));
    QVERIFY(Write(folder + "/TESTFILES/test.txt"));
    QVERIFY(rig::Detach(bsd.toStdString()));
    QVERIFY(rig::Attach(bsd.toStdString()));
    QCOMPARE(QFileInfo::exists(folder + "/TESTFILES/test.txt"), survives);
    QCOMPARE(QFileInfo::exists(folder + "/TESTFILES"), survives);
    // What was there at the mount before stays, write twice and it holds.
    const QDir files(folder);
    QVERIFY(files.exists("notes/case.txt") || files.exists("kept.txt"));
    QVERIFY(QFile::remove(folder + (survives ? "/notes/case.txt" : "/kept.txt")));
    QVERIFY(rig::Detach(bsd.toStdString()));
    QVERIFY(rig::Attach(bsd.toStdString()));
    QCOMPARE(files.exists(survives ? "notes/case.txt" : "kept.txt"), !survives);
}

void TestRigState::remountButton()
{
    // Only uwb devices have the button, and an unknown disk is refused as well.
    QVERIFY(!rig::Press("disk2")); // a dock has no remount button
    QVERIFY(!rig::Press("disk9"));

    QVERIFY(Write(Volume("BLOCKED") + "/new.txt"));
    // disk3 sets no delay, so it remounts at once, and because it is blocked the new write is
    // lost.
    QVERIFY(rig::Press("disk3")); // back at once, without the write
    QVERIFY(QFileInfo::exists(Volume("BLOCKED") + "/kept.txt"));
    QVERIFY(!QFileInfo::exists(Volume("BLOCKED") + "/new.txt"));

    // remountDelayMs -1 applies to the button too when no button delay is set.
    QVERIFY(rig::Press("disk5")); // never comes back
    QVERIFY(!MountPoints().contains("GONE"));
    QVERIFY(!QFileInfo::exists(Volume("GONE")));

    // buttonRemountDelayMs 200 overrides the -1, and the volume returns on its own. QTRY polls for
    // up to 10 seconds.
    QVERIFY(rig::Press("disk6")); // back after its button's 200 ms, also when nobody asks
    QVERIFY(!QFileInfo::exists(Volume("LATER")));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Volume("LATER")), 10000);
    QVERIFY(MountPoints().contains("LATER"));

    // Detaching cancels a remount that is due later.
    QVERIFY(rig::Press("disk6"));
    QVERIFY(rig::Detach("disk6"));
    // Waiting twice the 200 ms delay shows the cancelled remount never fires.
    QTest::qWait(400);
    QVERIFY(!MountPoints().contains("LATER"));
}

void TestRigState::reloadKeepsTheState()
{
    QVERIFY(Write(Volume("SECOND") + "/kept.txt"));
    QVERIFY(rig::Detach("disk3"));
    // Loading the same rig text into the same folder keeps written files, and disk3 stays
    // detached.
    QVERIFY(RigFixture::loadText(rig_, state_->path()));
    QVERIFY(QFileInfo::exists(Volume("SECOND") + "/kept.txt"));
    QVERIFY(!MountPoints().contains("BLOCKED"));
    // A volume that left the rig file leaves the mount table.
    QVERIFY(RigFixture::loadText(
        "<rig><device bsd='disk2' kind='dock'><volume name='SECOND'/></device></rig>",
        state_->path()));
    QCOMPARE(MountPoints(), QStringList({"SECOND"}));
    QVERIFY(QFileInfo::exists(Volume("SECOND") + "/kept.txt"));
}

void TestRigState::failingVolumeRefusesWrites()
{
    // Under writes='fail', every way of creating or changing something in the volume is refused:
    // Qt, iostream, stdio, open (with errno EROFS), mkdir, truncating an existing file, rename and
    // hard link.
    const QString folder = Volume("FAILING");
    const QByteArray file = (folder + "/new.txt").toUtf8();
    const QByteArray old = (folder + "/old.txt").toUtf8();
    QVERIFY(!QDir(folder).mkpath("TESTFILES"));
    QVERIFY(!Write(folder + "/new.txt"));
    QVERIFY(!std::ofstream(file.constData()));
    QVERIFY(!std::fopen(file.constData(), "w"));
    QVERIFY(::open(file.constData(), O_WRONLY | O_CREAT, 0644) < 0);
    QCOMPARE(errno, EROFS);
    QVERIFY(::mkdir((folder + "/sub").toUtf8().constData(), 0755) < 0);
    QVERIFY(::open(old.constData(), O_WRONLY | O_TRUNC) < 0);
    const QByteArray outside = (state_->path() + "/outside.txt").toUtf8();
    QVERIFY(Write(state_->path() + "/outside.txt"));
    QVERIFY(::rename(outside.constData(), file.constData()) < 0);
    QVERIFY(::link(outside.constData(), file.constData()) < 0);
    // Also through a relative path and through a link from outside.
    const QString link = state_->path() + "/link";
    QVERIFY(QFile::link(folder, link));
    QVERIFY(!Write(link + "/new.txt"));
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder));
    QVERIFY(::open("relative.txt", O_WRONLY | O_CREAT, 0644) < 0);
    QVERIFY(QDir::setCurrent(cwd));
    // After all the attempts, the volume still holds only old.txt.
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot) == QStringList({"old.txt"}));

    // Reading still works, other volumes take writes, and so does the rig.
    QFile readable(old);
    QVERIFY(readable.open(QIODevice::ReadOnly));
    QCOMPARE(readable.readAll(), QByteArray("old"));
    QVERIFY(Write(Volume("SECOND") + "/new.txt"));
    QVERIFY(rig::Detach("disk4"));
    QVERIFY(rig::Attach("disk4"));
    QVERIFY(QFileInfo::exists(old));
    QVERIFY(!Write(folder + "/new.txt"));
}

void TestRigState::stateFolderOfAnotherUserIsRefused()
{
    // Handing the folder to another user id needs chown, which only root may do.
    if (::geteuid() != 0) QSKIP("giving a folder to another user needs root");
    QTemporaryDir parent;
    const QString state = parent.path() + "/state";
    QVERIFY(QDir().mkpath(state + "/Volumes"));
    const QString planted = parent.path() + "/planted";
    QVERIFY(QDir().mkpath(planted + "/kept"));
    // A symbolic link planted under Volumes points outside the state folder. The refused load must
    // leave its target's contents alone.
    QVERIFY(QFile::link(planted, state + "/Volumes/EVIDENCE"));
    QCOMPARE(::chown(state.toUtf8().constData(), 65534, 65534), 0);

    bool loaded = true;
    const QString err =
        CaptureOutput::of(stderr, [&] { loaded = RigFixture::loadText(rig_, state); });
    QVERIFY(!loaded);
    QCOMPARE(err, "rig: the state folder " + state + " belongs to another user\n");
    QVERIFY(host::MountTable().empty());
    QVERIFY(QFileInfo::exists(planted + "/kept"));
    // The refused load creates no Rig entry in the state folder and mounts nothing.
    QVERIFY(!QFileInfo::exists(state + "/Rig"));
}

QTEST_GUILESS_MAIN(TestRigState)

#include "test_rig_state.moc"
