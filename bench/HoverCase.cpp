// Resting the pointer on a button: the program, started as the user case
// starts it, has the pointer moved by XTest onto its OK button and left there,
// and is charged per second of the rest its whole process's CPU clock, the
// X server's CPU and its context switches; beside it the same rest with the
// pointer outside the window, where nothing should run at all. A button
// under the pointer watches for the pointer leaving on a timer, so the rest
// on it is not free; what it may cost is the target.

#include "bench/Stats.h"
#include "bench/Suite.h"
#include "bench/UserProgram.h"

#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

// X11 after Qt: its macros (Bool, Status) break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace murvo::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kRest = 10s;
// After the pointer moved: the button's new look painted and whatever the
// crossing set off done, so that the rest is what is measured.
constexpr auto kLeadIn = 1s;
constexpr double kTargetCpuPerSecond = 0.002;
// Where the pointer rests outside the window (which the program centres).
constexpr QPoint kOutside{5, 5};
// The OK button's rectangle in window pixels, around kOkAt.
constexpr QRect kOkButton{356, 290, 57, 25};

// The screen's pixels in rect, as the server holds them.
std::vector<char> screenPixels(Display* x, const QRect& rect) {
    XImage* image = XGetImage(x, DefaultRootWindow(x), rect.x(), rect.y(), unsigned(rect.width()),
                              unsigned(rect.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<char> bytes(image->data, image->data + size_t(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
}

// Voluntary and involuntary context switches of each of the process's
// threads, by thread id, as /proc/<pid>/task/<tid>/status counts them.
std::map<std::string, long> switchesByThread(pid_t pid) {
    std::map<std::string, long> counts;
    std::error_code error;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "status");
        long sum = 0;
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                sum += std::atol(line.c_str() + line.find(':') + 1);
        counts[task.path().filename().string()] = sum;
    }
    return counts;
}

// The switches between two readings: of the threads seen at both, the
// difference; of a thread started between them, all of its own.
long switchesSince(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
    long total = 0;
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        total += earlier == before.end() ? count : count - earlier->second;
    }
    return total;
}

struct RestCost {
    double cpu = 0;       // the program's, seconds per second
    double server = 0;    // the X server's, seconds per second
    double switches = 0;  // the program's threads', per second
};

std::string describe(const RestCost& c) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f ms CPU/s + X %.2f ms/s, %.1f switches/s", c.cpu * 1e3, c.server * 1e3,
                  c.switches);
    return text;
}

RestCost medianOf(const std::vector<RestCost>& rests) {
    std::vector<double> cpu, server, switches;
    for (const RestCost& r : rests) {
        cpu.push_back(r.cpu);
        server.push_back(r.server);
        switches.push_back(r.switches);
    }
    return {median(cpu), median(server), median(switches)};
}

class Rest {
public:
    // The pointer is put at kOutside first: the server starts with it in
    // the middle of the screen, inside the centred window.
    Rest(const XSession& server, UserProgram& program) : server_(server), program_(program) {
        program_.movePointer(pointer_);
    }

    // The pointer moved to onScreen, then kRest of rest measured after the
    // lead-in. Onto the button, the move must have landed: the button looks
    // other than it does with the pointer away, or the rest measures nothing.
    // Away from it, the button should look as it did before.
    RestCost at(QPoint onScreen) {
        const QRect button = kOkButton.translated(program_.at());
        program_.glidePointer(pointer_, onScreen);
        pointer_ = onScreen;
        std::this_thread::sleep_for(kLeadIn);
        const bool lit = screenPixels(server_.x(), button) != away_;
        if (button.contains(onScreen) && !lit)
            throw std::runtime_error("the OK button did not show the pointer over it; see " +
                                     (program_.folder().root / "murvo.log").string());
        if (!button.contains(onScreen) && lit) ++stillLit_;
        const auto switches = switchesByThread(program_.pid());
        const double cpu = processCpu(program_.pid()), x = processCpu(server_.serverPid());
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kRest);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return {(processCpu(program_.pid()) - cpu) / seconds, (processCpu(server_.serverPid()) - x) / seconds,
                double(switchesSince(switches, switchesByThread(program_.pid()))) / seconds};
    }

    // Until the program's CPU clock stands still for a second (its start
    // done), at most 20 s; then the OK button's look with the pointer away.
    void settle() {
        const Clock::time_point end = Clock::now() + 20s;
        double last = processCpu(program_.pid());
        while (Clock::now() < end) {
            std::this_thread::sleep_for(1s);
            const double now = processCpu(program_.pid());
            if (now - last < 0.0001) break;
            last = now;
        }
        away_ = screenPixels(server_.x(), kOkButton.translated(program_.at()));
    }

    // How many rests outside the window found the button still looking as
    // with the pointer over it.
    int stillLit() const { return stillLit_; }

private:
    const XSession& server_;
    UserProgram& program_;
    QPoint pointer_ = kOutside;
    std::vector<char> away_;
    int stillLit_ = 0;
};

}  // namespace

void runHoverCase(const Suite& suite, std::vector<Row>& rows) {
    XSession server(suite.work / "x-hover", benchScreen(1920, 1080));
    UserProgram program(suite, server, suite.work / "hover", suite.programDir / "Wallpapers");
    Rest rest(server, program);
    rest.settle();
    std::vector<RestCost> onButton, outside;
    // Always onto the button from outside, as a hand comes to it.
    for (int round = 0; round < suite.rounds; ++round) {
        onButton.push_back(rest.at(program.at() + kOkAt));
        outside.push_back(rest.at(kOutside));
    }
    const RestCost on = medianOf(onButton), off = medianOf(outside);
    const std::string span = std::to_string(kRest.count()) + " s a round";
    char target[48];
    std::snprintf(target, sizeof target, "≤ %.2f ms CPU/s", kTargetCpuPerSecond * 1e3);
    Row hover{"hover: pointer resting on the OK button (确 定), " + span, describe(on), "pointer outside the window",
              describe(off), "–", "–"};
    hover.target = target;
    hover.met = on.cpu <= kTargetCpuPerSecond;
    rows.push_back(hover);
    std::string offValue = describe(off);
    if (rest.stillLit() > 0)
        offValue += "; the button still looked pointed at in " + std::to_string(rest.stillLit()) + " of " +
                    std::to_string(outside.size()) + " rests";
    rows.push_back({"hover: pointer resting outside the window, " + span, offValue, "–", "–", "–", "–"});
}

}  // namespace murvo::bench
