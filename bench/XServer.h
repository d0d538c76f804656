#pragma once

// A private X server for the benchmarks: Xvfb on a free display (-displayfd)
// with a cookie of its own and -noreset, so the root picture survives the
// last client leaving. Optionally trayer as a notification area. Each is
// stopped by its pid, the server last.

#include "bench/Process.h"

#include <filesystem>
#include <string>

typedef struct _XDisplay Display;

namespace murvo::bench {

class XServer {
public:
    // Starts Xvfb with one screen of width x height at 24 bits and 96 dpi;
    // throws std::runtime_error when it does not come up.
    XServer(const std::filesystem::path& folder, int width, int height, bool tray = false);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }
    pid_t pid() const { return server_.pid(); }
    // Our own connection to the server.
    Display* x() const { return x_; }
    // PATH, HOME and XDG folders under folder, DISPLAY, XAUTHORITY, LANG, and
    // Qt on its xcb platform.
    Environment clientEnvironment() const;
    const std::filesystem::path& log() const { return log_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path log_;
    std::filesystem::path authFile_;
    std::string cookie_;
    std::string display_;
    int width_;
    int height_;
    Display* x_ = nullptr;
    Child server_;
    Child tray_;
};

}  // namespace murvo::bench
