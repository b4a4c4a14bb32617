// Helpers shared by the platform tests: rigs written to a private folder,
// the devices' user client, standard error captured, the stand-in tools run.
#ifndef TESTS_PLATFORM_RIGFIXTURE_H
#define TESTS_PLATFORM_RIGFIXTURE_H

#include "Host.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace fixture {

// Hexadecimal digits, blanks ignored.
QByteArray Hex(const char *digits);
// `size` zero bytes with `parts` (offset, hex digits) written over them.
QByteArray Layout(int size, std::initializer_list<std::pair<int, const char *>> parts);

// Loads `xml` on the state folder `state` (a fresh folder per test).
bool Load(const QString &xml, const QString &state);
// Writes `xml` to <folder>/rig.xml and returns its path.
QString WriteRig(const QString &folder, const QString &xml);

// The driver object above the block-storage entry with that BSD name (0
// when none); every handle but the result is released.
host::Entry Driver(const std::string &bsd);
host::Connection Open(const std::string &bsd);
// Dock structure selector: the bytes returned, or a null array on failure.
QByteArray Struct(host::Connection connection, uint32_t selector);
// Write-blocker selector 5, 6 or 7 into a zeroed 512-byte buffer.
QByteArray UwbRecord(host::Connection connection, uint32_t selector, host::Result *result = nullptr);

// What `action` wrote to standard error.
QString CaptureStderr(const std::function<void()> &action);

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs a stand-in tool from LMX_TOOLS_DIR with the rig variables given.
ToolRun RunTool(const QString &tool, const QStringList &arguments, const QString &rigFile,
                const QString &state, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

} // namespace fixture

#endif
