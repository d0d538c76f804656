#include "bench/UserProgram.h"

#include "support/xsession/XProperties.h"

#include <stdexcept>
#include <thread>

#include <time.h>

// X11 after Qt: its macros (Bool, Status) break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace murvo::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double processCpu(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
        return double(t.tv_sec) + t.tv_nsec * 1e-9;
    const auto sample = sampleProcess(pid);
    return sample ? sample->cpuSeconds : 0;
}

UserProgram::UserProgram(const Suite& suite, const XSession& server, const fs::path& root, const fs::path& pictures,
                         const Settings& moreSettings)
    : server_(server), folder_(makeProgramFolder(root, pictures, 0, moreSettings)) {
    // The program's folder is where its executable is: Wallpapers/ beside it.
    fs::copy_file(suite.programDir / "murvo", root / "murvo");
    Environment env = folder_.environment(server.clientEnvironment());
    setVariable(env, "MURVO_WALLPAPER_BACKEND", "x11");
    child_ = ChildProcess({.argv = {(root / "murvo").string()}, .env = env, .log = root / "murvo.log"});
    findWindow();
}

UserProgram::~UserProgram() { child_.stop(); }

void UserProgram::click(QPoint inWindow) {
    Display* x = server_.x();
    const QPoint p = at_ + inWindow;
    XTestFakeMotionEvent(x, -1, p.x(), p.y(), 0);
    XTestFakeButtonEvent(x, 1, True, 0);
    XTestFakeButtonEvent(x, 1, False, 0);
    XFlush(x);
}

void UserProgram::movePointer(QPoint onScreen) {
    XTestFakeMotionEvent(server_.x(), -1, onScreen.x(), onScreen.y(), 0);
    XFlush(server_.x());
}

void UserProgram::glidePointer(QPoint from, QPoint to) {
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        movePointer(from + (to - from) * i / kSteps);
        if (i < kSteps) std::this_thread::sleep_for(10ms);
    }
}

// The program's mapped top-level window (no window manager: a child of the
// root, where it asked to be).
void UserProgram::findWindow() {
    Display* x = server_.x();
    const Clock::time_point end = Clock::now() + 30s;
    while (Clock::now() < end) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a;
                if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable || a.width < 200) continue;
                if (testing::windowPid(x, children[i]) != child_.pid()) continue;
                at_ = QPoint(a.x, a.y);
                XFree(children);
                // The library is listed once the window is up; let it settle.
                std::this_thread::sleep_for(1s);
                return;
            }
            if (children) XFree(children);
        }
        if (!child_.running()) break;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("murvo showed no window; see " + (folder_.root / "murvo.log").string());
}

}  // namespace murvo::bench
