#include "platform/wallpaper/ProcessStarter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <sys/types.h>

namespace murvo::platform::wallpaper {

namespace {

// Whether the process runs: it exists and has not ended (no zombie).
bool running(qint64 pid) {
    if (pid <= 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // "pid (name) S ...": the state follows the last parenthesis, as the
    // name may hold any character.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

// A running process's first argument; empty when there is none. A process
// caught in the middle of starting its program shows none for a moment.
QString runningProgram(qint64 pid) {
    if (!running(pid)) return {};
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);
    QFile cmdline(dir + QStringLiteral("cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) return {};
    const QByteArray argv0 = cmdline.readAll().split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
}

}  // namespace

qint64 DetachedStarter::start(const QStringList& argv) {
    if (argv.isEmpty()) return 0;
    const QString program = QStandardPaths::findExecutable(argv.first());
    if (program.isEmpty()) return 0;
    QProcess process;
    process.setProgram(program);
    process.setArguments(argv.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    qint64 pid = 0;
    return process.startDetached(&pid) ? pid : 0;
}

bool DetachedStarter::keepsRunning(qint64 pid, int ms) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Not by its program's name: one just started may not show it yet.
        if (!running(pid)) return false;
        if (waited.elapsed() >= ms) return true;
        QThread::msleep(20);
    }
}

void DetachedStarter::stop(qint64 pid, const QString& program) {
    // An ended pid yields an empty name, which matches no named program, so no signal is sent.
    if (runningProgram(pid) == QFileInfo(program).fileName()) ::kill(pid_t(pid), SIGTERM);
}

bool DetachedStarter::has(const QString& program) const { return !QStandardPaths::findExecutable(program).isEmpty(); }

}  // namespace murvo::platform::wallpaper
