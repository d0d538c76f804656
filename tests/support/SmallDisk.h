#pragma once

// A small tmpfs mounted over a test's folder while it lives, so that a test
// can fill a disk to its last block or make it read-only. Mounting needs the
// superuser; where it is refused, mounted() is false and whyNot() says why.
// The mount is undone by its path at the end.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace murvo::testing {

class SmallDisk {
public:
    // folder must exist; what it held is hidden while the disk is mounted.
    explicit SmallDisk(QString folder, int kibibytes = 64) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            whyNot_ = QStringLiteral("mounting a tmpfs needs the superuser");
            return;
        }
        mounted_ = run({"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kibibytes), "tmpfs", folder_});
    }
    ~SmallDisk() {
        if (mounted_) unmount();
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }

    // Writes a filler file until the disk takes no more byte.
    void fill() {
        const QByteArray path = QFile::encodeName(folder_ + QStringLiteral("/filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.data(), size) == ssize_t(size)) {
            }
        ::close(fd);
    }

    // Makes the disk read-only, for everyone the superuser included.
    bool makeReadOnly() { return run({"-o", "remount,ro", folder_}); }

private:
    bool run(const QStringList& arguments) {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            whyNot_ = QStringLiteral("mount %1 failed: %2")
                          .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(mount.readAllStandardError()));
            if (mount.state() != QProcess::NotRunning) {
                mount.kill();
                mount.waitForFinished();
            }
            return false;
        }
        return true;
    }
    void unmount() {
        QProcess umount;
        umount.start(QStringLiteral("umount"), {folder_});
        umount.waitForFinished(10000);
    }

    QString folder_;
    bool mounted_ = false;
    QString whyNot_;
};

}  // namespace murvo::testing
