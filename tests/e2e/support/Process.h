#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace murvo::e2e {

using namespace std::chrono_literals;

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
    std::vector<std::string> env;   // the complete environment, "NAME=value"
    std::filesystem::path log;      // stdout and stderr are appended here
    std::filesystem::path workingFolder;  // empty: the test's own
    int stdoutFd = -1;  // when set, stdout goes here instead of the log
    int fd3 = -1;       // when set, the child gets this descriptor as fd 3
};

// One child process started with posix_spawn. It is known by its pid only:
// stopped by pid (SIGTERM, then SIGKILL after a grace time) and reaped by the
// destructor, so nothing outlives the test.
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
    // True while the process has not ended (reaps it when it has).
    bool running();
    // Waits up to timeout for the end; the status, or nothing when still running.
    std::optional<ExitStatus> waitExit(std::chrono::milliseconds timeout);
    // The status once the process ended and was reaped.
    std::optional<ExitStatus> exitStatus() const { return status_; }
    // Sends sig to the pid; false when the process already ended.
    bool signal(int sig);
    // SIGTERM, wait up to grace, then SIGKILL; always reaps. Safe to call twice.
    void stop(std::chrono::milliseconds grace = 3s);

private:
    bool reap(int flags);

    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

struct CommandResult {
    std::optional<ExitStatus> status;  // nothing when it timed out and was stopped
    std::string output;                // its stdout
    bool ok() const { return status && status->exited() && status->code() == 0; }
};

// Runs a short command to its end (stopped by pid after timeout), its stdout
// captured, its stderr appended to log.
CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::filesystem::path& log, std::chrono::milliseconds timeout = 10s);

// env with NAME set to value (replacing an earlier NAME).
void setVariable(std::vector<std::string>& env, const std::string& name, const std::string& value);

}  // namespace murvo::e2e
