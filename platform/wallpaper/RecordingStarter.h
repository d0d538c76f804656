#pragma once

#include "platform/wallpaper/ProcessStarter.h"

#include <set>
#include <vector>

namespace murvo::platform::wallpaper {

// A process starter for tests: it records what it starts and stops, and
// keeps a set of "running" pids, running nothing.
class RecordingStarter final : public ProcessStarter {
public:
    qint64 start(const QStringList& argv) override {
        started.push_back(argv);
        if (argv.isEmpty() || !has(argv.first())) return 0;
        const qint64 pid = nextPid_++;
        if (!dies) running.insert(pid);
        return pid;
    }
    bool keepsRunning(qint64 pid, int) override { return running.count(pid) != 0; }
    void stop(qint64 pid, const QString& program) override {
        stopped.push_back(pid);
        if (program == QLatin1String("swaybg")) running.erase(pid);
    }
    bool has(const QString& program) const override { return !missing.contains(program); }

    std::vector<QStringList> started;
    std::vector<qint64> stopped;
    std::set<qint64> running;
    // What it starts ends at once (a picture it cannot read, say).
    bool dies = false;
    QStringList missing;

private:
    qint64 nextPid_ = 1000;
};

}  // namespace murvo::platform::wallpaper
