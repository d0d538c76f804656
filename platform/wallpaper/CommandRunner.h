#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace murvo::platform::wallpaper {

struct CommandOutcome {
    bool started = false;  // the program was found and started
    int exitCode = -1;     // -1 when it crashed or was stopped
    QByteArray output;     // its standard output

    bool succeeded() const { return started && exitCode == 0; }
};

// Runs desktop tools. A command is an argument vector, never a shell text, so
// a file name can hold any character without changing what runs.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs argv[0] (looked up in PATH) with the other entries as its
    // arguments and waits for its end. Not started, crashed or timed out
    // shows in the outcome; it never throws.
    virtual CommandOutcome run(const QStringList& argv) = 0;
    // Whether program is found in PATH.
    virtual bool has(const QString& program) const = 0;
};

// Runs commands as child processes (QProcess). One that has not ended within
// its tool's time (timeoutMs) is killed by its pid, the runner's own child
// only, and counts as not succeeded.
class ProcessRunner final : public CommandRunner {
public:
    // Every tool gets timeoutMs; without it, each gets its own (timeoutMs()).
    explicit ProcessRunner(std::optional<int> timeoutMs = std::nullopt) : timeoutMs_(timeoutMs) {}
    CommandOutcome run(const QStringList& argv) override;
    bool has(const QString& program) const override;

    // How long program (a name, no path) may take:
    //   pcmanfm, pcmanfm-qt  1 s  --set-wallpaper only hands the file to the
    //                             running desktop; one that stays up has become
    //                             a file manager and never ends
    //   dbus-send            4 s  plasmashell runs the script over every
    //                             screen and activity before it answers
    //   everything else      3 s  gsettings, xfconf-query and the like: a
    //                             settings write, at most starting their
    //                             settings daemon on the session bus
    static int timeoutMs(const QString& program);

private:
    std::optional<int> timeoutMs_;
};

}  // namespace murvo::platform::wallpaper
