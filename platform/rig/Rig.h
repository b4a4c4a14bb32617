// The test-control side of the simulated device rig. Loading replaces the
// current rig; a malformed rig file gives one message on standard error and
// an empty rig. Without an explicit load, the first use of the seam loads the
// rig that LMX_RIG names (state folder LMX_RIG_STATE, or one derived from the
// rig file's path under the temporary folder).
#pragma once

#include <string>

namespace rig {

// An empty stateDir means LMX_RIG_STATE, or else a folder derived from the
// rig file's absolute path (LoadFile) or from the text (LoadText).
bool LoadFile(const std::string &path, const std::string &stateDir = {});
bool LoadText(const std::string &xml, const std::string &stateDir);
// An empty registry: a host without the maker's driver.
void Unload();
std::string StateDir();

// A USB write-blocker's remount button: its volumes go away and come back
// after the device's buttonRemountDelayMs (never for -1), with `writes`
// applied.
bool Press(const std::string &bsd);
// The drive's volumes go away, or come back (with `writes` applied), at once.
bool Detach(const std::string &bsd);
bool Attach(const std::string &bsd);

// Makes the device's next `times` calls of that name fail (-1: all).
// Names: open, begin, end, close, dockRecord, identify, smart,
// deviceRecord, driveRecord, hash. A failed close still ends the connection.
bool FailNext(const std::string &bsd, const std::string &call, int times = 1);
// How often the device was called since the rig was loaded; the names above.
int CallCount(const std::string &bsd, const std::string &call);
// User-client connections still open, and registry handles not released.
int OpenConnections();
int OutstandingEntries();

} // namespace rig
