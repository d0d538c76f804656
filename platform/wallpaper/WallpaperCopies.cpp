#include "platform/wallpaper/WallpaperCopies.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace murvo::platform::wallpaper {

namespace {

const QString kPrefix = QStringLiteral("wallpaper-");
const QString kPartial = QStringLiteral(".part");

// Writes through a partial name and renames, so the desktop never sees a
// half-written picture under the name it was given.
template <class Write>
QString placeVia(const QString& path, Write&& write) {
    if (path.isEmpty()) return {};
    const QString partial = path + kPartial;
    QFile::remove(partial);
    if (!write(partial) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        return {};
    }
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
        if (!QFileInfo::exists(path) && !QFileInfo::exists(path + kPartial)) return path;
    }
}

QString WallpaperCopies::place(const QString& source) {
    if (!QFileInfo(source).isFile()) return {};
    const QString suffix = QFileInfo(source).suffix();
    return placeVia(freshPath(QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("bmp") : suffix)),
                    [&](const QString& partial) { return QFile::copy(source, partial); });
}

QString WallpaperCopies::placeImage(const QImage& image) {
    if (image.isNull()) return {};
    return placeVia(freshPath(QStringLiteral(".bmp")),
                    [&](const QString& partial) { return image.save(partial, "BMP"); });
}

void WallpaperCopies::removeAllBut(const QString& keep) {
    const QString kept = QFileInfo(keep).fileName();
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (name != kept) QFile::remove(dir.filePath(name));
    }
}

void WallpaperCopies::remove(const QString& copy) {
    if (!copy.isEmpty()) QFile::remove(copy);
}

}  // namespace murvo::platform::wallpaper
