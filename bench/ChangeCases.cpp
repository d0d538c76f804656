// One change inside the running program against feh and hsetroot, its peak
// memory, and the resident size over a hundred changes.

#include "bench/Stats.h"
#include "bench/Suite.h"

#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

struct ChangeRuns {
    Paired feh;       // seconds
    Paired hsetroot;  // seconds
    // KiB: what a change needs beyond the program itself, at its peak. Ours
    // is VmHWM over the change less the resident size of the program before
    // its first change (so memory the changes keep counts, whether held or
    // reused); a peer's is its peak less its peak on an 8 x 8 picture of the
    // same format (its libraries and its connection).
    Paired fehPeak;
    Paired hsetrootPeak;
    // KiB: the whole process's peak, ours against feh's.
    Paired processPeak;
};

TimedRun peerRun(const std::vector<std::string>& argv, const XSession& server, const Suite& suite) {
    const TimedRun run = runTimed(suite.launcher, argv, server.clientEnvironment(), suite.log());
    if (!run.ok) throw std::runtime_error(argv[0] + " failed; see " + suite.log().string());
    return run;
}

// The median peak of a few runs of the peer on the tiny picture.
double peerBaseline(const std::vector<std::string>& command, const fs::path& tiny, const XSession& server,
                    const Suite& suite) {
    std::vector<double> peaks;
    for (int i = 0; i < 5; ++i) {
        std::vector<std::string> argv = command;
        argv.push_back(tiny.string());
        peaks.push_back(double(peerRun(argv, server, suite).peakKiB));
    }
    return median(peaks);
}

// Rounds of one change of ours, then feh's, then hsetroot's, in a program
// started for this picture alone.
ChangeRuns measure(const Suite& suite, const XSession& server, const ProgramFolder& folder, const std::string& file,
                   const std::string& name) {
    const fs::path picture = folder.wallpapers() / file;
    const fs::path tiny = suite.work / "tiny" / ("tiny" + picture.extension().string());
    const double fehBase = peerBaseline({"feh", "--bg-fill"}, tiny, server, suite);
    const double hsetrootBase = peerBaseline({"hsetroot", "-fill"}, tiny, server, suite);
    Driver driver(suite, server, folder, name);
    const double before = std::stod(driver.command("memory").at(0));
    ChangeRuns runs;
    for (int round = 0; round < suite.warmups + suite.rounds; ++round) {
        driver.command("resetpeak");
        const double ours = std::stod(driver.command("change " + picture.filename().string()).at(0)) / 1e6;
        const double oursPeak = std::stod(driver.command("memory").at(1));
        const TimedRun feh = peerRun({"feh", "--bg-fill", picture.string()}, server, suite);
        const TimedRun hsetroot = peerRun({"hsetroot", "-fill", picture.string()}, server, suite);
        if (round < suite.warmups) continue;
        runs.feh.add(ours, feh.seconds);
        runs.hsetroot.add(ours, hsetroot.seconds);
        runs.fehPeak.add(oursPeak - before, double(feh.peakKiB) - fehBase);
        runs.hsetrootPeak.add(oursPeak - before, double(hsetroot.peakKiB) - hsetrootBase);
        runs.processPeak.add(oursPeak, double(feh.peakKiB));
    }
    return runs;
}

std::string peaks(const Paired& p) { return formatKiB(p.oursMedian()) + " / " + formatKiB(p.peerMedian()); }

void addTimeRows(const std::string& name, const ChangeRuns& runs, std::optional<double> fehTarget,
                 std::vector<Row>& rows) {
    Row feh{name, formatSeconds(runs.feh.oursMedian()), "feh --bg-fill", formatSeconds(runs.feh.peerMedian()),
            formatRatio(runs.feh.ratio()), peaks(runs.fehPeak)};
    if (fehTarget) {
        char target[32];
        std::snprintf(target, sizeof target, "≤ %.2f x", *fehTarget);
        feh.target = target;
        feh.met = runs.feh.ratio() <= *fehTarget;
    }
    rows.push_back(feh);
    rows.push_back({name, formatSeconds(runs.hsetroot.oursMedian()), "hsetroot -fill",
                    formatSeconds(runs.hsetroot.peerMedian()), formatRatio(runs.hsetroot.ratio()),
                    peaks(runs.hsetrootPeak)});
}

// The resident size over 100 changes of the big picture in a fresh program,
// the changes back to back: right after the 10th and the 100th, and once the
// program has settled after each (it lets go of the applied composition 3 s
// after a change). Between changes is where a program kept running for
// years spends its time; both must level off after the first few changes.
void addResidentRow(const Suite& suite, const XSession& server, const ProgramFolder& folder, const BenchPicture& big,
                    std::vector<Row>& rows) {
    Driver driver(suite, server, folder, "driver-resident");
    double busy10 = 0, settled10 = 0, busy100 = 0, settled100 = 0;
    auto rss = [&] { return std::stod(driver.command("memory").at(0)); };
    for (int change = 1; change <= 100; ++change) {
        driver.command("change " + big.file);
        if (change != 10 && change != 100) continue;
        const double busy = rss();
        std::this_thread::sleep_for(4s);
        (change == 10 ? busy10 : busy100) = busy;
        (change == 10 ? settled10 : settled100) = rss();
    }
    Row settled{"RSS after 100 changes of " + big.label + ", settled", formatKiB(settled100),
                "itself after 10 changes", formatKiB(settled10)};
    settled.ratio = formatRatio(settled100 / settled10);
    settled.target = "≤ 40.0 MiB, flat (≤ +1 MiB from 10 to 100)";
    settled.met = settled100 <= 40 * 1024 && settled100 - settled10 <= 1024;
    rows.push_back(settled);
    Row busy{"RSS right after the 100th change of " + big.label, formatKiB(busy100), "itself after the 10th",
             formatKiB(busy10)};
    busy.ratio = formatRatio(busy100 / busy10);
    busy.target = "flat (≤ +1 MiB from 10 to 100)";
    busy.met = busy100 - busy10 <= 1024;
    rows.push_back(busy);
}

// Several RandR monitors on one root: each gets its own composition (ours) or
// its own fill (feh, per Xinerama head), so the cost grows with the monitors'
// pixels. The later monitors differ in size from the primary, so each is
// composed on its own.
struct MonitorLayout {
    std::string name;
    std::string label;
    int rootWidth;
    int rootHeight;
    std::vector<std::string> monitors;  // xrandr --setmonitor geometries, the primary first
};

std::vector<MonitorLayout> monitorLayouts() {
    return {
        {"two", "two monitors (1920x1080 + 1280x1024)", 3200, 1080, {"1920/508x1080/286+0+0", "1280/339x1024/271+1920+0"}},
        {"three", "three monitors (1920x1080 + 1280x1024 + 1080x1920)", 4280, 1920,
         {"1920/508x1080/286+0+0", "1280/339x1024/271+1920+0", "1080/286x1920/508+3200+0"}},
    };
}

void defineMonitors(const XSession& server, const MonitorLayout& layout) {
    for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
        // The first takes Xvfb's one output, so no monitor of the whole root
        // stays listed beside them.
        const std::string name = (i == 0 ? "*M" : "M") + std::to_string(i + 1);
        const testing::CommandResult done =
            server.run({"xrandr", "--setmonitor", name, layout.monitors[i], i == 0 ? "screen" : "none"});
        if (!done.ok()) throw std::runtime_error("xrandr could not define monitor " + name);
    }
}

}  // namespace

void runChangeCases(const Suite& suite, const std::vector<BenchPicture>& pictures, std::vector<Row>& rows) {
    const fs::path pictureFolder = suite.work / "pictures";
    const BenchPicture& big = pictures.front();
    {
        XSession server(suite.work / "x-1920", benchScreen(1920, 1080));
        const ProgramFolder folder = makeProgramFolder(suite.work / "change-1920", pictureFolder, 0);
        for (const BenchPicture& picture : pictures) {
            const ChangeRuns runs = measure(suite, server, folder, picture.file, "driver-1920");
            const bool isBig = &picture == &big;
            addTimeRows("change: " + picture.label + " on 1920x1080", runs, isBig ? 0.45 : 1.0, rows);
            if (isBig) {
                Row peak{"peak memory of one change: " + big.label + " on 1920x1080 (whole process in brackets)",
                         formatKiB(runs.fehPeak.oursMedian()) + " (" + formatKiB(runs.processPeak.oursMedian()) + ")",
                         "feh --bg-fill",
                         formatKiB(runs.fehPeak.peerMedian()) + " (" + formatKiB(runs.processPeak.peerMedian()) + ")",
                         formatRatio(runs.fehPeak.ratio())};
                peak.target = "≤ 0.60 x";
                peak.met = runs.fehPeak.ratio() <= 0.60;
                rows.push_back(peak);
            }
        }
        addResidentRow(suite, server, folder, big, rows);
        // The same change filled (cropped) and fitted (on margins); the
        // stretch is the row above.
        for (const auto& [mode, name] : {std::pair{"1", "filled"}, std::pair{"2", "fitted"}}) {
            const ProgramFolder fitted =
                makeProgramFolder(suite.work / ("change-1920-" + std::string(name)), pictureFolder, 0, {{"FitMode", mode}});
            const ChangeRuns runs = measure(suite, server, fitted, big.file, "driver-1920-" + std::string(name));
            addTimeRows("change: " + big.label + " on 1920x1080, " + name, runs, std::nullopt, rows);
        }
    }
    for (const MonitorLayout& layout : monitorLayouts()) {
        XSession server(suite.work / ("x-" + layout.name), benchScreen(layout.rootWidth, layout.rootHeight));
        defineMonitors(server, layout);
        const ProgramFolder folder = makeProgramFolder(suite.work / ("change-" + layout.name), pictureFolder, 0);
        const ChangeRuns runs = measure(suite, server, folder, big.file, "driver-" + layout.name);
        addTimeRows("change: " + big.label + " on " + layout.label, runs, std::nullopt, rows);
        if (layout.name != "two") continue;
        // Each further monitor composing the next picture of its own.
        const ProgramFolder perMonitor = makeProgramFolder(suite.work / ("change-" + layout.name + "-per-monitor"),
                                                           pictureFolder, 0, {{"PicturePerMonitor", "1"}});
        const ChangeRuns own = measure(suite, server, perMonitor, big.file, "driver-" + layout.name + "-per-monitor");
        addTimeRows("change: " + big.label + " on " + layout.label + ", a picture per monitor", own, std::nullopt,
                    rows);
    }
    {
        XSession server(suite.work / "x-3840", benchScreen(3840, 2160));
        const ProgramFolder folder = makeProgramFolder(suite.work / "change-3840", pictureFolder, 0);
        const ChangeRuns runs = measure(suite, server, folder, big.file, "driver-3840");
        addTimeRows("change: " + big.label + " on 3840x2160", runs, std::nullopt, rows);
    }
}

}  // namespace murvo::bench
