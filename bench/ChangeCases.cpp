// One change inside the running program against feh and hsetroot, its peak
// memory, and the resident size over a hundred changes.

#include "bench/Stats.h"
#include "bench/Suite.h"

#include <stdexcept>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

struct ChangeRuns {
    Paired feh;       // seconds
    Paired hsetroot;  // seconds
    Paired fehPeak;   // KiB, our VmHWM over the change against feh's ru_maxrss
    Paired hsetrootPeak;
};

TimedRun peerRun(const std::vector<std::string>& argv, const XServer& server, const Suite& suite) {
    const TimedRun run = runTimed(argv, server.clientEnvironment(), suite.log());
    if (!run.ok) throw std::runtime_error(argv[0] + " failed; see " + suite.log().string());
    return run;
}

ChangeRuns measure(const Suite& suite, const XServer& server, Driver& driver, const fs::path& picture) {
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
        runs.fehPeak.add(oursPeak, double(feh.peakKiB));
        runs.hsetrootPeak.add(oursPeak, double(hsetroot.peakKiB));
    }
    return runs;
}

std::string peaks(const Paired& p) { return formatKiB(p.oursMedian()) + " / " + formatKiB(p.peerMedian()); }

void addTimeRows(const std::string& name, const ChangeRuns& runs, std::optional<double> fehTarget,
                 std::vector<Row>& rows) {
    Row feh{name, formatSeconds(runs.feh.oursMedian()), "feh --bg-fill", formatSeconds(runs.feh.peerMedian()),
            formatRatio(runs.feh.ratio()), peaks(runs.fehPeak)};
    if (fehTarget) {
        feh.target = "≤ " + formatRatio(*fehTarget);
        feh.met = runs.feh.ratio() <= *fehTarget;
    }
    rows.push_back(feh);
    rows.push_back({name, formatSeconds(runs.hsetroot.oursMedian()), "hsetroot -fill",
                    formatSeconds(runs.hsetroot.peerMedian()), formatRatio(runs.hsetroot.ratio()),
                    peaks(runs.hsetrootPeak)});
}

// The resident size after each of 100 changes of the big picture in a fresh
// program: it must level off after the first few.
void addResidentRow(const Suite& suite, const XServer& server, const ProgramFolder& folder, const BenchPicture& big,
                    std::vector<Row>& rows) {
    Driver driver(suite, server, folder, "driver-resident");
    std::vector<double> rss;
    for (int change = 1; change <= 100; ++change) {
        driver.command("change " + big.file);
        rss.push_back(std::stod(driver.command("memory").at(0)));
    }
    const double after10 = rss[9], after100 = rss[99];
    const double growth = after100 - after10;
    Row row{"RSS after 100 changes of " + big.label, formatKiB(after100), "itself after 10 changes",
            formatKiB(after10)};
    row.ratio = formatRatio(after100 / after10);
    row.target = "≤ 40.0 MiB, flat (≤ +1 MiB from 10 to 100)";
    row.met = after100 <= 40 * 1024 && growth <= 1024;
    rows.push_back(row);
}

}  // namespace

void runChangeCases(const Suite& suite, const std::vector<BenchPicture>& pictures, std::vector<Row>& rows) {
    const fs::path pictureFolder = suite.work / "pictures";
    const BenchPicture& big = pictures.front();
    {
        XServer server(suite.work / "x-1920", 1920, 1080);
        const ProgramFolder folder = makeProgramFolder(suite.work / "change-1920", pictureFolder, 0);
        Driver driver(suite, server, folder, "driver-1920");
        for (const BenchPicture& picture : pictures) {
            const ChangeRuns runs = measure(suite, server, driver, folder.wallpapers() / picture.file);
            const bool isBig = &picture == &big;
            addTimeRows("change: " + picture.label + " on 1920x1080", runs, isBig ? 0.45 : 1.0, rows);
            if (isBig) {
                Row peak{"peak memory of one change: " + big.label + " on 1920x1080",
                         formatKiB(runs.fehPeak.oursMedian()), "feh --bg-fill",
                         formatKiB(runs.fehPeak.peerMedian()), formatRatio(runs.fehPeak.ratio())};
                peak.target = "≤ 0.60 x";
                peak.met = runs.fehPeak.ratio() <= 0.60;
                rows.push_back(peak);
            }
        }
        driver.quit();
        addResidentRow(suite, server, folder, big, rows);
    }
    {
        XServer server(suite.work / "x-3840", 3840, 2160);
        const ProgramFolder folder = makeProgramFolder(suite.work / "change-3840", pictureFolder, 0);
        Driver driver(suite, server, folder, "driver-3840");
        const ChangeRuns runs = measure(suite, server, driver, folder.wallpapers() / big.file);
        addTimeRows("change: " + big.label + " on 3840x2160", runs, std::nullopt, rows);
    }
}

}  // namespace murvo::bench
