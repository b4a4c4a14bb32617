#include "Process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

ProcessResult Run(const std::vector<std::string> &command, const ProcessOptions &options)
{
    ProcessResult result;
    int pipeFds[2] = {-1, -1};
    if (options.captureOutput && pipe(pipeFds) != 0) return result;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        const int in = open(options.input.c_str(), O_RDONLY);
        if (in >= 0) dup2(in, 0);
        if (options.captureOutput) {
            dup2(pipeFds[1], 1);
            close(pipeFds[0]);
            close(pipeFds[1]);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 1);
        }
        for (const std::string &setting : options.environment)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> argv;
        for (const std::string &word : command)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    if (options.captureOutput) {
        close(pipeFds[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.output.append(buffer, size_t(n));
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
        result.peakKiB = usage.ru_maxrss;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    return result;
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
