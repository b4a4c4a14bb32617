// The parts of the seam that do not depend on the backend: the file-manager
// reveal command and the one replaceable sleeper.
#include "Host.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace host {

namespace {

std::mutex sleeperMutex;
std::function<void(uint32_t)> sleeper;

} // namespace

Command RevealFileCommand(const std::string &path)
{
    // The desktop's file manager opens the folder that holds the file; there
    // is no portable way to select the file itself.
    std::string folder = ".";
    std::string::size_type slash = path.find_last_of('/');
    if (slash == 0)
        folder = "/";
    else if (slash != std::string::npos)
        folder = path.substr(0, slash);
    return Command{"xdg-open", {folder}};
}

void SleepMs(uint32_t milliseconds)
{
    std::function<void(uint32_t)> current;
    {
        std::lock_guard<std::mutex> lock(sleeperMutex);
        current = sleeper;
    }
    if (current)
        current(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSleeper(std::function<void(uint32_t)> replacement)
{
    std::lock_guard<std::mutex> lock(sleeperMutex);
    sleeper = std::move(replacement);
}

} // namespace host
