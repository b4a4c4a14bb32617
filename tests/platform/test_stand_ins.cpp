// The stand-in programs as the program runs them: separate processes that
// share the rig's state folder with the test and with each other.
#include <QtTest>

#include "DiskUtilTool.h"
#include "FileBytes.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "StandInTool.h"

#include <sstream>

// Each test function starts from a state folder and rig that init creates fresh. The test runs
// diskutil and rigctl as child processes against that rig. Cases share nothing except what a case
// itself writes into that folder.
class TestStandIns : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listAndInfo_data();
    void listAndInfo();
    void volumeOfAnotherRig();
    void unmountAndMount();
    void failuresAndDelays();
    void blockedRemountDiscardsWrites();
    void rigctl();
    void usage();
    void rigFromTheEnvironment();
    void withoutARig_data();
    void withoutARig();
    void processesShareOneStateFolder();

private:
    // Mount points are built under the state folder's Volumes directory. One exists only while the
    // rig has that volume mounted, as unmountAndMount checks after an unmount.
    QString Volume(const QString &name) const { return state_->path() + "/Volumes/" + name; }
    ToolRun Disk(const QStringList &arguments)
    {
        // Both the rig file and the state folder are passed on, so the child process works on the
        // same rig state that init loaded into this process.
        return RunTool("diskutil", arguments, rigFile_, state_->path());
    }
    static QStringList Mounted() { return RigFixture::mountedVolumes(); }

    // Recreated by init before every test function. Resetting the pointer destroys the previous
    // QTemporaryDir, which removes its contents, so each case starts empty.
    std::unique_ptr<QTemporaryDir> state_;
    // Path of the rig XML inside state_. processesShareOneStateFolder deletes it and writes a
    // different rig in its place.
    QString rigFile_;
};

// The five devices cover the cases below. disk2 is a plain dock with two volumes, one named with
// shell characters. disk3 is a write-blocked USB device with read-only media and a seeded file.
// disk4 fails its first two unmounts and its first mount. disk5 never comes back after a remount.
// disk6 comes back 300 ms after diskutil but never by the button.
void TestStandIns::init()
{
    state_.reset(new QTemporaryDir);
    rigFile_ = RigFixture::writeRig(
        state_->path(),
        "<rig>"
        "<device bsd='disk2' kind='dock' blockSize='512'>"
        "  <volume name='EVIDENCE' totalBytes='500107862016' freeBytes='1000'/>"
        "  <volume name='My Files; echo $HOME' slice='2'/>"
        "</device>"
        "<device bsd='disk3' kind='uwb' writes='blocked' readOnlyMedia='true'>"
        "  <volume name='STICK'><file path='a.txt' text='a'/></volume>"
        "</device>"
        "<device bsd='disk4' kind='dock' unmountFailures='2' mountFailures='1'><volume name='FLAKY'/></device>"
        "<device bsd='disk5' kind='dock' remountDelayMs='-1'><volume name='NEVER'/></device>"
        "<device bsd='disk6' kind='uwb' remountDelayMs='300' buttonRemountDelayMs='-1'>"
        "  <volume name='SLOW'/>"
        "</device>"
        "</rig>");
    // Loads the same rig into this process as well. The in-process call rig::DiskUtilTool::Run in
    // volumeOfAnotherRig depends on it.
    QVERIFY(rig::LoadFile(rigFile_.toStdString(), state_->path().toStdString()));
}

// Each row pairs a volume with its whole disk's device node and with whether its media is
// read-only. The shell-characters row checks that a name containing ';', a space and '$' reaches
// the tool as one argument.
void TestStandIns::listAndInfo_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("readOnly");
    QTest::newRow("plain") << "EVIDENCE"
                           << "/dev/disk2"
                           << "No";
    QTest::newRow("shell characters") << "My Files; echo $HOME"
                                      << "/dev/disk2"
                                      << "No";
    QTest::newRow("read-only media") << "STICK"
                                     << "/dev/disk3"
                                     << "Yes";
}

void TestStandIns::listAndInfo()
{
    QFETCH(QString, volume);
    QFETCH(QString, disk);
    QFETCH(QString, readOnly);
    ToolRun list = Disk({"list", Volume(volume)});
    QCOMPARE(list.exitCode, 0);
    // The first line of list output is the whole disk, not the slice. The volume on slice 2 still
    // reports /dev/disk2.
    QCOMPARE(list.out.section('\n', 0, 0), disk);
    // A trailing slash on the mount point still names the same volume.
    QVERIFY(Disk({"list", Volume(volume) + "/"}).out.startsWith(disk + "\n"));

    ToolRun info = Disk({"info", Volume(volume)});
    QCOMPARE(info.exitCode, 0);
    // The leading newline and the padded label pin the exact line layout of info output, not just
    // the value.
    QVERIFY(info.out.contains("\n   Read-Only Media:           " + readOnly + "\n"));
    QVERIFY(info.out.contains("   Mount Point:               " + Volume(volume) + "\n"));

    // A path below a mount point is not a volume. Both verbs exit 1 and print the not-found
    // message on standard output, not standard error.
    for (const char *verb : {"list", "info"}) {
        ToolRun missing = Disk({verb, Volume(volume) + "/sub"});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.out, "Could not find disk: " + Volume(volume) + "/sub\n");
    }
}

void TestStandIns::volumeOfAnotherRig()
{
    // Another rig on the same state folder mounts a volume of a disk that
    // this process's rig does not have.
    QTemporaryDir folder;
    const QString other = RigFixture::writeRig(
        folder.path(),
        "<rig><device bsd='disk9' kind='dock'><volume name='STRAY'/></device></rig>");
    // rigctl runs under the other rig file but with this test's state folder, which puts STRAY
    // into the folder this process shares.
    QCOMPARE(RunTool("rigctl", {"list"}, other, state_->path()).exitCode, 0);
    std::ostringstream out, err;
    // Runs in-process against the rig loaded by init, which has no disk9. STRAY's mount point in
    // the shared folder is therefore still reported as not found.
    QCOMPARE(rig::DiskUtilTool::Run({"info", Volume("STRAY").toStdString()}, out, err), 1);
    QCOMPARE(QString::fromStdString(out.str()), "Could not find disk: " + Volume("STRAY") + "\n");
}

void TestStandIns::unmountAndMount()
{
    ToolRun run = Disk({"unmountDisk", "/dev/disk2"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!Mounted().contains("EVIDENCE"));
    // Unmounting removes the mount-point folder itself, not only the mount-table entry.
    QVERIFY(!QFileInfo::exists(Volume("EVIDENCE")));
    QCOMPARE(Disk({"list", Volume("EVIDENCE")}).exitCode, 1);
    QCOMPARE(Disk({"unmountDisk", "/dev/disk2"}).exitCode, 0); // nothing left to unmount
    // mountDisk accepts the bare BSD name as well as the /dev path. One call brings back every
    // volume of the disk.
    QCOMPARE(Disk({"mountDisk", "disk2"}).exitCode, 0);
    QVERIFY(Mounted().contains("EVIDENCE"));
    QVERIFY(Mounted().contains("My Files; echo $HOME"));

    // An unknown disk fails both verbs with exit 1. The reason goes to standard error.
    for (const char *verb : {"unmountDisk", "mountDisk"}) {
        run = Disk({verb, "/dev/disk9"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("/dev/disk9 failed: no such disk"));
    }
}

void TestStandIns::failuresAndDelays()
{
    // The first two unmounts and the first mount fail, changing nothing.
    QCOMPARE(Disk({"unmountDisk", "/dev/disk4"}).exitCode, 1);
    QCOMPARE(Disk({"unmountDisk", "/dev/disk4"}).exitCode, 1);
    QVERIFY(Mounted().contains("FLAKY"));
    QCOMPARE(Disk({"unmountDisk", "/dev/disk4"}).exitCode, 0);
    QVERIFY(!Mounted().contains("FLAKY"));
    // Mount failures are counted apart from unmount failures. The first mount still fails after
    // three unmount attempts.
    QCOMPARE(Disk({"mountDisk", "/dev/disk4"}).exitCode, 1);
    QVERIFY(!Mounted().contains("FLAKY"));
    QCOMPARE(Disk({"mountDisk", "/dev/disk4"}).exitCode, 0);
    QVERIFY(Mounted().contains("FLAKY"));

    // Mounted "successfully", yet never back.
    QCOMPARE(Disk({"unmountDisk", "/dev/disk5"}).exitCode, 0);
    QCOMPARE(Disk({"mountDisk", "/dev/disk5"}).exitCode, 0);
    // Waits for 200 ms so that a short remount delay would have run out. With remountDelayMs -1
    // the volume still does not appear.
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(Volume("NEVER")));

    // Back 300 ms after diskutil has ended, without anyone reading the state;
    // the remount button's own delay is not diskutil's.
    QCOMPARE(Disk({"unmountDisk", "/dev/disk6"}).exitCode, 0);
    QCOMPARE(Disk({"mountDisk", "/dev/disk6"}).exitCode, 0);
    // Checked right after diskutil exits, before the 300 ms can have passed.
    QVERIFY(!QFileInfo::exists(Volume("SLOW")));
    // Polls only the file system, for up to 10 000 ms. The remount must therefore happen on its
    // own, without any read of rig state.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Volume("SLOW")), 10000);
}

// On a device with writes='blocked', a remount through diskutil drops the folder and file written
// since mounting. The seeded a.txt is kept.
void TestStandIns::blockedRemountDiscardsWrites()
{
    QVERIFY(QDir(Volume("STICK")).mkpath("TESTFILES"));
    QVERIFY(writeFile(Volume("STICK") + "/TESTFILES/test.txt", {}));
    QCOMPARE(Disk({"unmountDisk", "/dev/disk3"}).exitCode, 0);
    QCOMPARE(Disk({"mountDisk", "/dev/disk3"}).exitCode, 0);
    QVERIFY(!QFileInfo::exists(Volume("STICK") + "/TESTFILES"));
    QVERIFY(QFileInfo::exists(Volume("STICK") + "/a.txt"));
}

void TestStandIns::rigctl()
{
    ToolRun list = RunTool("rigctl", {}, rigFile_, state_->path());
    QCOMPARE(list.exitCode, 0);
    // The listing with no arguments shows each device with its kind and write mode. Below each
    // device, an indented line gives each volume's slice node, name and mount point.
    QVERIFY(list.out.contains("disk3  uwb  writes=blocked\n    /dev/disk3s1  STICK  mounted at " +
                              Volume("STICK") + "\n"));

    QVERIFY(writeFile(Volume("STICK") + "/new.txt", {}));
    // press is the write-blocker's button. Like a diskutil remount of a blocked device, it drops
    // new.txt and keeps the seeded a.txt.
    QCOMPARE(RunTool("rigctl", {"press", "disk3"}, rigFile_, state_->path()).exitCode, 0);
    QVERIFY(!QFileInfo::exists(Volume("STICK") + "/new.txt"));
    QVERIFY(QFileInfo::exists(Volume("STICK") + "/a.txt"));

    ToolRun dock = RunTool("rigctl", {"press", "disk2"}, rigFile_, state_->path());
    QCOMPARE(dock.exitCode, 1);
    // disk2 is a dock, so press refuses it by name with exit 1 and this exact message.
    QCOMPARE(dock.err, "rigctl: press: no USB write-blocker named disk2\n");
    // detach unmounts the dock's volumes. The attach below brings them back.
    QCOMPARE(RunTool("rigctl", {"detach", "disk2"}, rigFile_, state_->path()).exitCode, 0);
    QVERIFY(!Mounted().contains("EVIDENCE"));
    // --rig and --state name the rig without the environment.
    ToolRun attach =
        RunTool("rigctl", {"--rig", rigFile_, "--state", state_->path(), "attach", "disk2"},
                QString(), QString());
    // Empty rig and state arguments give the tool neither value by that route, so the options
    // alone must name the rig.
    QCOMPARE(attach.exitCode, 0);
    QVERIFY(Mounted().contains("EVIDENCE"));
}

void TestStandIns::usage()
{
    // No arguments, an unknown verb, and info without a path all print usage to standard error and
    // exit 1.
    for (const QStringList &arguments :
         {QStringList(), QStringList({"eject", "disk2"}), QStringList({"info"})}) {
        ToolRun run = Disk(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.startsWith("Usage: diskutil"));
    }
    // press without a device name is also an error.
    QCOMPARE(RunTool("rigctl", {"press"}, rigFile_, state_->path()).exitCode, 1);
}

void TestStandIns::rigFromTheEnvironment()
{
    // Without LMX_RIG_STATE the state folder derives from the rig file's path.
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR points the derived state folder into a temporary directory, so the derived name can
    // be checked against a known prefix.
    environment.insert("TMPDIR", temporary.path());
    ToolRun first = RunTool("rigctl", {"state"}, rigFile_, QString(), environment);
    // A path with a ./ component names the same file and must derive the same folder, so the
    // derivation does not use the path text as given.
    ToolRun second =
        RunTool("rigctl", {"state"}, state_->path() + "/./rig.xml", QString(), environment);
    QCOMPARE(first.exitCode, 0);
    // The prefix is TMPDIR, then lmx-rig-, then the rig file's base name rig and a dash; the rest
    // of the name is not checked.
    QVERIFY2(first.out.startsWith(temporary.path() + "/lmx-rig-rig-"), qPrintable(first.out));
    QCOMPARE(second.out, first.out);
    const QString derived = first.out.trimmed();
    // EVIDENCE is already mounted in the derived folder, so diskutil run with that same
    // environment finds it too.
    QVERIFY(QFileInfo::exists(derived + "/Volumes/EVIDENCE"));
    ToolRun list = RunTool("diskutil", {"list", derived + "/Volumes/EVIDENCE"}, rigFile_, QString(),
                           environment);
    QVERIFY(list.out.startsWith("/dev/disk2\n"));

    // Without LMX_RIG there is no device and no volume.
    ToolRun none = RunTool("diskutil", {"list", Volume("EVIDENCE")}, QString(), QString());
    QCOMPARE(none.exitCode, 1);
    // With no rig named anywhere, rigctl prints a report starting with "No rig loaded" on standard
    // output; its exit code is not checked.
    QVERIFY(RunTool("rigctl", {}, QString(), QString()).out.startsWith("No rig loaded"));
}

void TestStandIns::withoutARig_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("missingFile"); // LMX_RIG names a file that is not there; else unset
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // the last line of standard error
    const QString unset = "no rig loaded: LMX_RIG is not set";
    // %1 is filled in with the missing file's path by withoutARig.
    const QString missing = "no rig loaded: %1 could not be loaded";
    // What the program reads from standard output stays as it is.
    QTest::newRow("list") << "diskutil" << QStringList{"list", "/Volumes/EVIDENCE"} << false
                          << "Could not find disk: /Volumes/EVIDENCE\n"
                          << "diskutil: " + unset;
    QTest::newRow("info") << "diskutil" << QStringList{"info", "/Volumes/EVIDENCE"} << false
                          << "Could not find disk: /Volumes/EVIDENCE\n"
                          << "diskutil: " + unset;
    // Mount and unmount failures keep their usual prefix, "Mount of … failed:" or "Unmount of …
    // failed:", with the missing rig given as the reason.
    QTest::newRow("mount") << "diskutil" << QStringList{"mountDisk", "/dev/disk2"} << false << ""
                           << "Mount of /dev/disk2 failed: " + unset;
    QTest::newRow("unmount, rig file missing")
        << "diskutil" << QStringList{"unmountDisk", "disk2"} << true << ""
        << "Unmount of disk2 failed: " + missing;
    // press with an unknown device, and state, both report the missing rig rather than the device.
    QTest::newRow("press") << "rigctl" << QStringList{"press", "disk8"} << false << ""
                           << "rigctl: " + unset;
    QTest::newRow("state") << "rigctl" << QStringList{"state"} << false << ""
                           << "rigctl: " + unset;
}

// The tools say that the rig is missing, not that the disk is.
void TestStandIns::withoutARig()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(bool, missingFile);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // missingFile rows point LMX_RIG at a file in the state folder that was never written. Other
    // rows leave LMX_RIG unset.
    const QString rigFile = missingFile ? state_->path() + "/none.xml" : QString();
    const ToolRun run = RunTool(tool, arguments, rigFile, QString());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, out);
    // SkipEmptyParts drops the empty piece after the final newline, so last() is the last printed
    // line.
    QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    if (tool == "rigctl") {
        // and how to name the rig
        QVERIFY2(lines.last().contains("--rig FILE --state DIR"), qPrintable(run.err));
        // rigctl's last line is the hint on how to name the rig. The line compared next is the one
        // above it.
        lines.removeLast();
    }
    // For missingFile rows the expected message gets the file's path filled in for %1.
    QCOMPARE(lines.last(), missingFile ? err.arg(rigFile) : err);
    QVERIFY(!run.err.contains("no such disk") && !run.err.contains("no USB write-blocker"));
    // With a missing file, standard error begins with the loader's own read error, before the
    // tool's summary line.
    if (missingFile) QVERIFY(lines.first().startsWith("rig: " + rigFile + ": cannot read"));
}

void TestStandIns::processesShareOneStateFolder()
{
    // Eight concurrent unmounts of a disk whose first five fail: the count is
    // kept across processes, so exactly five fail. Meanwhile other processes
    // remount other disks and the test reads the state.
    QFile::remove(rigFile_);
    rigFile_ = RigFixture::writeRig(
        state_->path(),
        "<rig><device bsd='disk2' kind='dock' unmountFailures='5'><volume name='A'>"
        "<file path='f.txt' text='kept'/></volume></device>"
        "<device bsd='disk3' kind='uwb' writes='blocked'><volume name='B'><file path='g.txt' text='g'/></volume></device>"
        "</rig>");
    QVERIFY(rig::LoadFile(rigFile_.toStdString(), state_->path().toStdString()));
    std::vector<std::unique_ptr<QProcess>> processes;
    // Each process gets LMX_RIG and LMX_RIG_STATE from its environment and runs from
    // LMX_TOOLS_DIR. None is waited for here, so all 24 processes can overlap.
    auto start = [&](const QString &tool, const QStringList &arguments) {
        processes.emplace_back(new QProcess);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LMX_RIG", rigFile_);
        environment.insert("LMX_RIG_STATE", state_->path());
        processes.back()->setProcessEnvironment(environment);
        processes.back()->start(qEnvironmentVariable("LMX_TOOLS_DIR") + "/" + tool, arguments);
    };
    for (int i = 0; i < 8; ++i) {
        start("diskutil", {"unmountDisk", "/dev/disk2"});
        start("rigctl", {"press", "disk3"});
        start("diskutil", {"list", Volume("B")});
    }
    // While they run, the mount table never grows beyond two entries, even with unmounts and
    // remounts happening at once.
    for (int i = 0; i < 20; ++i)
        QVERIFY(host::MountTable().size() <= 2);
    int failed = 0;
    for (const auto &process : processes) {
        QVERIFY(process->waitForFinished(30000));
        // arguments() excludes the program path, so first() is the verb. A failed unmountDisk
        // exits 1, so adding up exit codes counts the failures.
        if (process->arguments().first() == "unmountDisk")
            failed += process->exitCode();
        else if (process->arguments().first() == "press")
            QCOMPARE(process->exitCode(), 0);
    }
    // Exactly five of the eight unmounts fail. After the first success, later unmounts find
    // nothing to unmount and still exit 0, as unmountAndMount shows.
    QCOMPARE(failed, 5);
    // A stays unmounted. B, remounted by each press, is mounted at the end.
    QCOMPARE(Mounted(), QStringList({"B"}));
    QCOMPARE(Disk({"mountDisk", "/dev/disk2"}).exitCode, 0);
    // The listing now has A after B.
    QCOMPARE(Mounted(), QStringList({"B", "A"}));
    QFile kept(Volume("A") + "/f.txt");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The file seeded in A survives the unmount and the remount.
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QVERIFY(QFileInfo::exists(Volume("B") + "/g.txt"));
    // Afterwards the Rig directory holds only its lock and state files. The concurrent writers
    // leave nothing else there.
    QCOMPARE(QDir(state_->path() + "/Rig").entryList(QDir::Files), QStringList({"lock", "state"}));
}

QTEST_GUILESS_MAIN(TestStandIns)

#include "test_stand_ins.moc"
