#include "InstanceGuard.h"

#include "FileNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace murvo::platform {

namespace {

QString runtimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && fileStatus(fileNameFromBytes(runtime)).exists) return fileNameFromBytes(runtime);
    return QDir::tempPath();
}

// By the path's bytes: two folders whose names differ only in bytes that are
// no UTF-8 are two programs, each with its own lock and bell.
QString instanceFile(const QString& exePath, const char* ending) {
    const QByteArray key =
        QCryptographicHash::hash(fileNameToBytes(exePath), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("%1/murvo-%2-%3.%4")
        .arg(runtimeFolder())
        .arg(::getuid())
        .arg(QString::fromLatin1(key), QString::fromLatin1(ending));
}

// What a second start sends: one line, so that a stray connection that says
// nothing (or something else) brings nothing forward.
constexpr char kRing[] = "show\n";

}  // namespace

InstanceGuard::InstanceGuard(const QString& exePath) : lockPath_(instanceFile(exePath, "lock")) {}

InstanceGuard::~InstanceGuard() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceGuard::acquire() {
    if (fd_ >= 0) return true;
    const int fd = ::open(fileNameToBytes(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

InstanceBell::InstanceBell(const QString& exePath) : socketPath_(instanceFile(exePath, "bell")) {}

InstanceBell::~InstanceBell() = default;

bool InstanceBell::listen(std::function<void()> onRing) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_)) {
        server_.reset();
        return false;
    }
    QLocalServer* server = server_.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onRing = std::move(onRing)] {
        while (QLocalSocket* caller = server->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            const auto hear = [caller, onRing] {
                if (!caller->canReadLine()) return;
                const bool rang = caller->readLine() == kRing;
                caller->disconnectFromServer();
                if (rang && onRing) onRing();
            };
            QObject::connect(caller, &QLocalSocket::readyRead, caller, hear);
            hear();  // the line may be in already
        }
    });
    return true;
}

bool InstanceBell::ring(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kRing);
    // Once in the socket the line reaches the listener, also after this
    // process has ended.
    return socket.waitForBytesWritten(timeoutMs);
}

}  // namespace murvo::platform
