#include "platform/wallpaper/CopyingWallpaper.h"

#include "platform/FileNames.h"

#include <QFileInfo>

namespace murvo::platform::wallpaper {

QString CopyingWallpaper::whyNot() const {
    return canSet() ? QString() : tool_ + QStringLiteral(" is not installed (not found in PATH)");
}

bool CopyingWallpaper::set(const WallpaperPictures& pictures) {
    const QString& bmpPath = pictures.primaryFile;
    QString copy;
    if (bmpPath.isEmpty()) {
        const QImage plain = plainPicture();
        if (plain.isNull()) {
            if (!clear()) return false;
            copies_.removeAllBut(QString());
            return true;
        }
        copy = copies_.placeImage(plain);
    } else {
        copy = copies_.place(bmpPath);
        if (copy.isEmpty() && isPlainFile(bmpPath)) {
            // No room for a copy (the data folder cannot be written): the file
            // itself still changes the picture, though a desktop that caches by
            // path may not notice a second time.
            if (!show(QFileInfo(bmpPath).absoluteFilePath())) return false;
            copies_.removeAllBut(QString());
            return true;
        }
    }
    if (copy.isEmpty()) return false;
    if (!show(copy)) {
        copies_.remove(copy);
        return false;
    }
    copies_.removeAllBut(copy);
    return true;
}

}  // namespace murvo::platform::wallpaper
