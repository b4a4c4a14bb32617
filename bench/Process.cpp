/*
 * Wraps fork and exec for the benchmarks. Run waits for the child and can capture its output
 * through a pipe. Start puts the child in a process group of its own, so that Stop can kill the
 * whole group and then reap the child. Running checks for an exit without reaping, and PeakKiB
 * reads the child's /proc status. FindProgram exists because execv does not search PATH.
 */
#include "Process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// In the child: standard input and output as asked (output to outputFd when
// it is one), the environment added, then the program. Never returns.
[[noreturn]] void ExecChild(const std::vector<std::string> &command, const ProcessOptions &options,
                            int outputFd)
{
    // If the input file cannot be opened, the child keeps the standard input it inherited.
    const int in = open(options.input.c_str(), O_RDONLY);
    if (in >= 0) dup2(in, 0);
    const int out = outputFd >= 0 ? outputFd : open("/dev/null", O_WRONLY);
    if (out >= 0) dup2(out, 1);
    for (const std::string &setting : options.environment)
        putenv(const_cast<char *>(setting.c_str()));
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    // execv does no PATH search, so command[0] must be a path, as FindProgram gives.
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    // _exit skips the copied stdio buffers and atexit handlers; 127 marks a program that could not
    // start.
    _exit(127);
}

} // namespace

ProcessResult Run(const std::vector<std::string> &command, const ProcessOptions &options)
{
    ProcessResult result;
    int pipeFds[2] = {-1, -1};
    // If the pipe cannot be made, nothing starts and exitCode stays -1.
    if (options.captureOutput && pipe(pipeFds) != 0) return result;
    // Flushing before fork keeps buffered output from being written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        if (options.captureOutput) close(pipeFds[0]);
        // Without capture, pipeFds[1] is -1, so the child writes to /dev/null.
        ExecChild(command, options, pipeFds[1]);
    }
    if (options.captureOutput) {
        // The parent closes its write end so that read sees end-of-file once every writer has
        // closed.
        close(pipeFds[1]);
        char buffer[4096];
        ssize_t n;
        // Output is read to its end before waitpid; waiting first could block forever on a child
        // that fills the pipe.
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.output.append(buffer, size_t(n));
        close(pipeFds[0]);
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

pid_t Start(const std::vector<std::string> &command, const ProcessOptions &options)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        ExecChild(command, options, -1);
    }
    if (child > 0) setpgid(child, child); // also here: no race with Stop
    return child;
}

bool Running(pid_t pid)
{
    // A child that has ended stays a zombie until Stop collects it.
    siginfo_t info{};
    // WNOWAIT leaves the exited child for Stop to collect. si_pid stays 0 while it has not exited,
    // and an error also gives false.
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

long PeakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

void Stop(pid_t pid)
{
    if (pid <= 0) return;
    // A negative pid sends the signal to the whole process group.
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string FindProgram(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

} // namespace bench
