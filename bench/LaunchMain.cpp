// Runs one command and reports its wall time, peak memory and CPU:
//   murvo_bench_launch <timeout ms> <program> [arguments...]
// prints "<seconds> <peak KiB> <exit code> <CPU seconds>" (exit code -1 when
// it did not exit normally or ran out of time, and was killed; CPU is its
// ru_utime + ru_stime, every thread).
//
// A child's ru_maxrss counts the memory of whoever spawned it until its exec
// (posix_spawn shares the spawner's memory, fork copies it), so the suite,
// which holds pictures, cannot spawn the peers itself: this small program
// does, and what it adds is less than any peer's own size.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: murvo_bench_launch <timeout ms> <program> [arguments...]\n");
        return 2;
    }
    const int timeout = std::atoi(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // Its output goes with our errors: our own output is the one line of results.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    const int error = posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "murvo_bench_launch: cannot start %s\n", argv[2]);
        return 1;
    }
    // The end of the child makes its pidfd readable: an exact end time, and
    // the timeout still holds.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    bool late = false;
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int n;
        do {
            n = poll(&p, 1, timeout);
        } while (n < 0 && errno == EINTR);
        close(pidfd);
        if (n == 0) {
            late = true;
            kill(pid, SIGKILL);
        }
    }
    int status = 0;
    rusage usage{};
    pid_t reaped;
    do {
        reaped = wait4(pid, &status, 0, &usage);
    } while (reaped < 0 && errno == EINTR);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = !late && reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::printf("%.6f %ld %d %.6f\n", seconds, usage.ru_maxrss, code, cpu);
    return 0;
}
