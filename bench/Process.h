// Runs another program for a benchmark and waits for it.
#ifndef BENCH_PROCESS_H
#define BENCH_PROCESS_H

#include <string>
#include <vector>

namespace bench {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not run or ended by a signal
    long peakKiB = 0;   // its peak resident memory
    std::string output; // its standard output, when captured
};

struct ProcessOptions {
    std::string input = "/dev/null";      // file read as standard input
    bool captureOutput = false;           // else standard output goes to /dev/null
    std::vector<std::string> environment; // NAME=value, added to ours
};

ProcessResult Run(const std::vector<std::string> &command, const ProcessOptions &options = {});

// The full path of a program on PATH, or empty.
std::string FindProgram(const std::string &name);

} // namespace bench

#endif
