#include "scan/WriteBlockTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Host.h"
#include "scan/ChildProcess.h"

namespace {

const char kRemountFailed[] = "Failed to remount drive attached to USB/Media Clampwell.";
const char kUnableToAcquire[] = "Unable to acquire drive.";

const char kFirstPrompt[] =
    "<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (1 of 2) ***</b><br>"
    "Please press the remount button on the device.</p></html>";
const char kSecondPrompt[] =
    "<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (2 of 2) ***</b><br>"
    "Please press the remount button on the device.</p></html>";

QString volumesRoot()
{
    return QString::fromStdString(host::VolumesRoot());
}
QString diskTool()
{
    return QString::fromStdString(host::DiskToolPath());
}

QString volumePathOf(const QString &name)
{
    return volumesRoot() + QLatin1Char('/') + name;
}

// A volume is a single folder directly under the volumes root: an empty name
// would put the test file into the root itself, "." or ".." or a slash
// somewhere else altogether. A mounted drive is never a link there; a link
// leads to some other disk, which the test must not write to.
bool usableVolume(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !QFileInfo(volumePathOf(name)).isSymLink();
}

} // namespace

WriteBlockTest::WriteBlockTest(QObject *parent) : QObject(parent) {}

int WriteBlockTest::testVolume(const QString &volumeName, bool isUsbClampwell, int diskNumber)
{
    m_result = WriteBlockResult::kFailed;
    m_diskNumber = diskNumber;

    if (isUsbClampwell) {
        // Ask for nothing the test could not use.
        if (!usableVolume(volumeName)) return fail(QLatin1String(kUnableToAcquire));
        setState(WriteBlockTestStart, QLatin1String(kFirstPrompt));
        if (!waitForRemount(volumePathOf(volumeName))) return fail(QLatin1String(kRemountFailed));
        host::SleepMs(100);
    }

    setState(WriteBlockTestStart, QStringLiteral("Preparing for test..."));
    // Everything the test needs is known before anything is written: a test
    // that could not remount the disk would leave its file on the drive.
    if (!setVolume(volumeName) || (!isUsbClampwell && m_paths.diskNode.isEmpty()))
        return fail(QLatin1String(kUnableToAcquire));

    const bool readOnly = isReadOnly();
    if (readOnly) setState(WriteBlockTestReadOnly, QStringLiteral("Detected drive as read-only."));

    setState(WriteBlockTestWriting, QStringLiteral("Writing test file to drive..."));
    const QString written = writeTestFile();
    host::SleepMs(500);
    if (written.isEmpty() || !QFileInfo::exists(written)) {
        if (!readOnly) return fail(QStringLiteral("Failed to write test file."));
        setState(WriteBlockTestWriting,
                 QStringLiteral("Failed to write test file to read-only device."));
    }
    host::SleepMs(200);

    if (isUsbClampwell) {
        setState(WriteBlockTestUnmounting, QLatin1String(kSecondPrompt));
        if (!waitForRemount(m_paths.volumePath)) return fail(QLatin1String(kRemountFailed));
    } else {
        host::SleepMs(200);
        setState(WriteBlockTestUnmounting, QStringLiteral("Unmounting the drive..."));
        if (!setMounted(false)) return fail(QStringLiteral("The drive failed to unmount."));
        host::SleepMs(100);
        setState(WriteBlockTestRemounting, QStringLiteral("Remounting the drive..."));
        if (!setMounted(true)) return fail(QStringLiteral("The drive failed to remount."));
        host::SleepMs(100);
    }

    if (!waitForVolume(m_paths.volumePath))
        return fail(QStringLiteral("The drive failed to remount after 5 seconds."));

    setState(WriteBlockTestChecking, QStringLiteral("Checking the test file..."));
    const bool found = QFileInfo::exists(m_paths.testFile);
    if (found) {
        setState(WriteBlockTestFileFound,
                 QStringLiteral("Test file found.\nRemoving the test file..."));
        QFile::remove(m_paths.testFile);
        setState(WriteBlockTestVerdict, QStringLiteral("The device is read-write."));
        removeTestFolder();
    } else {
        setState(WriteBlockTestVerdict,
                 QStringLiteral("Test file not found.\nThe device is write-blocked."));
    }

    setState(WriteBlockTestComplete, QStringLiteral("Test complete."));
    host::SleepMs(500);
    emit done();

    m_result = found ? WriteBlockResult::kReadWrite : WriteBlockResult::kWriteBlocked;
    return m_result;
}

void WriteBlockTest::startTest()
{
    testVolume(m_volumeName, false);
}

void WriteBlockTest::startTestVolume(QString volumeName, bool isUsbClampwell)
{
    testVolume(volumeName, isUsbClampwell);
}

void WriteBlockTest::startTestVolume(QString volumeName, bool isUsbClampwell, int diskNumber)
{
    testVolume(volumeName, isUsbClampwell, diskNumber);
}

void WriteBlockTest::startTestVolume(QString volumeName)
{
    testVolume(volumeName, false);
}

void WriteBlockTest::startTest(QString deviceName)
{
    testVolume(deviceName, false);
}

void WriteBlockTest::setState(int state, const QString &message)
{
    m_state = state;
    m_message = message;
    emit stateChange(state, message);
    if (state == WriteBlockTestFailed) emit error(message);
}

int WriteBlockTest::fail(const QString &message)
{
    setState(WriteBlockTestFailed, message);
    m_result = WriteBlockResult::kFailed;
    return m_result;
}

bool WriteBlockTest::setVolume(const QString &volumeName)
{
    m_volumeName = volumeName;
    m_paths.volumePath = volumePathOf(volumeName);
    m_paths.testFolder = m_paths.volumePath + QDir::separator() + QStringLiteral("TOVRATESTFILES");
    m_paths.testFile =
        m_paths.testFolder + QDir::separator() +
        QStringLiteral("TOVRATESTFILE%1.txt").arg(QDateTime::currentMSecsSinceEpoch());
    m_paths.diskNode.clear();
    if (!usableVolume(volumeName) || !QFileInfo(m_paths.volumePath).isDir()) return false;

    ChildProcess list(diskTool(), {QStringLiteral("list"), m_paths.volumePath});
    list.run(m_processTimeoutMs);
    if (!list.ran()) return false;
    const QString text = list.outputText();
    if (text.startsWith(QLatin1String("/dev/disk"))) {
        // The node is the first word of the first line; some systems follow
        // it with " (external, physical):".
        int end = 0;
        while (end < text.size() && !text.at(end).isSpace() && text.at(end) != QLatin1Char(':'))
            ++end;
        m_paths.diskNode = text.left(end);
    }
    // The volume of that name is on another drive than the device's.
    if (m_diskNumber >= 0 && !m_paths.diskNode.isEmpty() &&
        m_paths.diskNode != QStringLiteral("/dev/disk%1").arg(m_diskNumber))
        return false;
    return !text.startsWith(QLatin1String("Could not find disk"));
}

bool WriteBlockTest::isReadOnly()
{
    const QString command = ChildProcess::shellQuoted(diskTool()) + QStringLiteral(" info ") +
                            ChildProcess::shellQuoted(m_paths.volumePath) +
                            QStringLiteral(" | grep \"Read-Only Media\"");
    ChildProcess query(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    query.run(m_processTimeoutMs);
    if (!query.ran()) return false;
    // grep also passes the lines that carry the volume's name (its name and
    // mount point), which the drive chose, and a name with a line break in
    // it adds lines of its own; the field's own line comes after them.
    bool readOnly = false;
    const QString label = QStringLiteral("Read-Only Media:");
    for (const QString &line : query.outputText().split(QLatin1Char('\n'))) {
        const QString field = line.trimmed();
        if (field.startsWith(label))
            readOnly = field.mid(label.size()).contains(QLatin1String("Yes"));
    }
    return readOnly;
}

QString WriteBlockTest::writeTestFile()
{
    if (!QDir().mkpath(m_paths.testFolder)) return QString();
    // A folder of that name already on the drive may be a link off the
    // drive: a file written there would survive any remount and make a
    // write-blocker look read/write. Such a folder takes no file.
    const QString volume = QFileInfo(m_paths.volumePath).canonicalFilePath();
    const QString folder = QFileInfo(m_paths.testFolder).canonicalFilePath();
    if (volume.isEmpty() || !folder.startsWith(volume + QLatin1Char('/'))) return QString();
    QFile file(m_paths.testFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) file.close();
    return m_paths.testFile;
}

bool WriteBlockTest::setMounted(bool mount)
{
    const QString verb = mount ? QStringLiteral("mountDisk") : QStringLiteral("unmountDisk");
    for (int attempt = 0; attempt < 3; ++attempt) {
        ChildProcess tool(diskTool(), {verb, m_paths.diskNode});
        tool.run(m_processTimeoutMs);
        if (tool.succeeded()) return true;
    }
    return false;
}

bool WriteBlockTest::waitForVolume(const QString &path)
{
    for (int check = 0; check < 5; ++check) {
        if (QFileInfo(path).isDir()) return true;
        host::SleepMs(1000);
    }
    return false;
}

bool WriteBlockTest::waitForRemount(const QString &path)
{
    bool gone = false;
    for (int pass = 0; pass < 120 && !gone; ++pass) {
        gone = !waitForVolume(path);
        if (!gone) host::SleepMs(250);
    }
    if (!gone) return false;

    setState(WriteBlockTestRemounting, QStringLiteral("Waiting for drive to remount..."));
    for (int pass = 0; pass < 15; ++pass) {
        if (waitForVolume(path)) return true;
        host::SleepMs(1000);
    }
    return false;
}

void WriteBlockTest::removeTestFolder()
{
    // Only what the test wrote goes: files already in a folder of this name
    // on the drive under test stay, and with them the folder.
    QFile::remove(m_paths.testFile);
    QDir().rmdir(m_paths.testFolder);
}
