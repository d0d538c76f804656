#pragma once

#include "platform/wallpaper/CopyingWallpaper.h"

#include <QColor>
#include <QSize>

#include <functional>

namespace murvo::platform::wallpaper {

// LXQt (pcmanfm-qt) and LXDE (pcmanfm) draw the desktop with their file
// manager, which takes a new picture with --set-wallpaper; the wallpaper
// mode is left alone. They have no "no picture" that keeps the user's mode,
// so no wallpaper is a plain picture of the desktop colour at the screen's
// size, which fills the screen in every mode.
class PcmanfmWallpaper final : public CopyingWallpaper {
public:
    // LXQt's pcmanfm-qt.
    static std::unique_ptr<PcmanfmWallpaper> lxqt(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                                                  QColor desktopColour, std::function<QSize()> screenSize);
    // LXDE's pcmanfm.
    static std::unique_ptr<PcmanfmWallpaper> lxde(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                                                  QColor desktopColour, std::function<QSize()> screenSize);

    PcmanfmWallpaper(QString backend, QString tool, std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                     QColor desktopColour, std::function<QSize()> screenSize)
        : CopyingWallpaper(std::move(backend), std::move(tool), std::move(runner), std::move(copies)),
          colour_(desktopColour), screenSize_(std::move(screenSize)) {}

private:
    bool show(const QString& file) override;
    QImage plainPicture() const override;

    QColor colour_;
    std::function<QSize()> screenSize_;
};

}  // namespace murvo::platform::wallpaper
