// The disk tool's stand-in: works on the volumes of the rig that LMX_RIG and
// LMX_RIG_STATE name.
#include "DiskUtilTool.h"
#include "RigState.h"

#include <iostream>

int main(int argc, char **argv)
{
    // A remount that is due later must happen after this process is gone.
    rig::RigState::SetWakeByProcess(true);
    return rig::DiskUtilTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                  std::cerr);
}
