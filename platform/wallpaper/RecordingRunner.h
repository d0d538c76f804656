#pragma once

#include "platform/wallpaper/CommandRunner.h"

#include <functional>
#include <utility>
#include <vector>

namespace murvo::platform::wallpaper {

// A command runner for tests: it records every command and answers as
// scripted, running nothing.
class RecordingRunner final : public CommandRunner {
public:
    struct Answer {
        int exitCode = 0;
        QByteArray output;
    };

    // Commands beginning with prefix answer this (the first matching rule
    // wins); the others exit 0 with no output.
    void answer(QStringList prefix, Answer answer) { rules_.emplace_back(std::move(prefix), std::move(answer)); }
    void clearAnswers() { rules_.clear(); }
    // program is treated as not installed: has() is false, run() does not start it.
    void uninstall(const QString& program) { missing_ << program; }

    CommandOutcome run(const QStringList& argv) override {
        commands.push_back(argv);
        if (onRun) onRun(argv);
        if (argv.isEmpty() || !has(argv.first())) return {};
        for (const auto& [prefix, answer] : rules_) {
            if (argv.mid(0, prefix.size()) == prefix) return {true, answer.exitCode, answer.output};
        }
        return {true, 0, {}};
    }
    bool has(const QString& program) const override { return !missing_.contains(program); }

    std::vector<QStringList> commands;
    // Called with each command as it runs, to look at the files it is given.
    std::function<void(const QStringList&)> onRun;

private:
    std::vector<std::pair<QStringList, Answer>> rules_;
    QStringList missing_;
};

}  // namespace murvo::platform::wallpaper
