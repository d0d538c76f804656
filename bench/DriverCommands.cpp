/*
 * Answers benchmark commands from standard input by driving the main window's own controls and
 * timing the steps. The constructor prepares the window, prints the ready line and only then lets
 * the notifier deliver input. readInput() cuts the bytes into lines, passes each to handle() and
 * prints the answer before taking the next. Commands that change the window call settle(), so the
 * work they post is done before the answer is put together.
 */
#include "bench/DriverCommands.h"

#include "scheduler/IntervalTable.h"
#include "shell/ShellTexts.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

namespace murvo::bench {

namespace {

using Clock = std::chrono::steady_clock;

long long microseconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); }

// Runs what the last step posted (repaints, layout) until nothing is left,
// so that it is counted with the step and not with whatever comes next.
void settle() {
    QCoreApplication::sendPostedEvents();
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    // processEvents() returns false once it finds nothing to do, and without WaitForMoreEvents it
    // does not block. The limit of 1000 rounds ends the loop even if the window keeps producing
    // events.
    for (int round = 0; round < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
    }
}

// The name includes its colon. strtol skips the blanks after it and stops at the unit, so "VmRSS:
// 51200 kB" gives 51200. A missing field gives -1.
long statusField(const std::string& status, const char* name) {
    const auto at = status.find(name);
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + std::strlen(name), nullptr, 10);
}

// "<VmRSS KiB> <VmHWM KiB>"
std::string memory() {
    std::ifstream in("/proc/self/status");
    std::stringstream text;
    text << in.rdbuf();
    return std::to_string(statusField(text.str(), "VmRSS:")) + " " + std::to_string(statusField(text.str(), "VmHWM:"));
}

}  // namespace

DriverCommands::DriverCommands(app::MainWindow& window, const QString& backend, const WallpaperCalls& calls)
    : window_(window), calls_(calls), input_(STDIN_FILENO, QSocketNotifier::Read) {
    // Commands wait until the start-up work has settled and "ready" is out.
    input_.setEnabled(false);
    window_.composer().setTitleShown(true);
    window_.composer().setCalendarShown(true);
    platform::TextBox& title = *window_.controls().titleText;
    if (title.text().isEmpty()) title.setText(QString::fromUtf8(shell::kTitlePrompt));
    QObject::connect(&input_, &QSocketNotifier::activated, [this] { readInput(); });
    settle();
    std::printf("ready %s %d %dx%d\n", qPrintable(backend), window_.controls().wallpaperList->listCount(),
                window_.composer().composition().size().width(), window_.composer().composition().size().height());
    // Standard output is block-buffered when it is a pipe, so without the flush the runner would
    // wait for a line still held here.
    std::fflush(stdout);
    input_.setEnabled(true);
}

void DriverCommands::readInput() {
    char chunk[4096];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // Zero is end of input, a negative value a failed read. The notifier has to go off in both
    // cases, as a descriptor at its end stays readable and would activate it again and again.
    if (got <= 0) {
        // The runner went away: end like a closed program.
        input_.setEnabled(false);
        window_.unload();
        return;
    }
    // One read may bring several lines or part of one: "memory\nusa" answers memory and keeps
    // "usa" until the rest arrives.
    buffered_.append(chunk, size_t(got));
    // No command is read while one runs, even when its settling step runs the event loop.
    input_.setEnabled(false);
    for (auto end = buffered_.find('\n'); end != std::string::npos; end = buffered_.find('\n')) {
        const std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        const std::string answer = handle(line);
        std::printf("%s\n", answer.c_str());
        std::fflush(stdout);
        // The answer is already flushed when the window unloads. Lines after quit are dropped, and
        // the notifier stays off.
        if (line == "quit") {
            window_.unload();
            return;
        }
    }
    input_.setEnabled(true);
}

std::string DriverCommands::handle(const std::string& line) {
    const auto space = line.find(' ');
    const std::string verb = line.substr(0, space);
    // Everything after the first space is one argument, so file and folder names may contain
    // spaces.
    const QString argument = space == std::string::npos ? QString() : QString::fromStdString(line.substr(space + 1));
    if (verb == "change") return change(argument);
    if (verb == "refresh") return refresh(argument);
    // toInt() gives 0 for a missing or unreadable number, so a bare "idle" asks for interval 0.
    if (verb == "idle") return idle(argument.toInt());
    if (verb == "quit") return "ok";
    if (verb == "memory") return "ok " + memory();
    if (verb == "usage") {
        // All threads, also those that have ended (the pool's idle ones do).
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
                              usage.ru_stime.tv_usec;
        return "ok " + std::to_string(cpu) + " " + std::to_string(usage.ru_nvcsw) + " " + std::to_string(calls_.count);
    }
    if (verb == "resetpeak") {
        // 5 resets the peak resident set size to the current one.
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        // Flushed before the test, so that a refused write shows in the stream's state and
        // memory() reads the values after the reset.
        clear.flush();
        return clear ? "ok " + memory() : "error cannot write /proc/self/clear_refs";
    }
    return "error unknown command " + verb;
}

std::string DriverCommands::change(const QString& file) {
    const int row = window_.wallpapers().positionOf(file);
    if (row < 0) return "error no library entry " + file.toStdString();
    const Clock::time_point start = Clock::now();
    window_.controls().wallpaperList->setListIndex(row);
    const Clock::time_point selected = Clock::now();
    window_.composer().apply();
    const Clock::time_point applied = Clock::now();
    settle();
    const Clock::time_point settled = Clock::now();
    if (!calls_.lastOk) return "error the desktop wallpaper was not set";
    // Each span is cut to whole microseconds separately, so the total can exceed the sum of the
    // parts: three spans of 1.6 us print 1 each, but 4 in total.
    return "ok " + std::to_string(microseconds(settled - start)) + " " + std::to_string(microseconds(selected - start)) +
           " " + std::to_string(microseconds(applied - selected)) + " " + std::to_string(microseconds(settled - applied));
}

std::string DriverCommands::refresh(const QString& folder) {
    const Clock::time_point start = Clock::now();
    window_.wallpapers().refresh(folder);
    settle();
    const Clock::time_point done = Clock::now();
    return "ok " + std::to_string(microseconds(done - start)) + " " + std::to_string(window_.controls().wallpaperList->listCount());
}

std::string DriverCommands::idle(int seconds) {
    const int position = scheduler::positionOfInterval(seconds);
    if (position < 0) return "error no such interval";
    window_.controls().intervalChoice->setListIndex(position);
    if (window_.wallpapers().count() < 1) return "error the library is empty";
    const std::string changed = change(window_.wallpapers().fileName(1));
    // rfind from position 0 only tests the prefix. An error is passed on unchanged and the window
    // is not minimised; on success the timings are dropped.
    if (changed.rfind("ok", 0) != 0) return changed;
    // The minimise command: into the notification area.
    window_.tray().minimise();
    settle();
    return std::string("ok ") + (window_.changer().running() ? "1" : "0");
}

}  // namespace murvo::bench
