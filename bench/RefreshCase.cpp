// Library refresh with 1,000 and 10,000 files: how the cost grows.

#include "bench/Stats.h"
#include "bench/Suite.h"

#include <cstdio>
#include <fstream>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

// count files as a library gathers them: the three picture endings in both
// cases of letter, and now and then a file that is no picture. Only names
// are read, so the files are empty.
fs::path makeLibrary(const fs::path& folder, int count) {
    static const char* const endings[] = {".jpg", ".JPG", ".bmp", ".gif", ".jpg", ".txt"};
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "壁纸 %05d%s", i, endings[i % 6]);
        std::ofstream(folder / name).flush();
    }
    return folder;
}

}  // namespace

void runRefreshCase(const Suite& suite, std::vector<Row>& rows) {
    const fs::path small = makeLibrary(suite.work / "library-1000", 1000);
    const fs::path large = makeLibrary(suite.work / "library-10000", 10000);
    XSession server(suite.work / "x-refresh", benchScreen(1920, 1080));
    const ProgramFolder folder = makeProgramFolder(suite.work / "refresh", fs::path(), 0);
    Driver driver(suite, server, folder, "driver-refresh");

    // Each timed refresh follows one of the same folder, as when the library
    // is read again: the list it replaces is as long as the one it builds.
    auto timed = [&](const fs::path& library) {
        driver.command("refresh " + library.string());
        return std::stod(driver.command("refresh " + library.string()).at(0)) / 1e6;
    };
    Paired refresh;
    for (int round = 0; round < suite.warmups + suite.rounds; ++round) {
        const double thousand = timed(small);
        const double tenThousand = timed(large);
        if (round >= suite.warmups) refresh.add(tenThousand, thousand);
    }
    rows.push_back({"library refresh: 1,000 files", formatSeconds(refresh.peerMedian())});
    Row grow{"library refresh: 10,000 files", formatSeconds(refresh.oursMedian()), "1,000 files",
             formatSeconds(refresh.peerMedian()), formatRatio(refresh.ratio())};
    grow.target = "≤ 12.00 x";
    grow.met = refresh.ratio() <= 12;
    rows.push_back(grow);
}

}  // namespace murvo::bench
