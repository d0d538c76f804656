/*
 * Starts child processes with posix_spawnp, talks to them over pipes and collects their exit
 * status. The constructor sets up descriptors, signals and environment; after that reap() is the
 * one place that calls waitpid, and running(), waitExit(), signal() and stop() go through it. Once
 * status_ is set the pid is neither waited for nor signalled again, since the system may have
 * given it to another process. runCommand() uses a ChildProcess to capture the output of one
 * command, while sampleProcess() only reads /proc and needs no ChildProcess.
 */
#include "support/xsession/Process.h"

#include "support/xsession/Wait.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvo::testing {

namespace fs = std::filesystem;

bool ExitStatus::exited() const { return WIFEXITED(raw); }
// On Linux a raw status of 256 is exit code 1, and a raw 9 is death by signal 9.
int ExitStatus::code() const { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }
int ExitStatus::signal() const { return WIFSIGNALED(raw) ? WTERMSIG(raw) : 0; }

std::string ExitStatus::text() const {
    if (exited()) return "exit " + std::to_string(code());
    if (signal() != 0) return "signal " + std::to_string(signal()) + " (" + ::strsignal(signal()) + ")";
    return "status " + std::to_string(raw);
}

namespace {

// The result points into strings, which must outlive it unchanged. The closing null marks the end
// of the list for the spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

void closeAll(std::initializer_list<int> fds) {
    for (const int fd : fds)
        if (fd >= 0) ::close(fd);
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the number after "name:", so "VmRSS:   5120 kB" gives 5120: strtol skips the blanks and
// stops at the unit. A missing field counts as 0.
long statusField(const std::string& status, const std::string& name) {
    const auto at = status.find(name + ":");
    if (at == std::string::npos) return 0;
    return std::strtol(status.c_str() + at + name.size() + 1, nullptr, 10);
}

}  // namespace

void setVariable(Environment& env, const std::string& name, const std::string& value) {
    const std::string prefix = name + "=";
    // The prefix includes the "=", so setting HOME leaves a HOMEDIR entry alone.
    std::erase_if(env, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    env.push_back(prefix + value);
}

ChildProcess::ChildProcess(const SpawnOptions& options) {
    // Timed from before anything is opened, as a start-up measure wants.
    started_ = std::chrono::steady_clock::now();
    if (options.argv.empty()) throw std::runtime_error("no program to start");
    // Opened for appending because several children may share one log, and each write must land
    // after what the others wrote.
    const int logFd = ::open(options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("cannot open log " + options.log.string());
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (options.pipes && (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)) {
        closeAll({logFd, in[0], in[1]});
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.pipes) {
        // The descriptors opened here are close-on-exec, but the copies made by dup2 are not, so
        // the child keeps just the numbers it is meant to have.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, options.stdoutFd >= 0 ? options.stdoutFd : logFd, 1);
    }
    posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    if (options.fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.fd3, 3);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    // Blocked and ignored signals survive an exec. If the child inherited a blocked SIGTERM,
    // stop() would have to wait out its grace time and kill it.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The spawn wants pointers to non-const characters, so it gets copies, which live until the
    // call is over.
    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = options.env;
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(env);
    const int error = ::posix_spawnp(&pid_, argv[0].c_str(), &actions, &attributes, argvPointers.data(),
                                     envPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. Were out[1] left open here, readLine() would never see
    // the end of the child's output.
    closeAll({logFd, in[0], out[1]});
    in_ = in[1];
    out_ = out[0];
    if (error != 0) {
        // The destructor does not run when a constructor throws, so the pipe ends stored just
        // above are closed by hand.
        pid_ = -1;
        closePipes();
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess() { stop(); }

// The source is left with no pid and no descriptors, so its destructor neither stops the child nor
// closes the pipes now held here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      status_(std::exchange(other.status_, std::nullopt)),
      started_(other.started_),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      buffered_(std::move(other.buffered_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended first, which can take the whole default grace time.
        stop();
        pid_ = std::exchange(other.pid_, -1);
        status_ = std::exchange(other.status_, std::nullopt);
        started_ = other.started_;
        in_ = std::exchange(other.in_, -1);
        out_ = std::exchange(other.out_, -1);
        buffered_ = std::move(other.buffered_);
    }
    return *this;
}

bool ChildProcess::reap(int flags) {
    // Having no child, or one already reaped, counts as done, so callers may ask again at no risk
    // of waiting on a reused pid.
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
        // A raw -1 reads as neither an exit nor a signal: code() gives -1, signal() gives 0 and
        // text() gives "status -1".
        status_ = ExitStatus{-1};
        return true;
    }
    return false;
}

bool ChildProcess::running() { return pid_ >= 0 && !reap(WNOHANG); }

std::optional<ExitStatus> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    if (pid_ < 0) return std::nullopt;
    // waitUntil() tests before it looks at the clock, so even a zero timeout reaps a child that
    // has already ended.
    waitUntil([this] { return reap(WNOHANG); }, timeout, 5ms);
    return status_;
}

bool ChildProcess::signal(int sig) {
    // Until it is reaped, an ended child keeps its pid, so a pid that running() has just confirmed
    // cannot belong to another process.
    if (!running()) return false;
    return ::kill(pid_, sig) == 0;
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ >= 0 && running()) {
        ::kill(pid_, SIGTERM);
        if (!waitExit(grace)) {
            ::kill(pid_, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait may block until the child is gone.
            reap(0);
        }
    }
    closePipes();
}

void ChildProcess::closePipes() {
    if (in_ >= 0) ::close(std::exchange(in_, -1));
    if (out_ >= 0) ::close(std::exchange(out_, -1));
}

void ChildProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    // A write to a pipe may take only part of the text; the loop goes on from done. It blocks
    // while the pipe is full.
    while (done < text.size()) {
        const ssize_t n = in_ < 0 ? -1 : ::write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the child no longer reads its input");
        done += size_t(n);
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer is searched before the clock is read, so a line that has already arrived is
        // returned even with a zero timeout.
        const auto end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            // What follows the newline stays for the next call: after a read of "a\nb" this
            // returns "a" and keeps "b".
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        const int n = ::poll(&p, 1, int(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // At the end of the output an unfinished last line stays in the buffer and is not
        // returned.
        if (got <= 0) return std::nullopt;
        buffered_.append(chunk, size_t(got));
    }
}

CommandResult runCommand(const std::vector<std::string>& argv, const Environment& env, const fs::path& log,
                         std::chrono::milliseconds timeout) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    SpawnOptions options{argv, env, log};
    // The write end goes to the child and is closed here after the spawn, so that reading can
    // reach the end of the output.
    options.stdoutFd = out[1];
    CommandResult result;
    ChildProcess child;
    try {
        child = ChildProcess(options);
    } catch (...) {
        closeAll({out[0], out[1]});
        throw;
    }
    ::close(out[1]);

    // One deadline covers both reading and waiting. The output is drained first, because a child
    // facing a full pipe would block and never exit.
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
    // A child that closed its stdout but still runs gets the time that is left. If it outlasts
    // that, the status stays empty and stop() ends it.
    result.status = child.waitExit(std::max(left, 0ms));
    child.stop();
    return result;
}

std::optional<ProcessSample> sampleProcess(pid_t pid) {
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    const std::string status = readText(proc / "status");
    // The status file of a process that no longer exists cannot be opened and reads as empty.
    if (status.empty()) return std::nullopt;
    ProcessSample sample;
    sample.rssKiB = statusField(status, "VmRSS");
    sample.peakKiB = statusField(status, "VmHWM");
    std::error_code error;
    // Only threads present now are counted. One that ends during the loop has unreadable files and
    // adds nothing.
    for (const fs::directory_entry& task : fs::directory_iterator(proc / "task", error)) {
        // schedstat: nanoseconds on a CPU, nanoseconds waiting, time slices.
        std::istringstream schedstat(readText(task.path() / "schedstat"));
        long long runNs = 0;
        // 2500000000 ns become 2.5 seconds.
        if (schedstat >> runNs) sample.cpuSeconds += double(runNs) / 1e9;
        // The name also occurs inside "nonvoluntary_ctxt_switches", but the kernel prints the
        // voluntary line first and the search takes the first match.
        sample.wakeups += statusField(readText(task.path() / "status"), "voluntary_ctxt_switches");
    }
    return sample;
}

}  // namespace murvo::testing
