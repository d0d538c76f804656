/*
 * Starts a private Xvfb, learns its display number through a pipe, connects to it and, on request,
 * waits until trayer owns the notification area. The constructor's order matters: the folders and
 * cookie file come before the server, the server's number before the connection, and the
 * connection before the wait for trayer. clientEnvironment() serves Xvfb itself, while display_ is
 * still empty, and later clients, which also get DISPLAY. The destructor takes everything down in
 * reverse order.
 */
#include "bench/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <unistd.h>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

const char cookieName[] = "MIT-MAGIC-COOKIE-1";

// The peers and the driver share the server with us; a request on a window
// that went away is no reason to end the benchmark.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// One Xauthority entry of family "wild": it matches any display.
std::string authorityEntry(const std::string& cookie) {
    // A field is a two-byte length, high byte first, followed by the bytes: the 18-character
    // cookie name starts with 00 12, the 16-byte cookie with 00 10.
    auto field = [](const std::string& s) {
        std::string out{char(s.size() >> 8), char(s.size() & 0xff)};
        return out + s;
    };
    // The address and display number fields stay empty, because the number is not known until the
    // server has started with this very file.
    return std::string("\xff\xff") + field("") + field("") + field(cookieName) + field(cookie);
}

// Waits in slices of 100 ms so that a dead server or the deadline is noticed soon. Returns an
// empty string on timeout, error or end of file; a line without its newline counts as nothing,
// since digits could still be missing.
std::string readDisplayNumber(int fd, Child& server) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline && server.running()) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 100);
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        char chunk[64];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        line.append(chunk, size_t(got));
    }
    const auto end = line.find('\n');
    return end == std::string::npos ? std::string() : line.substr(0, end);
}

}  // namespace

XServer::XServer(const fs::path& folder, int width, int height, bool tray)
    : folder_(folder), log_(folder / "x.log"), authFile_(folder / "Xauthority"), width_(width), height_(height) {
    fs::create_directories(folder_ / "home" / ".config");
    fs::create_directories(folder_ / "runtime");
    fs::permissions(folder_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    cookie_.resize(16);
    // A short result counts as failure too, so that no zero bytes from resize() remain in the
    // cookie.
    if (::getrandom(cookie_.data(), cookie_.size(), 0) != ssize_t(cookie_.size()))
        throw std::runtime_error("no random bytes for the X cookie");
    {
        // The inner scope closes the stream, which writes the file out before Xvfb is told to read
        // it.
        std::ofstream auth(authFile_, std::ios::binary);
        auth << authorityEntry(cookie_);
    }
    fs::permissions(authFile_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    // The handler is process-wide and replaces Xlib's default, which prints the error and exits.
    XSetErrorHandler(ignoreXError);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    try {
        // Xvfb is told to write its number to descriptor 3, so the write end passed as the last
        // argument has to arrive there.
        server_ = Child({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-dpi", "96", "-noreset", "-nolisten",
                         "tcp", "-auth", authFile_.string()},
                        clientEnvironment(), log_, false, pipe[1]);
    } catch (...) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        throw;
    }
    ::close(pipe[1]);
    // Our own write end is closed by now; left open, it would keep read() from reporting end of
    // file once the server has gone.
    const std::string number = readDisplayNumber(pipe[0], server_);
    ::close(pipe[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not report a display; see " + log_.string());
    display_ = ":" + number;

    // Gives Xlib the cookie directly, so our connection does not depend on XAUTHORITY in our own
    // environment. The length leaves out the terminating zero.
    XSetAuthorization(const_cast<char*>(cookieName), sizeof cookieName - 1, cookie_.data(), int(cookie_.size()));
    x_ = XOpenDisplay(display_.c_str());
    // Back to the normal lookup for later connections of this process.
    XSetAuthorization(nullptr, 0, nullptr, 0);
    if (!x_) throw std::runtime_error("cannot connect to Xvfb on " + display_);
    // Qt takes its logical dpi from Xft.dpi.
    const std::string resources = "Xft.dpi:\t96\n";
    XChangeProperty(x_, DefaultRootWindow(x_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
    // Waits until the server has handled the property, so that clients started from here on find
    // it.
    XSync(x_, False);

    if (tray) {
        tray_ = Child({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                       "--heighttype", "pixel", "--height", "24", "--transparent", "false"},
                      clientEnvironment(), log_);
        // The selection name carries the screen number, as in _NET_SYSTEM_TRAY_S0 for screen 0.
        const Atom selection = XInternAtom(x_, ("_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x_))).c_str(), False);
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (XGetSelectionOwner(x_, selection) == None) {
            if (!tray_.running() || std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("trayer did not take the notification area; see " + log_.string());
            std::this_thread::sleep_for(20ms);
        }
    }
}

XServer::~XServer() {
    // stop() is also called when no trayer was started. The connection is closed while the server
    // still runs, because a broken connection can end in Xlib's I/O error handler, which exits the
    // process.
    tray_.stop();
    if (x_) XCloseDisplay(x_);
    server_.stop();
}

Environment XServer::clientEnvironment() const {
    Environment env;
    const char* path = std::getenv("PATH");
    setVariable(env, "PATH", path ? path : "/usr/local/bin:/usr/bin:/bin");
    setVariable(env, "HOME", (folder_ / "home").string());
    setVariable(env, "XDG_CONFIG_HOME", (folder_ / "home" / ".config").string());
    setVariable(env, "XDG_CACHE_HOME", (folder_ / "home" / ".cache").string());
    setVariable(env, "XDG_DATA_HOME", (folder_ / "home" / ".local" / "share").string());
    setVariable(env, "XDG_RUNTIME_DIR", (folder_ / "runtime").string());
    setVariable(env, "XAUTHORITY", authFile_.string());
    setVariable(env, "LANG", "C.UTF-8");
    setVariable(env, "QT_QPA_PLATFORM", "xcb");
    setVariable(env, "NO_AT_BRIDGE", "1");
    // Left out while Xvfb itself is being started, as the number is not known then.
    if (!display_.empty()) setVariable(env, "DISPLAY", display_);
    return env;
}

}  // namespace murvo::bench
