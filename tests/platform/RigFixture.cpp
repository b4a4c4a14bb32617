/*
 * Builds the fixtures the platform tests share: byte patterns from hex digits, rig descriptions
 * loaded or written to disk, and a device's user client found and called by BSD name. It also
 * captures standard error and runs tools as child processes. Driver finds the driver entry, Open
 * turns it into a connection, and Struct and UwbRecord then call methods on that connection.
 * RunTool gives the child only the rig variables passed to it.
 */
#include "RigFixture.h"

#include "Rig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace fixture {

QByteArray Hex(const char *digits)
{
    // Blanks are dropped before decoding, so "0a 1b" and "0a1b" both give the two bytes 0x0a 0x1b.
    return QByteArray::fromHex(QByteArray(digits).replace(' ', ""));
}

QByteArray Layout(int size, std::initializer_list<std::pair<int, const char *>> parts)
{
    QByteArray bytes(size, '\0');
    for (const auto &part : parts) {
        const QByteArray piece = Hex(part.second);
        // Each part overwrites piece.size() bytes at its offset, and later parts win where parts
        // overlap. For example, Layout(6, {{2, "ab cd"}}) gives 00 00 ab cd 00 00.
        bytes.replace(part.first, piece.size(), piece);
    }
    return bytes;
}

bool Load(const QString &xml, const QString &state)
{
    return rig::LoadText(xml.toStdString(), state.toStdString());
}

QString WriteRig(const QString &folder, const QString &xml)
{
    // The file name is fixed, so a second call on the same folder replaces the earlier rig.
    const QString path = folder + "/rig.xml";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(xml.toUtf8());
    return path;
}

host::Entry Driver(const std::string &bsd)
{
    std::vector<host::Entry> entries;
    host::Result result = -1;
    host::Entry found = 0;
    // Any failure to match, or a result other than kSuccess, gives 0 with nothing to release.
    if (!host::MatchBlockStorageServices(&entries, &result) || result != host::kSuccess)
        return 0;
    for (host::Entry entry : entries) {
        std::string name;
        host::Entry parent = 0;
        // Only the first entry with that BSD name is used. Every matched entry is released below,
        // including that one, because the parent is held as a separate handle.
        if (!found && host::SearchText(entry, "BSD Name", host::Search::SelfAndChildren, &name) &&
            name == bsd && host::GetParentEntry(entry, &parent) == host::kSuccess)
            found = parent;
        host::ReleaseEntry(entry);
    }
    return found;
}

host::Connection Open(const std::string &bsd)
{
    host::Entry driver = Driver(bsd);
    host::Connection connection = 0;
    // A missing driver or a failed open both give connection 0. The driver handle is released
    // either way once it has been used.
    if (!driver || host::OpenUserClient(driver, 0, &connection) != host::kSuccess)
        connection = 0;
    if (driver)
        host::ReleaseEntry(driver);
    return connection;
}

QByteArray Struct(host::Connection connection, uint32_t selector)
{
    QByteArray buffer(512, '\0');
    // size goes in as the buffer's capacity (512) and comes back as the byte count written, which
    // the buffer is cut to. A failure returns a null array, which callers test with isNull().
    size_t size = static_cast<size_t>(buffer.size());
    if (host::CallStructMethod(connection, selector, buffer.data(), &size) != host::kSuccess)
        return QByteArray();
    return buffer.left(static_cast<int>(size));
}

QByteArray UwbRecord(host::Connection connection, uint32_t selector, host::Result *result)
{
    QByteArray buffer(512, '\0');
    // The two scalar inputs are the buffer's address and its length, 512. One scalar output is
    // requested.
    const uint64_t input[2] = {reinterpret_cast<uintptr_t>(buffer.data()), 512};
    uint64_t output = 0;
    uint32_t outputCount = 1;
    host::Result r = host::CallScalarMethod(connection, selector, input, 2, &output, &outputCount);
    if (result)
        *result = r;
    // On success the whole 512-byte buffer is returned, whatever the output scalar holds.
    return r == host::kSuccess ? buffer : QByteArray();
}

QString CaptureStderr(const std::function<void()> &action)
{
    QTemporaryFile capture;
    capture.open();
    // Flushing before the switch keeps earlier buffered output out of the capture. dup keeps the
    // real descriptor 2 so it can be restored after the action. Only output that reaches
    // descriptor 2 is captured.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    action();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // Rewinds past what was written so readAll returns all of it.
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}

ToolRun RunTool(const QString &tool, const QStringList &arguments, const QString &rigFile,
                const QString &state, QProcessEnvironment environment)
{
    // Inherited rig variables are removed first, so an empty rigFile or state leaves the variable
    // unset in the child.
    environment.remove("LMX_RIG");
    environment.remove("LMX_RIG_STATE");
    if (!rigFile.isEmpty())
        environment.insert("LMX_RIG", rigFile);
    if (!state.isEmpty())
        environment.insert("LMX_RIG_STATE", state);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("LMX_TOOLS_DIR") + "/" + tool, arguments);
    ToolRun run;
    // After 30 seconds without finishing, the default ToolRun is returned: exit code -1 and no
    // output. A crashed tool also gets exit code -1.
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace fixture
