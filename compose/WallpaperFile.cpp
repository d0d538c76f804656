#include "WallpaperFile.h"

#include <QSaveFile>

namespace murvo::compose {

bool saveWallpaperFile(const QImage& composition, const QString& path) {
    if (composition.isNull()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QImage opaque = composition.format() == QImage::Format_RGB32
                              ? composition
                              : composition.convertToFormat(QImage::Format_RGB32);
    if (!opaque.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace murvo::compose
