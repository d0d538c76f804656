// Idle cost: CPU time and wake-ups over 60 s of the program minimised to the
// notification area with the changer off, with the changer on at one second,
// and of a minimal Qt window program, all three at once. The changing one has
// a server of its own: every change of the root picture wakes every client
// that watches the root's properties, as Qt programs do.

#include "bench/Stats.h"
#include "bench/Suite.h"

#include <cstdio>
#include <stdexcept>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

constexpr auto kIdleTime = 60s;
constexpr auto kSettleTime = 35s;

struct Cost {
    double cpuSeconds = 0;
    long wakeups = 0;
    long changes = 0;
};

std::string describe(const Cost& c) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f ms CPU, %ld wake-up%s", c.cpuSeconds * 1e3, c.wakeups,
                  c.wakeups == 1 ? "" : "s");
    std::string out = text;
    if (c.changes > 0) out += ", " + std::to_string(c.changes) + " changes";
    return out;
}

}  // namespace

struct IdleCase::State {
    // Lets the probe's waits end early when the suite gives up.
    std::mutex lock;
    std::condition_variable wake;
    bool cancelled = false;
    // False when cancelled during the wait.
    bool wait(std::chrono::seconds time) {
        std::unique_lock<std::mutex> held(lock);
        return !wake.wait_for(held, time, [this] { return cancelled; });
    }

    std::unique_ptr<XSession> server;
    std::unique_ptr<XSession> changingServer;
    std::unique_ptr<Driver> off;
    std::unique_ptr<Driver> on;
    ChildProcess minimal;
    std::thread probe;
    Cost offCost, onCost, minimalCost;
    std::string failure;
};

IdleCase::IdleCase(const Suite& suite) : suite_(suite), state_(std::make_unique<State>()) {}

IdleCase::~IdleCase() {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->cancelled = true;
    }
    state_->wake.notify_all();
    if (state_->probe.joinable()) state_->probe.join();
}

void IdleCase::start() {
    State& s = *state_;
    s.server = std::make_unique<XSession>(suite_.work / "x-idle", benchScreen(1920, 1080, true));
    s.changingServer = std::make_unique<XSession>(suite_.work / "x-idle-changing", benchScreen(1920, 1080, true));
    const fs::path library = suite_.programDir / "Wallpapers";
    s.off = std::make_unique<Driver>(suite_, *s.server, makeProgramFolder(suite_.work / "idle-off", library, 0),
                                     "driver-idle-off");
    s.on = std::make_unique<Driver>(suite_, *s.changingServer,
                                    makeProgramFolder(suite_.work / "idle-on", library, 1), "driver-idle-on");
    if (s.off->command("idle 0").at(0) != "0") throw std::runtime_error("the changer runs although it is off");
    if (s.on->command("idle 1").at(0) != "1") throw std::runtime_error("the changer does not run at 1 s");
    s.minimal = ChildProcess({{suite_.minimal.string()}, s.server->clientEnvironment(), suite_.log()});

    s.probe = std::thread([&s] {
        // The driver counts its own threads, the ended ones too; the minimal
        // program starts none after its window is up, so /proc sees all of it.
        auto driverCost = [](Driver& d) {
            const std::vector<std::string> u = d.command("usage");
            return Cost{std::stod(u.at(0)) / 1e6, std::stol(u.at(1)), std::stol(u.at(2))};
        };
        auto minimalCost = [&s]() -> std::optional<Cost> {
            const auto sample = sampleProcess(s.minimal.pid());
            if (!sample) return std::nullopt;
            return Cost{sample->cpuSeconds, sample->wakeups, 0};
        };
        try {
            // The minute starts once the change that preceded it has left
            // nothing behind: Qt keeps the threads of its pool (scaling,
            // conversions) for 30 s after their last job, and each wakes once
            // to end. That is no periodic wake-up, and not what is measured.
            if (!s.wait(kSettleTime)) return;
            const Cost off0 = driverCost(*s.off), on0 = driverCost(*s.on);
            const auto minimal0 = minimalCost();
            if (!s.wait(kIdleTime)) return;
            const Cost off1 = driverCost(*s.off), on1 = driverCost(*s.on);
            const auto minimal1 = minimalCost();
            if (!minimal0 || !minimal1) throw std::runtime_error("the minimal program ended while it was measured");
            auto since = [](const Cost& a, const Cost& b) {
                return Cost{b.cpuSeconds - a.cpuSeconds, b.wakeups - a.wakeups, b.changes - a.changes};
            };
            s.offCost = since(off0, off1);
            s.onCost = since(on0, on1);
            s.minimalCost = since(*minimal0, *minimal1);
        } catch (const std::exception& error) {
            s.failure = error.what();
        }
    });
}

void IdleCase::finish(std::vector<Row>& rows) {
    State& s = *state_;
    s.probe.join();
    s.off->quit();
    s.on->quit();
    s.minimal.stop();
    if (!s.failure.empty()) throw std::runtime_error(s.failure);

    // No periodic wake-up: over a minute no more than a handful beyond what
    // Qt itself does in the minimal program, and no more CPU than a few ms.
    Row off{"idle 60 s, in the tray, changer off", describe(s.offCost), "minimal Qt window", describe(s.minimalCost)};
    off.target = "no periodic wake-ups (≤ minimal + 5, CPU ≤ minimal + 10 ms)";
    off.met = s.offCost.wakeups <= s.minimalCost.wakeups + 5 && s.offCost.cpuSeconds <= s.minimalCost.cpuSeconds + 0.010;
    rows.push_back(off);

    // One tick a second; at "1 秒" a change is due once more than a whole
    // second has passed, so every other tick changes the picture. What the
    // changer costs, change included; no target of its own.
    rows.push_back({"idle 60 s, in the tray, changer on at 1 秒", describe(s.onCost), "minimal Qt window",
                    describe(s.minimalCost)});
}

}  // namespace murvo::bench
