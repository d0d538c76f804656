#include "platform/wallpaper/CommandRunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace murvo::platform::wallpaper {

CommandOutcome ProcessRunner::run(const QStringList& argv) {
    CommandOutcome outcome;
    if (argv.isEmpty()) return outcome;
    const QString program = QStandardPaths::findExecutable(argv.first());
    if (program.isEmpty()) return outcome;

    QProcess process;
    process.setProgram(program);
    process.setArguments(argv.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeoutMs_)) return outcome;
    outcome.started = true;
    if (!process.waitForFinished(timeoutMs_)) {
        process.kill();
        process.waitForFinished(2000);
        return outcome;
    }
    outcome.output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit) outcome.exitCode = process.exitCode();
    return outcome;
}

bool ProcessRunner::has(const QString& program) const {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace murvo::platform::wallpaper
