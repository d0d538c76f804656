#pragma once

// Processes the benchmarks start: one-shot runs timed from spawn to exit with
// their peak memory, and long-running children spoken to over pipes. Every
// child is known by its pid only and stopped by that pid.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace murvo::bench {

using namespace std::chrono_literals;
using Environment = std::vector<std::string>;  // "NAME=value", the whole environment

// env with NAME set to value (replacing an earlier NAME).
void setVariable(Environment& env, const std::string& name, const std::string& value);

// A run from the spawn to the reaped exit.
struct TimedRun {
    double seconds = 0;  // wall time from just before the spawn to the reap
    long peakKiB = 0;    // the child's peak resident size
    bool ok = false;     // exited with code 0
};

// Runs argv to its end through launcher (murvo_bench_launch, which measures
// it), stopped after timeout; its output is appended to log. Throws
// std::runtime_error when it cannot be started.
TimedRun runTimed(const std::filesystem::path& launcher, const std::vector<std::string>& argv, const Environment& env,
                  const std::filesystem::path& log, std::chrono::milliseconds timeout = 60s);

// A long-running child. With pipes, its stdin and stdout are ours to write and
// read line by line; otherwise stdin is /dev/null and stdout goes to log.
class Child {
public:
    Child() = default;
    // Starts the process; throws std::runtime_error when it cannot be started.
    Child(const std::vector<std::string>& argv, const Environment& env, const std::filesystem::path& log,
          bool pipes = false, int fd3 = -1);
    ~Child();
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // When the child was spawned.
    std::chrono::steady_clock::time_point started() const { return started_; }
    bool running();
    // Writes one line (a newline is added) to its stdin.
    void writeLine(const std::string& line);
    // The next line of its stdout; nothing on timeout or when it ended.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Waits for the end; true when it ended within timeout.
    bool waitExit(std::chrono::milliseconds timeout);
    // SIGTERM, up to grace for the end, then SIGKILL; always reaps. Safe twice.
    void stop(std::chrono::milliseconds grace = 3s);

private:
    bool reap(int flags);
    void closePipes();

    pid_t pid_ = -1;
    bool reaped_ = false;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    std::chrono::steady_clock::time_point started_;
};

// What /proc says of a running process.
struct ProcessSample {
    long rssKiB = 0;              // VmRSS
    long peakKiB = 0;             // VmHWM
    double cpuSeconds = 0;        // utime + stime of all its threads
    long wakeups = 0;             // voluntary context switches summed over its threads
};
// Nothing when the process is gone.
std::optional<ProcessSample> sampleProcess(pid_t pid);

}  // namespace murvo::bench
