// rigctl: the rig's controls from a shell.
//   rigctl [--rig FILE] [--state DIR] [list]   devices and their volumes
//   rigctl ... press DISK                      a write-blocker's remount button
//   rigctl ... detach DISK | attach DISK       volumes away or back at once
//   rigctl ... state                           the state folder
// Without --rig the rig is the one LMX_RIG names.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rig {

class RigCtlTool {
public:
    static int Run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

private:
    static int List(std::ostream &out);
};

} // namespace rig
