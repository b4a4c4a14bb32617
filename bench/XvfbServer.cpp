#include "XvfbServer.h"

#include "Process.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

XvfbServer::XvfbServer(int width, int height)
{
    const std::string program = FindProgram("Xvfb");
    int fds[2];
    if (program.empty() || pipe(fds) != 0) {
        std::fprintf(stderr, "cannot start Xvfb (Debian package xvfb)\n");
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // It ends with the benchmark, also when the benchmark is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Its messages (font paths, keymap) are not the benchmark's.
        freopen("/dev/null", "w", stderr);
        const std::string fd = std::to_string(fds[1]);
        execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
              screen.c_str(), "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // It writes the display's number once it accepts clients.
    pollfd ready{fds[0], POLLIN, 0};
    char number[32] = {};
    if (m_pid > 0 && poll(&ready, 1, 20000) == 1) {
        const ssize_t n = read(fds[0], number, sizeof number - 1);
        if (n > 1) m_display = ":" + std::string(number, size_t(n - 1));
    }
    close(fds[0]);
    if (m_display.empty()) std::fprintf(stderr, "Xvfb did not name its display\n");
}

XvfbServer::~XvfbServer()
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

} // namespace bench
