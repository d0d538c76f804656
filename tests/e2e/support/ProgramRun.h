#pragma once

#include "ProgramFolder.h"
#include "XSession.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace murvo::e2e {

struct RunOptions {
    std::string lang = "C.UTF-8";
    std::vector<std::string> arguments;
    std::vector<std::string> extraEnvironment;  // "NAME=value", applied last
};

// One run of the copied program in a session: started under the session's
// display and bus with the program folder's environment, known by its pid,
// stopped by pid when it goes out of scope. Its output goes to a log of its own
// in the program folder, printed when the test failed.
class ProgramRun {
public:
    // Starts the program; throws std::runtime_error when it cannot be started.
    ProgramRun(const XSession& session, const ProgramFolder& program, RunOptions options = {});
    ~ProgramRun();
    ProgramRun(ProgramRun&&) noexcept = default;
    ProgramRun& operator=(ProgramRun&&) noexcept = default;

    pid_t pid() const { return process_.pid(); }
    bool running() { return process_.running(); }
    // Waits up to timeout for the program to end; its status, or nothing when still running.
    std::optional<ExitStatus> waitExit(std::chrono::milliseconds timeout = 10s) { return process_.waitExit(timeout); }
    bool signal(int sig) { return process_.signal(sig); }
    // Stops the program by pid (SIGTERM, then SIGKILL after grace).
    void stop(std::chrono::milliseconds grace = 5s) { process_.stop(grace); }
    const std::filesystem::path& logPath() const { return log_; }
    std::string log() const;

private:
    std::filesystem::path log_;
    ChildProcess process_;
};

}  // namespace murvo::e2e
