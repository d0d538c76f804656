#include "platform/wallpaper/CommandRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace murvo::platform::wallpaper {

CommandOutcome ProcessRunner::run(const QStringList& argv) {
    CommandOutcome outcome;
    if (argv.isEmpty()) return outcome;
    const QString program = QStandardPaths::findExecutable(argv.first());
    if (program.isEmpty()) return outcome;

    const int timeout = timeoutMs_ ? *timeoutMs_ : timeoutMs(QFileInfo(argv.first()).fileName());
    QProcess process;
    process.setProgram(program);
    process.setArguments(argv.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeout)) return outcome;
    outcome.started = true;
    if (!process.waitForFinished(timeout)) {
        // SIGKILL to the child's pid; it cannot hold the change up any longer.
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit) outcome.exitCode = process.exitCode();
    return outcome;
}

int ProcessRunner::timeoutMs(const QString& program) {
    if (program == QLatin1String("pcmanfm") || program == QLatin1String("pcmanfm-qt")) return 1000;
    if (program == QLatin1String("dbus-send")) return 4000;
    return 3000;
}

bool ProcessRunner::has(const QString& program) const {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace murvo::platform::wallpaper
