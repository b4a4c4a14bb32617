// The parts of the seam that do not depend on the backend: helper programs,
// paths and the one replaceable sleeper.
#include "Host.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace host {

namespace {

std::mutex sleeperMutex;
std::function<void(uint32_t)> sleeper;

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string DiskToolPath()
{
    // Tests point this at a missing or misbehaving program.
    std::string overridden = Environment("LMX_DISKUTIL");
    if (!overridden.empty())
        return overridden;
    return std::string(LMX_TOOLS_BUILD_DIR) + "/diskutil";
}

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
