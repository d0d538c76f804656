#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Runs commands as child processes (QProcess), stopping one that has not
// ended after timeoutMs.
class ProcessRunner final : public CommandRunner {
public:
    explicit ProcessRunner(int timeoutMs = 15000) : timeoutMs_(timeoutMs) {}
    CommandOutcome run(const QStringList& argv) override;
    bool has(const QString& program) const override;

private:
    int timeoutMs_;
};

}  // namespace murvo::platform::wallpaper
