#include "platform/wallpaper/PcmanfmWallpaper.h"

namespace murvo::platform::wallpaper {

std::unique_ptr<PcmanfmWallpaper> PcmanfmWallpaper::lxqt(std::shared_ptr<CommandRunner> runner,
                                                         WallpaperCopies copies, QColor desktopColour,
                                                         std::function<QSize()> screenSize) {
    return std::make_unique<PcmanfmWallpaper>(QStringLiteral("lxqt"), QStringLiteral("pcmanfm-qt"), std::move(runner),
                                              std::move(copies), desktopColour, std::move(screenSize));
}

std::unique_ptr<PcmanfmWallpaper> PcmanfmWallpaper::lxde(std::shared_ptr<CommandRunner> runner,
                                                         WallpaperCopies copies, QColor desktopColour,
                                                         std::function<QSize()> screenSize) {
    return std::make_unique<PcmanfmWallpaper>(QStringLiteral("lxde"), QStringLiteral("pcmanfm"), std::move(runner),
                                              std::move(copies), desktopColour, std::move(screenSize));
}

bool PcmanfmWallpaper::show(const QString& file) {
    // The copies are absolute paths, so the file can never be read as an option.
    return runner().run({tool(), QStringLiteral("--set-wallpaper"), file}).succeeded();
}

QImage PcmanfmWallpaper::plainPicture() const {
    const QSize size = screenSize_ ? screenSize_() : QSize();
    QImage plain(size.isEmpty() ? QSize(1024, 768) : size, QImage::Format_RGB32);
    plain.fill(colour_);
    return plain;
}

}  // namespace murvo::platform::wallpaper
