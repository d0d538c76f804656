#include "Process.h"

#include "Wait.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvo::e2e {

bool ExitStatus::exited() const { return WIFEXITED(raw); }
int ExitStatus::code() const { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }
int ExitStatus::signal() const { return WIFSIGNALED(raw) ? WTERMSIG(raw) : 0; }

std::string ExitStatus::text() const {
    if (exited()) return "exit " + std::to_string(code());
    if (signal() != 0) return "signal " + std::to_string(signal()) + " (" + ::strsignal(signal()) + ")";
    return "status " + std::to_string(raw);
}

namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

ChildProcess::ChildProcess(const SpawnOptions& options) {
    if (options.argv.empty()) throw std::runtime_error("no program to start");
    const int logFd = ::open(options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("cannot open log " + options.log.string());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, options.stdoutFd >= 0 ? options.stdoutFd : logFd, 1);
    posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    if (options.fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.fd3, 3);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    // The child starts with default signal handling and nothing blocked,
    // whatever the test runner did to its own.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD, SIGUSR1, SIGUSR2}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = options.env;
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(env);
    const int error = ::posix_spawnp(&pid_, argv[0].c_str(), &actions, &attributes, argvPointers.data(),
                                     envPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(logFd);
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess() { stop(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(std::exchange(other.status_, std::nullopt)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        stop();
        pid_ = std::exchange(other.pid_, -1);
        status_ = std::exchange(other.status_, std::nullopt);
    }
    return *this;
}

bool ChildProcess::reap(int flags) {
    if (pid_ < 0 || status_) return true;
    int raw = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &raw, flags);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        status_ = ExitStatus{raw};
        return true;
    }
    // ECHILD: someone else reaped it; it is gone all the same.
    if (r < 0) {
        status_ = ExitStatus{-1};
        return true;
    }
    return false;
}

bool ChildProcess::running() { return pid_ >= 0 && !reap(WNOHANG); }

std::optional<ExitStatus> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    if (pid_ < 0) return std::nullopt;
    waitUntil([this] { return reap(WNOHANG); }, timeout, 10ms);
    return status_;
}

bool ChildProcess::signal(int sig) {
    if (!running()) return false;
    return ::kill(pid_, sig) == 0;
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ < 0 || !running()) return;
    ::kill(pid_, SIGTERM);
    if (waitExit(grace)) return;
    ::kill(pid_, SIGKILL);
    reap(0);
}

CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::filesystem::path& log, std::chrono::milliseconds timeout) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    SpawnOptions options{argv, env, log};
    options.stdoutFd = out[1];
    CommandResult result;
    ChildProcess child;
    try {
        child = ChildProcess(options);
    } catch (...) {
        ::close(out[0]);
        ::close(out[1]);
        throw;
    }
    ::close(out[1]);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buffer[4096];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<size_t>(got));
    }
    ::close(out[0]);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    result.status = child.waitExit(std::max(left, 0ms));
    child.stop();
    return result;
}

void setVariable(std::vector<std::string>& env, const std::string& name, const std::string& value) {
    const std::string prefix = name + "=";
    std::erase_if(env, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    env.push_back(prefix + value);
}

}  // namespace murvo::e2e
