#include "InstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace murvo::platform {

namespace {

QString runtimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime);
    return QDir::tempPath();
}

}  // namespace

InstanceGuard::InstanceGuard(const QString& exePath) {
    const QByteArray key = QCryptographicHash::hash(exePath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    lockPath_ = QStringLiteral("%1/murvo-%2-%3.lock")
                    .arg(runtimeFolder())
                    .arg(::getuid())
                    .arg(QString::fromLatin1(key));
}

InstanceGuard::~InstanceGuard() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceGuard::acquire() {
    if (fd_ >= 0) return true;
    const int fd = ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace murvo::platform
