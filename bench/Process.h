// Runs another program for a benchmark: to its end (Run), or started and
// watched while it runs (Start, PeakKiB, Stop).
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace bench {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not run or ended by a signal
    std::string output; // its standard output, when captured
};

struct ProcessOptions {
    std::string input = "/dev/null";      // file read as standard input
    bool captureOutput = false;           // else standard output goes to /dev/null
    std::vector<std::string> environment; // NAME=value, added to ours
};

ProcessResult Run(const std::vector<std::string> &command, const ProcessOptions &options = {});

// Starts a program in a process group of its own and returns at once; its
// output is not captured. -1 when it cannot start.
pid_t Start(const std::vector<std::string> &command, const ProcessOptions &options = {});
// Whether a started program is still running; false once it has ended
// (Stop then only collects it).
bool Running(pid_t pid);
// Its peak resident memory so far (VmHWM), 0 when it cannot be read.
long PeakKiB(pid_t pid);
// Ends a started program and everything it started in its group, and waits
// for it.
void Stop(pid_t pid);

// The full path of a program on PATH, or empty.
std::string FindProgram(const std::string &name);

} // namespace bench
