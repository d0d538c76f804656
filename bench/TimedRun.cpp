#include "bench/TimedRun.h"

#include <sstream>

namespace murvo::bench {

TimedRun runTimed(const std::filesystem::path& launcher, const std::vector<std::string>& argv, const Environment& env,
                  const std::filesystem::path& log, std::chrono::milliseconds timeout) {
    std::vector<std::string> command{launcher.string(), std::to_string(timeout.count())};
    command.insert(command.end(), argv.begin(), argv.end());
    ChildProcess child(SpawnOptions{.argv = command, .env = env, .log = log, .pipes = true});
    const auto line = child.readLine(timeout + 10s);
    child.waitExit(10s);
    TimedRun run;
    if (!line) return run;
    std::istringstream in(*line);
    int code = -1;
    if (in >> run.seconds >> run.peakKiB >> code) run.ok = code == 0;
    in >> run.cpuSeconds;
    return run;
}

}  // namespace murvo::bench
