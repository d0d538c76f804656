// Start-up, from exec to the window mapped, and the resident size once
// started, against a minimal Qt program with a window of the same size.

#include "bench/Stats.h"
#include "bench/Suite.h"

#include "support/xsession/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include <poll.h>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

// Starts argv and waits for a top-level window of it to be mapped. Without a
// window manager the server maps it at once and tells the root's listeners.
// Returns the seconds from the spawn to that moment; the process keeps running.
double startUntilMapped(const XSession& server, const std::vector<std::string>& argv, const Environment& env,
                        const fs::path& log, ChildProcess& child) {
    Display* x = server.x();
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, True);  // events of earlier runs are of no interest
    child = ChildProcess({argv, env, log});
    const auto deadline = child.started() + 30s;
    for (;;) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && testing::windowPid(x, event.xmap.window) == child.pid())
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - child.started()).count();
        }
        if (!child.running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(argv[0] + " mapped no window; see " + log.string());
        pollfd p{ConnectionNumber(x), POLLIN, 0};
        ::poll(&p, 1, 50);
    }
}

// The resident size once the process has stopped working after its start:
// its CPU time unchanged for half a second (at most 5 s of waiting).
double settledRss(pid_t pid) {
    double last = -1;
    auto quietSince = std::chrono::steady_clock::now();
    const auto deadline = quietSince + 5s;
    for (;;) {
        const auto sample = sampleProcess(pid);
        if (!sample) throw std::runtime_error("the process ended before its size was read");
        const auto now = std::chrono::steady_clock::now();
        if (sample->cpuSeconds != last) {
            last = sample->cpuSeconds;
            quietSince = now;
        } else if (now - quietSince >= 500ms || now > deadline) {
            return double(sample->rssKiB);
        }
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace

void runStartupCase(const Suite& suite, std::vector<Row>& rows) {
    XSession server(suite.work / "x-start", benchScreen(1920, 1080));
    // The program as built, in a copy of its folder with the sample library.
    const fs::path root = suite.work / "start";
    const ProgramFolder folder = makeProgramFolder(root, suite.programDir / "Wallpapers", 0);
    fs::copy_file(suite.programDir / "murvo", root / "murvo");
    Environment ours = folder.environment(server.clientEnvironment());
    setVariable(ours, "MURVO_WALLPAPER_BACKEND", "x11");
    const Environment minimal = server.clientEnvironment();
    const std::vector<std::string> murvoArgv{(root / "murvo").string()};
    const std::vector<std::string> minimalArgv{suite.minimal.string()};
    const std::vector<std::string> withTextArgv{suite.minimal.string(), "--text"};

    // Ours, the bare window and the window with a line of text in turn.
    Paired startup, againstText;
    for (int round = 0; round < suite.warmups + suite.rounds; ++round) {
        ChildProcess a, b, c;
        const double oursSeconds = startUntilMapped(server, murvoArgv, ours, suite.log(), a);
        a.stop(10s);
        const double minimalSeconds = startUntilMapped(server, minimalArgv, minimal, suite.log(), b);
        b.stop(10s);
        const double withTextSeconds = startUntilMapped(server, withTextArgv, minimal, suite.log(), c);
        c.stop(10s);
        if (round < suite.warmups) continue;
        startup.add(oursSeconds, minimalSeconds);
        againstText.add(oursSeconds, withTextSeconds);
    }
    // The target is held against the window with text: the first text any
    // Qt program shows sets up fontconfig and loads a font, which the bare
    // window never does (argued in the notes). The bare window is for reference.
    Row start{"start-up: exec to window mapped", formatSeconds(startup.oursMedian()), "minimal Qt window",
              formatSeconds(startup.peerMedian()), formatRatio(startup.ratio())};
    Row startText{"start-up: exec to window mapped", formatSeconds(againstText.oursMedian()),
                  "minimal Qt window with one line of Chinese", formatSeconds(againstText.peerMedian()),
                  formatRatio(againstText.ratio())};
    startText.target = "≤ 1.20 x";
    startText.met = againstText.ratio() <= 1.2;

    Paired resident;
    for (int round = 0; round < 3; ++round) {
        ChildProcess a, b;
        startUntilMapped(server, murvoArgv, ours, suite.log(), a);
        const double oursKiB = settledRss(a.pid());
        a.stop(10s);
        startUntilMapped(server, minimalArgv, minimal, suite.log(), b);
        const double minimalKiB = settledRss(b.pid());
        b.stop(10s);
        resident.add(oursKiB, minimalKiB);
    }
    rows.push_back({"RSS after start, sample library", formatKiB(resident.oursMedian()), "minimal Qt window",
                    formatKiB(resident.peerMedian()), formatRatio(resident.ratio())});
    rows.push_back(start);
    rows.push_back(startText);
}

}  // namespace murvo::bench
