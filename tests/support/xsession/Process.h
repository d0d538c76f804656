#pragma once

// The child processes of the end-to-end tests and the benchmarks. Each is
// known by its pid only, stopped by that pid and reaped, so nothing outlives
// the test or the suite that started it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace murvo::testing {

using namespace std::chrono_literals;

// A child's whole environment, "NAME=value".
using Environment = std::vector<std::string>;

// env with NAME set to value (replacing an earlier NAME).
void setVariable(Environment& env, const std::string& name, const std::string& value);

// How a child process ended, as waitpid reported it.
struct ExitStatus {
    int raw = 0;

    bool exited() const;      // ended by exit() or return from main
    int code() const;         // its exit code; -1 when it did not exit normally
    int signal() const;       // the signal that ended it; 0 when none
    std::string text() const; // "exit 0", "signal 9 (Killed)"
};

struct SpawnOptions {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no '/'
    Environment env;                // the complete environment
    std::filesystem::path log;      // stderr, and stdout unless redirected, are appended here
    std::filesystem::path workingFolder;  // empty: ours
    int stdoutFd = -1;  // when set, stdout goes here instead of the log
    int fd3 = -1;       // when set, the child gets this descriptor as fd 3
    // Its stdin and stdout are pipes for writeLine() and readLine(); without,
    // stdin is /dev/null.
    bool pipes = false;
};

// One child process started with posix_spawn, with default signal handling
// and nothing blocked whatever its starter did to its own. Stopped by pid
// (SIGTERM, then SIGKILL after a grace time) and reaped by the destructor.
class ChildProcess {
public:
    ChildProcess() = default;
    // Starts the process; throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const SpawnOptions& options);
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Just before the spawn.
    std::chrono::steady_clock::time_point started() const { return started_; }
    // True while the process has not ended (reaps it when it has).
    bool running();
    // Waits up to timeout for the end; the status, or nothing when still running.
    std::optional<ExitStatus> waitExit(std::chrono::milliseconds timeout);
    // The status once the process ended and was reaped.
    std::optional<ExitStatus> exitStatus() const { return status_; }
    // Sends sig to the pid; false when the process already ended.
    bool signal(int sig);
    // SIGTERM, wait up to grace, then SIGKILL; always reaps and closes the
    // pipes. Safe to call twice.
    void stop(std::chrono::milliseconds grace = 3s);

    // With pipes: writes one line (a newline is added) to its stdin; throws
    // std::runtime_error when it no longer reads.
    void writeLine(const std::string& line);
    // With pipes: the next line of its stdout; nothing on timeout or once it
    // closed its output.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);

private:
    bool reap(int flags);
    void closePipes();

    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::chrono::steady_clock::time_point started_;
    int in_ = -1;   // our end of its stdin
    int out_ = -1;  // our end of its stdout
    std::string buffered_;
};

struct CommandResult {
    std::optional<ExitStatus> status;  // nothing when it timed out and was stopped
    std::string output;                // its stdout
    bool ok() const { return status && status->exited() && status->code() == 0; }
};

// Runs a short command to its end (stopped by pid after timeout), its stdout
// captured, its stderr appended to log.
CommandResult runCommand(const std::vector<std::string>& argv, const Environment& env,
                         const std::filesystem::path& log, std::chrono::milliseconds timeout = 10s);

// What /proc says of a running process.
struct ProcessSample {
    long rssKiB = 0;        // VmRSS
    long peakKiB = 0;       // VmHWM
    double cpuSeconds = 0;  // time on a CPU, summed over its threads
    long wakeups = 0;       // voluntary context switches, summed over its threads
};
// Nothing when the process is gone.
std::optional<ProcessSample> sampleProcess(pid_t pid);

}  // namespace murvo::testing
