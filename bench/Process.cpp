/*
 * Starts child processes with posix_spawn, exchanges text lines with them over pipes, ends and
 * reaps them, and reads memory and CPU figures from /proc. A Child owns the pid and the pipe ends
 * that spawn hands over, and its methods learn of the child's end through reap, which records it
 * so that a collected pid is not waited for or signalled again. runTimed builds on Child: it
 * starts the launcher, reads one result line and then waits for the exit. A Child has no lock
 * around its buffer and state, so one thread should use it at a time.
 */
#include "bench/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

struct Spawned {
    pid_t pid = -1;
    int in = -1;   // our end of its stdin
    int out = -1;  // our end of its stdout
};

// Gives the child exactly env as its environment and sends stderr to log in both modes. The caller
// owns the returned descriptors, which stay -1 without pipes.
Spawned spawn(const std::vector<std::string>& argv, const Environment& env, const fs::path& log, bool pipes, int fd3) {
    if (argv.empty()) throw std::runtime_error("nothing to start");
    // O_APPEND lets several children share one log without overwriting each other. O_CLOEXEC, here
    // and on the pipes, leaves the child only its dup2 copies; otherwise it would hold the write
    // end of its own stdin and never see that end.
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("cannot open " + log.string());
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (pipes && (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)) {
        ::close(logFd);
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipes) {
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, logFd, 1);
    }
    posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals survive an exec. The empty mask and default actions undo that,
    // so the SIGTERM of stop() reaches a child even if this process blocks or ignores it.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args, vars;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    Spawned s;
    // The error comes back as the return value, not in errno. A name without a slash is looked up
    // in this process's PATH, not in the one in env.
    const int error = ::posix_spawnp(&s.pid, argv[0].c_str(), &actions, &attributes, args.data(), vars.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(logFd);
    // The child has its own copies by now. With our copy of out[1] still open, readLine would
    // never see end of file after the child's exit.
    if (pipes) {
        ::close(in[0]);
        ::close(out[1]);
        s.in = in[1];
        s.out = out[0];
    }
    if (error != 0) {
        if (pipes) {
            ::close(s.in);
            ::close(s.out);
        }
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    return s;
}

// Reads to the end rather than by size, since /proc files report size 0. A file that cannot be
// opened gives an empty string.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "VmRSS:  5120 kB" gives 5120, as strtol skips the blanks and stops at the unit; a missing field
// gives 0. The first match counts, even inside a longer name: voluntary_ctxt_switches works
// because its line precedes the nonvoluntary one.
long statusField(const std::string& status, const std::string& name) {
    const auto at = status.find(name + ":");
    if (at == std::string::npos) return 0;
    return std::strtol(status.c_str() + at + name.size() + 1, nullptr, 10);
}

}  // namespace

void setVariable(Environment& env, const std::string& name, const std::string& value) {
    // With the "=" in the prefix, setting HOME leaves an entry such as HOMEPAGE=x alone.
    const std::string prefix = name + "=";
    std::erase_if(env, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    env.push_back(prefix + value);
}

TimedRun runTimed(const fs::path& launcher, const std::vector<std::string>& argv, const Environment& env,
                  const fs::path& log, std::chrono::milliseconds timeout) {
    std::vector<std::string> command{launcher.string(), std::to_string(timeout.count())};
    command.insert(command.end(), argv.begin(), argv.end());
    Child child(command, env, log, true);
    // The launcher gets the timeout itself; the extra 10 s leave it time to report after that.
    const auto line = child.readLine(timeout + 10s);
    child.waitExit(10s);
    TimedRun run;
    if (!line) return run;
    std::istringstream in(*line);
    int code = -1;
    // "0.82 20480 0" gives 0.82 s, 20480 KiB and ok. Without a line, or with fewer than three
    // numbers in it, ok stays false.
    if (in >> run.seconds >> run.peakKiB >> code) run.ok = code == 0;
    return run;
}

Child::Child(const std::vector<std::string>& argv, const Environment& env, const fs::path& log, bool pipes, int fd3) {
    started_ = std::chrono::steady_clock::now();
    const Spawned s = spawn(argv, env, log, pipes, fd3);
    pid_ = s.pid;
    in_ = s.in;
    out_ = s.out;
}

Child::~Child() { stop(); }

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      reaped_(std::exchange(other.reaped_, false)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      buffered_(std::move(other.buffered_)),
      started_(other.started_) {}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // Ends the child held so far, which can block for the whole grace period. Without the self
        // check, assigning a Child to itself would end its own process.
        stop();
        pid_ = std::exchange(other.pid_, -1);
        reaped_ = std::exchange(other.reaped_, false);
        in_ = std::exchange(other.in_, -1);
        out_ = std::exchange(other.out_, -1);
        buffered_ = std::move(other.buffered_);
        started_ = other.started_;
    }
    return *this;
}

// True once there is nothing left to wait for. With WNOHANG it returns false while the child runs;
// with 0 it blocks until the exit.
bool Child::reap(int flags) {
    if (pid_ < 0 || reaped_) return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, flags);
    } while (r < 0 && errno == EINTR);
    // An error other than EINTR, such as ECHILD, also counts as reaped, or waitExit would keep
    // polling for an exit it can never collect.
    if (r == pid_ || r < 0) reaped_ = true;
    return reaped_;
}

bool Child::running() { return pid_ >= 0 && !reap(WNOHANG); }

void Child::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the child no longer reads its input");
        done += size_t(n);
    }
}

// One read may bring several lines: after "a\nb\n" the first call returns "a" and the next finds
// "b" in buffered_ without polling. An unfinished line stays buffered on timeout and is not
// returned at end of file.
std::optional<std::string> Child::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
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
        if (got <= 0) return std::nullopt;
        buffered_.append(chunk, size_t(got));
    }
}

bool Child::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Checks before it looks at the clock, so even a zero timeout notices a child that has already
    // ended.
    while (!reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void Child::closePipes() {
    // The exchange leaves -1 behind, so a second call cannot close a descriptor number that has
    // since been reused.
    if (in_ >= 0) ::close(std::exchange(in_, -1));
    if (out_ >= 0) ::close(std::exchange(out_, -1));
}

void Child::stop(std::chrono::milliseconds grace) {
    // running() has just found the child unreaped, and the kernel keeps a pid until it is reaped,
    // so the signals cannot hit another process.
    if (pid_ >= 0 && running()) {
        ::kill(pid_, SIGTERM);
        if (!waitExit(grace)) {
            ::kill(pid_, SIGKILL);
            reap(0);
        }
    }
    closePipes();
}

// A process that has ended but is not yet reaped still has a status without Vm lines, so its
// sample shows 0 for both sizes.
std::optional<ProcessSample> sampleProcess(pid_t pid) {
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    const std::string status = readText(proc / "status");
    if (status.empty()) return std::nullopt;
    ProcessSample sample;
    sample.rssKiB = statusField(status, "VmRSS");
    sample.peakKiB = statusField(status, "VmHWM");
    std::error_code error;
    // Sums over the threads alive now; a thread that has ended drops out with its time. 1500000000
    // ns adds 1.5 s.
    for (const fs::directory_entry& task : fs::directory_iterator(proc / "task", error)) {
        // schedstat: nanoseconds on a CPU, nanoseconds waiting, time slices.
        std::istringstream schedstat(readText(task.path() / "schedstat"));
        long long runNs = 0;
        if (schedstat >> runNs) sample.cpuSeconds += double(runNs) / 1e9;
        sample.wakeups += statusField(readText(task.path() / "status"), "voluntary_ctxt_switches");
    }
    return sample;
}

}  // namespace murvo::bench
