// The diskutil stand-in over the current rig:
//   list [PATH]          "/dev/<bsd>" first for a mounted volume's folder
//   info PATH            "Name: value" lines, "Read-Only Media" among them
//   unmountDisk DISK     every volume of the disk goes away
//   mountDisk DISK       every volume of the disk comes back
// Exit code 0 on success, 1 otherwise.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rig {

class DiskUtilTool {
public:
    // `arguments` without the program name.
    static int Run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

private:
    static int List(const std::vector<std::string> &arguments, std::ostream &out);
    static int Info(const std::string &path, std::ostream &out);
    static int Remount(bool mount, const std::string &disk, std::ostream &out, std::ostream &err);
};

} // namespace rig
