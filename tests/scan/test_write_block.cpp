// The write-block test end to end on rig volumes: its verdicts, every failure
// path, the USB write-blocker's remount prompts and the helper programs it
// runs. No prescribed wait is sat out: the sleeper only counts.
#include <QtTest>

#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <signal.h>

#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "ScriptProgram.h"
#include "SleepRecorder.h"
#include "scan/WriteBlockTest.h"

namespace {

// The four messages are compared word for word with what the test reports. The two prompts arrive
// as states 1 and 4 on the USB write-blocker. kRemountFailed is both the last state's message and
// the error when the USB volume is never taken away or never returns. kUnable ends every run here
// that refuses the volume before anything is written.
const QString kFirstPrompt =
    QStringLiteral("<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (1 of 2) ***</b><br>"
                   "Please press the remount button on the device.</p></html>");
const QString kSecondPrompt =
    QStringLiteral("<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (2 of 2) ***</b><br>"
                   "Please press the remount button on the device.</p></html>");
const QString kRemountFailed =
    QStringLiteral("Failed to remount drive attached to USB/Media Clampwell.");
const QString kUnable = QStringLiteral("Unable to acquire drive.");

// What one test run reported.
struct Observed {
    // failures() takes the message back with mid(2), which only works while the state number is a
    // single digit.
    QStringList states; // "state message", in order
    QStringList errors;
    // The number of done emissions: every verdict expects exactly 1 and every failure expects 0.
    int done = 0;
    // The value testVolume returned, as the rows below expect it: 1 read/write, 2 write-blocked,
    // -1 failed.
    int result = 0;
};

} // namespace

// QtTest runs init() before and cleanup() after each slot, so every test starts with its own
// temporary directory, rig fixture and sleep recorder.
class TestWriteBlock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void verdicts_data();
    void verdicts();
    void failures_data();
    void failures();
    void foreignFilesInTestFolderSurvive();
    void testFolderLeadingOffTheDrive();
    void volumeLeadingOffTheDrive_data();
    void volumeLeadingOffTheDrive();
    void volumeOfAnotherDrive_data();
    void volumeOfAnotherDrive();
    void shellCharactersInVolumeNames_data();
    void shellCharactersInVolumeNames();
    void volumeNameCannotClaimReadOnlyMedia_data();
    void volumeNameCannotClaimReadOnlyMedia();
    void helperPrograms_data();
    void helperPrograms();
    void missingDiskTool();
    void overrunningHelperIsKilledWithItsChildren();
    void twoTestsOnOneObject();
    void usbButtonPressed_data();
    void usbButtonPressed();
    void usbButtonNeverPressed();
    void usbVolumeNeverReturns();
    void runsOnItsOwnThread();

private:
    // The stand-in diskutil sees the same rig.
    bool loadRig(const QString &devices) { return m_rig->loadShared(devices); }
    QString volumePath(const QString &name) const;
    QString testFolder(const QString &name) const { return volumePath(name) + "/TOVRATESTFILES"; }
    // A diskutil of our own in front of the stand-in: logs each call's
    // arguments, then runs the case's lines, then the stand-in.
    void wrapDiskTool(const QString &caseLines);
    // The wrapper's log, one call per line with all its arguments, for example "unmountDisk
    // /dev/disk2". It is empty when no wrapper was installed or the wrapper was never run.
    QStringList toolCalls() const;
    // Calls testVolume on this thread with the three signals recorded. A disk of -1 means the
    // device names no drive.
    Observed run(WriteBlockTest &test, const QString &volume, bool usb, int disk = -1);
    // The recorder counts each requested pause by its length in milliseconds instead of sleeping.
    int sleepsOf(uint32_t ms) const { return m_sleeps->count(ms); }

    // The diskutil from LMX_TOOLS_DIR. The wrapper execs it after its case lines, with the
    // arguments unchanged.
    QString m_standIn;
    QScopedPointer<QTemporaryDir> m_dir;
    std::unique_ptr<RigFixture> m_rig;
    std::unique_ptr<SleepRecorder> m_sleeps;
};

void TestWriteBlock::initTestCase()
{
    // Without LMX_TOOLS_DIR the path is just "/diskutil". The whole run then fails here, naming
    // the path it checked.
    m_standIn = qEnvironmentVariable("LMX_TOOLS_DIR") + "/diskutil";
    QVERIFY2(QFileInfo(m_standIn).isExecutable(), qPrintable(m_standIn));
}

void TestWriteBlock::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path()); // where a command smuggled into a name would leave its file
    qunsetenv("LMX_DISKUTIL");       // the stand-in
    // A new fixture for each test, so no device loaded by an earlier test is still present.
    m_rig = std::make_unique<RigFixture>();
    m_sleeps = std::make_unique<SleepRecorder>();
}

void TestWriteBlock::cleanup()
{
    // Released in the reverse order of init(). The working directory is moved out first, so that
    // the temporary directory is not the current one when it is removed.
    m_sleeps.reset();
    m_rig.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

QString TestWriteBlock::volumePath(const QString &name) const
{
    return QString::fromStdString(host::VolumesRoot()) + '/' + name;
}

void TestWriteBlock::wrapDiskTool(const QString &caseLines)
{
    // Both the wrapper and its "calls" log live in the per-test directory, so they vanish in
    // cleanup.
    const QString path = m_dir->filePath("diskutil-wrapper");
    // The script appends "$*" as one line to the log, then matches the first argument (the
    // subcommand) against the case lines. A branch that exits or kills its own shell ends the call
    // there; any other call falls through to exec the real tool. For example, "list) exit 0;;"
    // makes list print nothing.
    WriteScriptProgram(path, QStringLiteral("echo \"$*\" >> '%1'\n"
                                            "case \"$1\" in\n%2\nesac\n"
                                            "exec '%3' \"$@\"")
                                 .arg(m_dir->filePath("calls"), caseLines, m_standIn)
                                 .toUtf8());
    // init() clears this variable again for the next test.
    qputenv("LMX_DISKUTIL", path.toLocal8Bit());
}

QStringList TestWriteBlock::toolCalls() const
{
    QFile file(m_dir->filePath("calls"));
    // With no log file, no diskutil call went through the wrapper.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

Observed TestWriteBlock::run(WriteBlockTest &test, const QString &volume, bool usb, int disk)
{
    Observed seen;
    // The test object lives on this thread, so the lambdas run directly. Each emission is recorded
    // into seen before testVolume returns.
    QMetaObject::Connection a =
        connect(&test, &WriteBlockTest::stateChange, [&](int state, const QString &message) {
            seen.states << QString::number(state) + ' ' + message;
        });
    QMetaObject::Connection b = connect(&test, &WriteBlockTest::error,
                                        [&](const QString &message) { seen.errors << message; });
    QMetaObject::Connection c = connect(&test, &WriteBlockTest::done, [&] { ++seen.done; });
    seen.result = test.testVolume(volume, usb, disk);
    // Disconnected so that a second run on the same object, as in twoTestsOnOneObject, does not
    // write into an Observed that is already gone.
    disconnect(a);
    disconnect(b);
    disconnect(c);
    return seen;
}

// ---- Verdicts ----------------------------------------------------------------

void TestWriteBlock::verdicts_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("result");

    // Each expected entry is the state number, one space, then the message, in the same form run()
    // records.
    const QString start = "1 Preparing for test...";
    const QString writing = "3 Writing test file to drive...";
    const QStringList remount = {"4 Unmounting the drive...", "5 Remounting the drive...",
                                 "6 Checking the test file..."};
    const QStringList readWrite = {"7 Test file found.\nRemoving the test file...",
                                   "8 The device is read-write.", "9 Test complete."};
    const QStringList blocked = {"8 Test file not found.\nThe device is write-blocked.",
                                 "9 Test complete."};
    const QString readOnly = "2 Detected drive as read-only.";

    QTest::newRow("read/write") << R"(writes="pass")"
                                << QStringList{start, writing} + remount + readWrite << 1;
    // Only the row attributes differ between rows. The device element, its single EVIDENCE volume
    // and the sequence of states are shared.
    QTest::newRow("write-blocked")
        << R"(writes="blocked")" << QStringList{start, writing} + remount + blocked << 2;
    // Writing to read-only media is reported as failed, yet the test still remounts and checks.
    // Finding no file then gives the write-blocked verdict, 2.
    QTest::newRow("read-only media, nothing written")
        << R"(writes="fail" readOnlyMedia="true")"
        << QStringList{start, readOnly, writing,
                       "3 Failed to write test file to read-only device."} +
               remount + blocked
        << 2;
    // The read-only flag does not decide the verdict on its own. A file that is there after the
    // remount still means read/write.
    QTest::newRow("read-only media that takes the file")
        << R"(writes="pass" readOnlyMedia="true")"
        << QStringList{start, readOnly, writing} + remount + readWrite << 1;
    // Two failed unmounts still reach a verdict, while three fail the run in failures(). The same
    // holds for mounts.
    QTest::newRow("unmount fails twice") << R"(writes="pass" unmountFailures="2")"
                                         << QStringList{start, writing} + remount + readWrite << 1;
    QTest::newRow("mount fails twice") << R"(writes="blocked" mountFailures="2")"
                                       << QStringList{start, writing} + remount + blocked << 2;
}

void TestWriteBlock::verdicts()
{
    QFETCH(QString, attributes);
    if (!loadRig(QString(R"(<device bsd="disk2" kind="dock" %1>
                                         <volume name="EVIDENCE" slice="1"/></device>)")
                     .arg(attributes)))
        QFAIL("rig not loaded");
    WriteBlockTest test;
    const Observed seen = run(test, "EVIDENCE", false);
    QTEST(seen.states, "states");
    QTEST(seen.result, "result");
    // result() keeps the returned value after testVolume has finished.
    QCOMPARE(test.result(), seen.result);
    QCOMPARE(seen.done, 1);
    QVERIFY(seen.errors.isEmpty());
    // The read/write verdict cleans up after itself; a blocked write left nothing.
    QVERIFY(!QFileInfo::exists(testFolder("EVIDENCE")));
    // The volume is in place again after the remount. The pauses checked next are the same for
    // every row, so the unmount and mount retries add no pauses of their own.
    QVERIFY(QFileInfo(volumePath("EVIDENCE")).isDir());
    // The prescribed pauses, none of them sat out.
    QCOMPARE(m_sleeps->waits(), (std::vector<uint32_t>{500, 200, 200, 100, 100, 500}));
}

// ---- Failures ----------------------------------------------------------------

void TestWriteBlock::failures_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<bool>("fileLeft");

    const QString start = "1 Preparing for test...";
    const QString writing = "3 Writing test file to drive...";
    // No volume named ELSEWHERE exists, so nothing is ever written.
    QTest::newRow("volume not mounted")
        << ""
        << "ELSEWHERE" << QStringList{start, "0 " + kUnable} << false;
    // An empty name must not put a file into the volumes root itself.
    QTest::newRow("empty name") << ""
                                << "" << QStringList{start, "0 " + kUnable} << false;
    // ".." joined to the volumes root would name its parent folder.
    QTest::newRow("parent folder") << ""
                                   << ".." << QStringList{start, "0 " + kUnable} << false;
    // A folder inside a volume is not a volume and is refused like a missing one.
    QTest::newRow("nested path") << ""
                                 << "EVIDENCE/TOVRATESTFILES" << QStringList{start, "0 " + kUnable}
                                 << false;
    // The run stops right after the write, before any unmount.
    QTest::newRow("write fails") << R"(writes="fail")"
                                 << "EVIDENCE"
                                 << QStringList{start, writing, "0 Failed to write test file."}
                                 << false;
    // The file was written but the drive was never remounted, so it is still on the volume.
    QTest::newRow("unmount fails three times")
        << R"(unmountFailures="3")"
        << "EVIDENCE"
        << QStringList{start, writing, "4 Unmounting the drive...",
                       "0 The drive failed to unmount."}
        << true;
    // Here the check on the file is skipped whenever the failed mount has left the volume gone.
    QTest::newRow("mount fails three times")
        << R"(mountFailures="3")"
        << "EVIDENCE"
        << QStringList{start, writing, "4 Unmounting the drive...", "5 Remounting the drive...",
                       "0 The drive failed to remount."}
        << false;
    // With remountDelayMs -1 the volume never comes back. The test checks once a second and gives
    // up after five checks.
    QTest::newRow("volume never comes back")
        << R"(remountDelayMs="-1")"
        << "EVIDENCE"
        << QStringList{start, writing, "4 Unmounting the drive...", "5 Remounting the drive...",
                       "0 The drive failed to remount after 5 seconds."}
        << false;
}

void TestWriteBlock::failures()
{
    QFETCH(QString, attributes);
    QFETCH(QString, volume);
    QFETCH(bool, fileLeft);
    if (!loadRig(QString(R"(<device bsd="disk2" kind="dock" %1>
                                         <volume name="EVIDENCE" slice="1"/></device>)")
                     .arg(attributes)))
        QFAIL("rig not loaded");
    const QString root = QString::fromStdString(host::VolumesRoot());
    // A snapshot of the volumes root, to catch anything a run leaves beside the volumes, for
    // instance from the empty-name or ".." rows.
    const QStringList rootBefore = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    WriteBlockTest test;
    const Observed seen = run(test, volume, false);
    QTEST(seen.states, "states");
    QCOMPARE(seen.result, WriteBlockResult::kFailed);
    QCOMPARE(test.result(), WriteBlockResult::kFailed);
    QCOMPARE(seen.done, 0);
    // Each failure emits error once, with the same message as the last state minus its "0 ".
    QCOMPARE(seen.errors, QStringList{seen.states.last().mid(2)});
    // Nothing new beside the volumes (which a failed remount may have taken away).
    for (const QString &entry : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QVERIFY2(rootBefore.contains(entry), qPrintable(entry));
    // The file is checked only if the volume is still there.
    if (QFileInfo(volumePath("EVIDENCE")).isDir())
        QCOMPARE(!QDir(testFolder("EVIDENCE")).entryList(QDir::Files).isEmpty(), fileLeft);
    if (QTest::currentDataTag() == QLatin1String("volume never comes back"))
        QCOMPARE(sleepsOf(1000), 5); // five checks, one second apart
}

void TestWriteBlock::foreignFilesInTestFolderSurvive()
{
    if (!loadRig(R"(<device bsd="disk2" kind="dock" writes="pass">
                         <volume name="EVIDENCE" slice="1">
                           <file path="TOVRATESTFILES/case-notes.txt" text="the examiner's"/>
                         </volume></device>)"))
        QFAIL("rig not loaded");
    WriteBlockTest test;
    // A file that was already in the test folder does not stop the run or change its read/write
    // verdict.
    QCOMPARE(run(test, "EVIDENCE", false).result, 1);
    // The test's own file is gone, and the folder is kept because it still holds the other file.
    QCOMPARE(QDir(testFolder("EVIDENCE")).entryList(QDir::Files), QStringList{"case-notes.txt"});
}

void TestWriteBlock::testFolderLeadingOffTheDrive()
{
    // The drive under test holds a link of the test folder's name that leads
    // to the examiner's own disk, where a written file survives any remount.
    if (!loadRig(
            R"(<device bsd="disk2" kind="dock" writes="blocked"><volume name="EVIDENCE" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    const QString outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    // The link is placed both at the mounted path and in the rig's media folder for EVIDENCE, so
    // that both lead outside.
    const QString media = QString::fromStdString(rig::StateDir()) + "/Rig/media/EVIDENCE";
    for (const QString &volume : {volumePath("EVIDENCE"), media})
        QVERIFY(QFile::link(outside, volume + "/TOVRATESTFILES"));
    WriteBlockTest test;
    const Observed seen = run(test, "EVIDENCE", false);
    // The link is refused as a failed write, not reported as a verdict.
    QCOMPARE(seen.errors, QStringList{"Failed to write test file."});
    QVERIFY(QDir(outside).isEmpty());
}

void TestWriteBlock::volumeLeadingOffTheDrive_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QStringList>("states");
    // The dock reports "Preparing" before it refuses. The USB write-blocker refuses before its
    // first prompt.
    QTest::newRow("dock") << false << QStringList{"1 Preparing for test...", "0 " + kUnable};
    // Refused before the examiner is asked to press anything.
    QTest::newRow("USB write-blocker") << true << QStringList{"0 " + kUnable};
}

void TestWriteBlock::volumeLeadingOffTheDrive()
{
    // The volume's place under the volumes root is a link to the examiner's
    // own disk: no mounted drive, and writes there survive any remount.
    QFETCH(bool, usb);
    if (!loadRig(
            QString(
                R"(<device bsd="disk2" kind="%1" writes="pass"><volume name="EVIDENCE" slice="1"/></device>)")
                .arg(usb ? "uwb" : "dock")))
        QFAIL("rig not loaded");
    const QString outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    // The mounted folder is replaced by a link to a folder inside the per-test directory.
    QVERIFY(QDir(volumePath("EVIDENCE")).removeRecursively());
    QVERIFY(QFile::link(outside, volumePath("EVIDENCE")));
    // With empty case lines the wrapper only logs, so an empty log proves that diskutil was never
    // asked.
    wrapDiskTool(QString());
    WriteBlockTest test;
    const Observed seen = run(test, "EVIDENCE", usb);
    QTEST(seen.states, "states");
    QCOMPARE(seen.result, -1);
    QVERIFY(QDir(outside).isEmpty());
    QVERIFY(toolCalls().isEmpty());
}

void TestWriteBlock::volumeOfAnotherDrive_data()
{
    QTest::addColumn<int>("disk");
    QTest::addColumn<int>("result");
    // A named drive must be the one diskutil reports, here disk3. If the device names none,
    // diskutil's answer alone decides.
    QTest::newRow("the device's own drive") << 3 << 1;
    QTest::newRow("another drive") << 2 << -1;
    QTest::newRow("drive not named") << -1 << 1;
}

void TestWriteBlock::volumeOfAnotherDrive()
{
    // The device's record names a volume that diskutil places on another
    // drive (its name was cut to the record's 31 bytes, or is stale): that
    // drive is neither written to nor unmounted.
    QFETCH(int, disk);
    if (!loadRig(
            R"(<device bsd="disk2" kind="dock" writes="pass"><volume name="CASE 2291" slice="1"/></device>
                    <device bsd="disk3" kind="dock" writes="pass"><volume name="CASE 2291 EXHIBIT 4" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    wrapDiskTool(QString());
    WriteBlockTest test;
    // The volume on disk3 is named while the device may name disk2. The rig has "CASE 2291" on
    // disk2 as well.
    const Observed seen = run(test, "CASE 2291 EXHIBIT 4", false, disk);
    QTEST(seen.result, "result");
    const QString path = volumePath("CASE 2291 EXHIBIT 4");
    if (seen.result == 1) {
        // Success: list and info on the path, then one unmount and one mount of the drive diskutil
        // reported.
        QCOMPARE(toolCalls(), (QStringList{"list " + path, "info " + path, "unmountDisk /dev/disk3",
                                           "mountDisk /dev/disk3"}));
    } else {
        // Only list ran: a drive other than the named one stops the test before info, any write or
        // any unmount.
        QCOMPARE(toolCalls(), QStringList{"list " + path});
        QCOMPARE(seen.states, (QStringList{"1 Preparing for test...", "0 " + kUnable}));
        QVERIFY(!QFileInfo::exists(testFolder("CASE 2291 EXHIBIT 4")));
    }
}

// ---- Helper programs -------------------------------------------------------------

void TestWriteBlock::shellCharactersInVolumeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "MY  EVIDENCE ";
    QTest::newRow("single quote") << "Examiner's disk";
    QTest::newRow("double quotes") << "say \"cheese\"";
    QTest::newRow("command substitution") << "$(touch pwned)";
    QTest::newRow("backquotes") << "`touch pwned`";
    QTest::newRow("semicolon") << "x; touch pwned";
    QTest::newRow("quote breakout") << "a'; touch pwned; echo '";
    QTest::newRow("pipe and redirect") << "a | touch pwned > b";
}

void TestWriteBlock::shellCharactersInVolumeNames()
{
    QFETCH(QString, name);
    // toHtmlEscaped leaves the apostrophe alone, so it is escaped by hand for the XML attribute.
    QString xmlName = name.toHtmlEscaped();
    xmlName.replace('\'', "&apos;");
    // The media is read-only and the writes pass, so a complete run gives result 1 and reports
    // state 2.
    if (!loadRig(QString(R"(<device bsd="disk2" kind="dock" writes="pass" readOnlyMedia="true">
                                         <volume name="%1" slice="1"/></device>)")
                     .arg(xmlName)))
        QFAIL("rig not loaded");
    // The rig created the volume folder under the literal name.
    QVERIFY(QFileInfo(volumePath(name)).isDir());
    WriteBlockTest test;
    const Observed seen = run(test, name, false);
    // The read-only answer arrives only if the path reached diskutil whole.
    QVERIFY(seen.states.contains("2 Detected drive as read-only."));
    QCOMPARE(seen.result, 1);
    // A smuggled command would leave "pwned" in the working directory that init() set.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("pwned")));
    // The file "b" would come from the redirect in the "pipe and redirect" row.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("b")));
}

void TestWriteBlock::volumeNameCannotClaimReadOnlyMedia_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caseLines");
    // The name comes back in the answer's name and mount-point lines, and
    // with a line break in it, as lines of its own before the real field.
    QTest::newRow("in the name's lines") << "Read-Only Media Yes" << QString();
    // The wrapper prints the forged line and then execs the real tool, so the forged field comes
    // before the real one.
    QTest::newRow("a line of its own") << "EVIDENCE"
                                       << "info) echo '   Read-Only Media:           Yes';;";
}

void TestWriteBlock::volumeNameCannotClaimReadOnlyMedia()
{
    QFETCH(QString, name);
    QFETCH(QString, caseLines);
    // The media is writable but takes no file, so the only honest outcome is a failed write.
    if (!loadRig(QString(R"(<device bsd="disk2" kind="dock" writes="fail">
                                         <volume name="%1" slice="1"/></device>)")
                     .arg(name)))
        QFAIL("rig not loaded");
    // The first row needs no wrapper: the name itself carries the words.
    if (!caseLines.isEmpty()) wrapDiskTool(caseLines);
    WriteBlockTest test;
    const Observed seen = run(test, name, false);
    // Writable media that takes no file is a failed test, never a blocked write.
    QCOMPARE(seen.errors, QStringList{"Failed to write test file."});
    QVERIFY(!seen.states.contains("2 Detected drive as read-only."));
}

void TestWriteBlock::helperPrograms_data()
{
    QTest::addColumn<QString>("caseLines");
    QTest::addColumn<QString>("outcome"); // the last state's message
    QTest::addColumn<int>("unmountCalls");
    QTest::addColumn<bool>("written");

    // The node is the first word of the first line.
    QTest::newRow("list adds a description")
        << "list) echo '/dev/disk2 (external, physical):'; echo '   #: TYPE NAME'; exit 0;;"
        << "Test complete." << 1 << true;
    // printf writes /dev/disk2, a NUL, then /dev/disk9. Only disk2 may be unmounted, as the exact
    // match below counts.
    QTest::newRow("list ends in a NUL") << "list) printf '/dev/disk2\\000/dev/disk9\\n'; exit 0;;"
                                        << "Test complete." << 1 << true;
    // Without a disk node the test could not remount: nothing is written.
    QTest::newRow("list prints nothing") << "list) exit 0;;" << kUnable << 0 << false;
    QTest::newRow("list cannot find the disk")
        << "list) echo 'Could not find disk: x'; exit 0;;" << kUnable << 0 << false;
    // The shell kills itself with SIGSEGV after printing a node. The output of a crashed call is
    // not used.
    QTest::newRow("list crashes") << "list) echo /dev/disk2; kill -SEGV $$;;" << kUnable << 0
                                  << false;
    // The exec fails, so the wrapper's call ends with the shell's error status.
    QTest::newRow("list is not a program")
        << "list) exec /nonexistent/diskutil;;" << kUnable << 0 << false;
    // The three unmount attempts each crash, and the test then fails.
    QTest::newRow("unmount crashes") << "unmountDisk) kill -SEGV $$;;"
                                     << "The drive failed to unmount." << 3 << true;
    // grep reads the log in the working directory, which already holds the current call. Calls 1
    // and 2 are killed, and the third goes through to the real tool.
    QTest::newRow("unmount crashes twice")
        << "unmountDisk) n=$(grep -c unmountDisk calls); [ $n -le 2 ] && kill -KILL $$;;"
        << "Test complete." << 3 << true;
    // One unmount, then a failing mount ends the run.
    QTest::newRow("mount exits non-zero") << "mountDisk) exit 1;;"
                                          << "The drive failed to remount." << 1 << true;
    // An overrunning query is no answer: the media does not count as read-only.
    QTest::newRow("info overruns") << "info) sleep 20;;"
                                   << "Test complete." << 1 << true;
    // Each of the three unmount attempts overruns.
    QTest::newRow("unmount overruns") << "unmountDisk) sleep 20;;"
                                      << "The drive failed to unmount." << 3 << true;
}

void TestWriteBlock::helperPrograms()
{
    QFETCH(QString, caseLines);
    QFETCH(QString, outcome);
    QFETCH(bool, written);
    if (!loadRig(R"(<device bsd="disk2" kind="dock" writes="pass" readOnlyMedia="true">
                         <volume name="EVIDENCE" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    wrapDiskTool(caseLines);
    WriteBlockTest test;
    // A limit of 300 ms per helper call, so three overruns cost about a second, not a minute.
    test.setProcessTimeout(300);
    QElapsedTimer clock;
    clock.start();
    const Observed seen = run(test, "EVIDENCE", false);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(seen.states.last().mid(2), outcome);
    // The exact match counts only calls on /dev/disk2.
    QTEST(int(toolCalls().filter(QRegularExpression("^unmountDisk /dev/disk2$")).size()),
          "unmountCalls");
    QCOMPARE(seen.states.contains("3 Writing test file to drive..."), written);
    const bool readOnlySeen = seen.states.contains("2 Detected drive as read-only.");
    // On this read-only media, state 2 appears on every row that writes, except the row where info
    // overruns.
    QCOMPARE(readOnlySeen, written && QTest::currentDataTag() != QLatin1String("info overruns"));
}

void TestWriteBlock::missingDiskTool()
{
    if (!loadRig(R"(<device bsd="disk2" kind="dock"><volume name="EVIDENCE" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    // A path that does not exist, so diskutil cannot be run at all.
    qputenv("LMX_DISKUTIL", m_dir->filePath("no-such-diskutil").toLocal8Bit());
    WriteBlockTest test;
    const Observed seen = run(test, "EVIDENCE", false);
    QCOMPARE(seen.errors, QStringList{kUnable});
    // Nothing is written when diskutil cannot be run.
    QVERIFY(!QFileInfo::exists(testFolder("EVIDENCE")));
}

void TestWriteBlock::overrunningHelperIsKilledWithItsChildren()
{
    if (!loadRig(R"(<device bsd="disk2" kind="dock"><volume name="EVIDENCE" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    const QString pidFile = m_dir->filePath("pid");
    // The unmount call starts a 30 s sleep in the background, records its pid and waits for it.
    // The sleep is therefore a grandchild of the test.
    wrapDiskTool(QStringLiteral("unmountDisk) sleep 30 & echo $! > '%1'; wait;;").arg(pidFile));
    WriteBlockTest test;
    // A limit of 200 ms, so the unmount overruns and the run fails.
    test.setProcessTimeout(200);
    QCOMPARE(run(test, "EVIDENCE", false).result, -1);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t grandchild = pid_t(file.readAll().trimmed().toInt());
    // kill with signal 0 only asks whether the pid still exists. Below, it must stop existing
    // within 5 s, long before the 30 s sleep would end.
    QVERIFY(grandchild > 0);
    // Killed, and reaped by whoever adopted it.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(grandchild, 0) != 0, 5000);
}

void TestWriteBlock::twoTestsOnOneObject()
{
    // Both unmounts fail, so each test leaves its file behind to compare.
    if (!loadRig(
            R"(<device bsd="disk2" kind="dock" unmountFailures="9"><volume name="ONE" slice="1"/></device>
                       <device bsd="disk3" kind="dock" unmountFailures="9"><volume name="TWO" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    wrapDiskTool(QString());
    WriteBlockTest test;
    QCOMPARE(run(test, "ONE", false).result, -1);
    QCOMPARE(run(test, "TWO", false).result, -1);
    // Three attempts per run, and the second run goes to disk3. Nothing from the first run carries
    // over.
    QCOMPARE(toolCalls().filter("unmountDisk"),
             QStringList({"unmountDisk /dev/disk2", "unmountDisk /dev/disk2",
                          "unmountDisk /dev/disk2", "unmountDisk /dev/disk3",
                          "unmountDisk /dev/disk3", "unmountDisk /dev/disk3"}));
    const QStringList one = QDir(testFolder("ONE")).entryList(QDir::Files);
    const QStringList two = QDir(testFolder("TWO")).entryList(QDir::Files);
    QCOMPARE(one.size(), 1);
    QCOMPARE(two.size(), 1);
    // Each run names its file anew, so the two names differ.
    QVERIFY(one.first() != two.first());
    QVERIFY(QRegularExpression("^TOVRATESTFILE\\d+\\.txt$").match(one.first()).hasMatch());
}

// ---- The USB write-blocker's remount button -----------------------------------

void TestWriteBlock::usbButtonPressed_data()
{
    QTest::addColumn<QString>("writes");
    QTest::addColumn<QStringList>("verdict");
    QTest::addColumn<int>("result");
    QTest::newRow("blocks") << "blocked"
                            << QStringList{"8 Test file not found.\nThe device is write-blocked."}
                            << 2;
    QTest::newRow("lets writes through")
        << "pass"
        << QStringList{"7 Test file found.\nRemoving the test file...",
                       "8 The device is read-write."}
        << 1;
}

void TestWriteBlock::usbButtonPressed()
{
    QFETCH(QString, writes);
    QFETCH(QStringList, verdict);
    // The button takes the volume away; it comes back while the test waits.
    if (!loadRig(QString(R"(<device bsd="disk4" kind="uwb" writes="%1" remountDelayMs="-1">
                                         <volume name="CLAMPED" slice="1"/></device>)")
                     .arg(writes)))
        QFAIL("rig not loaded");
    // The examiner presses the button at the third look after each prompt.
    int looks = 0;
    bool waiting = false;
    WriteBlockTest test;
    connect(&test, &WriteBlockTest::stateChange, [&](int state, const QString &) {
        // The looks are counted again from each prompt, state 1 for the first and state 4 for the
        // second.
        if (state == WriteBlockTestStart || state == WriteBlockTestUnmounting) looks = 0;
        // Set only while state 5 is the latest state.
        waiting = state == WriteBlockTestRemounting;
    });
    m_sleeps->setInstead([&](uint32_t ms) {
        // Quarter-second pauses are the looks after a prompt. The third press takes the volume
        // away.
        if (ms == 250 && ++looks == 3) QVERIFY(rig::Press("disk4"));
        // The volume is attached at the first one-second pause after state 5, and only once for
        // each wait.
        if (ms == 1000 && waiting) {
            QVERIFY(rig::Attach("disk4"));
            waiting = false;
        }
    });
    // With the USB flag the run starts at a prompt. After the first remount it begins again with
    // "Preparing".
    const Observed seen = run(test, "CLAMPED", true);
    QCOMPARE(seen.states, QStringList({"1 " + kFirstPrompt, "5 Waiting for drive to remount...",
                                       "1 Preparing for test...", "3 Writing test file to drive...",
                                       "4 " + kSecondPrompt, "5 Waiting for drive to remount...",
                                       "6 Checking the test file..."}) +
                              verdict + QStringList{"9 Test complete."});
    QTEST(seen.result, "result");
    QCOMPARE(seen.done, 1);
    // Per prompt: three looks, five checks until it is gone, one until it is back.
    QCOMPARE(sleepsOf(250), 6);
    QCOMPARE(sleepsOf(1000), 12);
    // The test folder is gone after either verdict.
    QVERIFY(!QFileInfo::exists(testFolder("CLAMPED")));
}

void TestWriteBlock::usbButtonNeverPressed()
{
    if (!loadRig(R"(<device bsd="disk4" kind="uwb"><volume name="CLAMPED" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    WriteBlockTest test;
    const Observed seen = run(test, "CLAMPED", true);
    QCOMPARE(seen.states, (QStringList{"1 " + kFirstPrompt, "0 " + kRemountFailed}));
    QCOMPARE(seen.errors, QStringList{kRemountFailed});
    // The run fails and is never done.
    QCOMPARE(seen.result, -1);
    // 120 looks a quarter second apart (about 30 s), and nothing else.
    QCOMPARE(sleepsOf(250), 120);
    // 120 in total: no pause other than the looks.
    QCOMPARE(m_sleeps->count(), 120);
    QVERIFY(!QFileInfo::exists(testFolder("CLAMPED")));
}

void TestWriteBlock::usbVolumeNeverReturns()
{
    if (!loadRig(R"(<device bsd="disk4" kind="uwb"><volume name="CLAMPED" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    m_sleeps->setInstead([&](uint32_t ms) {
        // The recorder counts before it calls this, so the volume is detached at the second look.
        if (ms == 250 && sleepsOf(250) == 2) QVERIFY(rig::Detach("disk4"));
    });
    WriteBlockTest test;
    const Observed seen = run(test, "CLAMPED", true);
    QCOMPARE(seen.states, (QStringList{"1 " + kFirstPrompt, "5 Waiting for drive to remount...",
                                       "0 " + kRemountFailed}));
    // No more looks once the volume is gone.
    QCOMPARE(sleepsOf(250), 2);
    // Gone after five one-second checks; then 15 passes of five checks and a pause (about 90 s).
    QCOMPARE(sleepsOf(1000), 5 + 15 * 6);
}

void TestWriteBlock::runsOnItsOwnThread()
{
    if (!loadRig(
            R"(<device bsd="disk2" kind="dock" writes="blocked"><volume name="EVIDENCE" slice="1"/></device>)"))
        QFAIL("rig not loaded");
    // As the Product page runs it: moved to a thread, started by name.
    QThread thread;
    WriteBlockTest test;
    // The object has no parent, so it can move to the thread.
    test.moveToThread(&thread);
    QList<int> states;
    // With this as context, the states are queued back to the main thread.
    connect(&test, &WriteBlockTest::stateChange, this, [&](int state) { states << state; });
    // Either ending, done or error, stops the thread.
    connect(&test, &WriteBlockTest::done, &thread, &QThread::quit);
    connect(&test, &WriteBlockTest::error, &thread, &QThread::quit);
    thread.start();
    // Called by name through the meta-object and queued, so startTestVolume runs on the worker
    // thread.
    QVERIFY(QMetaObject::invokeMethod(&test, "startTestVolume", Qt::QueuedConnection,
                                      Q_ARG(QString, "EVIDENCE"), Q_ARG(bool, false)));
    // quit() is queued to this thread: wait with the event loop running.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 20000);
    QCOMPARE(test.result(), WriteBlockResult::kWriteBlocked);
    // Retried, since state signals queued to this thread may still be pending after the thread has
    // finished.
    QTRY_COMPARE(states.size(), 7);
    QCOMPARE(states.last(), int(WriteBlockTestComplete));
}

QTEST_GUILESS_MAIN(TestWriteBlock)
#include "test_write_block.moc"
