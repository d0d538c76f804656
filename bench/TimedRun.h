#pragma once

// One-shot runs of the peers, timed from spawn to exit with their peak memory.

#include "support/xsession/Process.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace murvo::bench {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::Environment;
using testing::sampleProcess;
using testing::setVariable;
using testing::SpawnOptions;

// A run from the spawn to the reaped exit.
struct TimedRun {
    double seconds = 0;  // wall time from just before the spawn to the reap
    long peakKiB = 0;    // the child's peak resident size
    double cpuSeconds = 0; // the child's user and system CPU, every thread
    bool ok = false;     // exited with code 0
};

// Runs argv to its end through launcher (murvo_bench_launch, which measures
// it), stopped after timeout; its output is appended to log. Throws
// std::runtime_error when it cannot be started.
TimedRun runTimed(const std::filesystem::path& launcher, const std::vector<std::string>& argv, const Environment& env,
                  const std::filesystem::path& log, std::chrono::milliseconds timeout = 60s);

}  // namespace murvo::bench
