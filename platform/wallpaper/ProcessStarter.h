#pragma once

#include <QString>
#include <QStringList>

namespace murvo::platform::wallpaper {

// Starts programs that outlive the change that started them (a wallpaper
// drawer such as swaybg), and ends them again by pid.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts argv[0] (looked up in PATH) detached from this program, so it
    // keeps running after the program's exit. Its pid, or 0 when it could not
    // be started.
    virtual qint64 start(const QStringList& argv) = 0;
    // Waits up to ms while pid keeps running; false as soon as it has ended.
    virtual bool keepsRunning(qint64 pid, int ms) = 0;
    // Ends pid when it is still a running program, started as program
    // (checked first, so a pid reused by another program is left alone).
    virtual void stop(qint64 pid, const QString& program) = 0;
    // Whether program is found in PATH.
    virtual bool has(const QString& program) const = 0;
};

// The real thing: detached child processes, ended with SIGTERM.
class DetachedStarter final : public ProcessStarter {
public:
    qint64 start(const QStringList& argv) override;
    bool keepsRunning(qint64 pid, int ms) override;
    void stop(qint64 pid, const QString& program) override;
    bool has(const QString& program) const override;
};

}  // namespace murvo::platform::wallpaper
