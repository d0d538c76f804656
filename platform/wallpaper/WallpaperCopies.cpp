#include "platform/wallpaper/WallpaperCopies.h"

#include "platform/FileNames.h"
#include "platform/StoredFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace murvo::platform::wallpaper {

namespace {

const QString kPrefix = QStringLiteral("wallpaper-");

// Hands what QImage writes to the checked writer, so the picture is never
// held whole in memory a second time.
class WriterDevice final : public QIODevice {
public:
    explicit WriterDevice(storedfile::Writer& writer) : writer_(writer) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override { return writer_.write(data, size) ? size : -1; }

private:
    storedfile::Writer& writer_;
};

// Written under a temporary name of ours and renamed, so the desktop never
// sees a half-written picture under the name it was given. Not forced to the
// disk: the copy is made again on the next apply, and syncing megabytes on
// every change would cost more than making it.
QString placeVia(const QString& path, const std::function<bool(storedfile::Writer&)>& write) {
    if (path.isEmpty() || !storedfile::replaceBy(path, write, storedfile::Sync::No)) return {};
    return path;
}

}  // namespace

QString WallpaperCopies::defaultFolder(const QString& backend) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Murvo/wallpapers/") + backend;
}

QString WallpaperCopies::freshPath(const QString& suffix) {
    if (!QDir().mkpath(folder_)) return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int n = 0;; ++n) {
        const QString name = kPrefix + stamp + (n ? QStringLiteral("-%1").arg(n) : QString()) + suffix;
        const QString path = folder_ + QLatin1Char('/') + name;
        if (!fileStatus(path).exists) return path;
    }
}

QString WallpaperCopies::place(const QString& source) {
    if (!isPlainFile(source)) return {};
    const QString suffix = QFileInfo(source).suffix();
    const QString path = freshPath(QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("bmp") : suffix));
    if (path.isEmpty()) return {};
    // A link appears whole or not at all, and never replaces a file; the
    // picture's own link followed, so a link to a link is never made. Across
    // file systems, or where links are refused, the bytes are copied.
    if (placing_ == Placing::LinkWherePossible &&
        linkat(AT_FDCWD, fileNameToBytes(source).constData(), AT_FDCWD, fileNameToBytes(path).constData(),
               AT_SYMLINK_FOLLOW) == 0)
        return path;
    return placeVia(path, [&](storedfile::Writer& writer) {
        const std::unique_ptr<QFile> opened = openFile(source, QIODevice::ReadOnly);
        if (!opened) return false;
        QFile& in = *opened;
        char buffer[1 << 16];
        for (;;) {
            const qint64 got = in.read(buffer, sizeof buffer);
            if (got <= 0) return got == 0;
            if (!writer.write(buffer, got)) return false;
        }
    });
}

QString WallpaperCopies::placeImage(const QImage& image) {
    if (image.isNull()) return {};
    return placeVia(freshPath(QStringLiteral(".bmp")), [&](storedfile::Writer& writer) {
        WriterDevice device(writer);
        return image.save(&device, "BMP");
    });
}

void WallpaperCopies::removeAllBut(const QString& keep) { removeAllBut(QStringList{keep}); }

void WallpaperCopies::removeAllBut(const QStringList& keep) {
    QStringList kept;
    for (const QString& k : keep) kept << QFileInfo(k).fileName();
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (!kept.contains(name)) QFile::remove(dir.filePath(name));
    }
}

void WallpaperCopies::remove(const QString& copy) {
    if (!copy.isEmpty()) QFile::remove(copy);
}

}  // namespace murvo::platform::wallpaper
