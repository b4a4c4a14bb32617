// The rig's controls from a shell: the write-blocker's remount button and a
// listing of devices and volumes.
#include "RigCtlTool.h"
#include "RigState.h"

#include <iostream>

int main(int argc, char **argv)
{
    // A remount that is due later must happen after this process is gone.
    rig::RigState::SetWakeByProcess(true);
    return rig::RigCtlTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr);
}
