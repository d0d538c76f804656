#include "platform/wallpaper/CopyingWallpaper.h"

#include "platform/FileNames.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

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
        if (copy.isEmpty()) return false;
        if (!show(copy)) {
            copies_.remove(copy);
            return false;
        }
        copies_.removeAllBut(copy);
        return true;
    }
    const bool each = perMonitor() && !pictures.monitors.empty();
    copy = copies_.place(bmpPath);
    if (copy.isEmpty() && isPlainFile(bmpPath)) {
        // No room for a copy (the data folder cannot be written): the files
        // themselves still change the picture, though a desktop that caches
        // by path may not notice a second time.
        const QString file = QFileInfo(bmpPath).absoluteFilePath();
        if (!(each ? showEach(file, pictures.monitors) : show(file))) return false;
        copies_.removeAllBut(QString());
        return true;
    }
    if (copy.isEmpty()) return false;
    QStringList made{copy};
    std::vector<MonitorPicture> monitors;
    if (each) {
        // One copy per distinct file; a monitor whose file cannot be copied
        // shows the primary's.
        QHash<QString, QString> copyOf{{bmpPath, copy}};
        for (const MonitorPicture& m : pictures.monitors) {
            auto known = copyOf.constFind(m.file);
            if (known == copyOf.constEnd()) {
                const QString placed = copies_.place(m.file);
                if (!placed.isEmpty()) made << placed;
                known = copyOf.insert(m.file, placed.isEmpty() ? copy : placed);
            }
            monitors.push_back({m.monitor, *known});
        }
    }
    if (!(each ? showEach(copy, monitors) : show(copy))) {
        for (const QString& m : made) copies_.remove(m);
        return false;
    }
    copies_.removeAllBut(made);
    return true;
}

}  // namespace murvo::platform::wallpaper
