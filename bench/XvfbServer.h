// An X server of the benchmark's own (Xvfb), on the first free display,
// which it names once it listens; it goes with this object.
#pragma once

#include <string>

#include <sys/types.h>

namespace bench {

class XvfbServer {
public:
    // A screen of width x height pixels, 24 bits deep.
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // ":<number>", empty when it did not start.
    const std::string &Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace bench
