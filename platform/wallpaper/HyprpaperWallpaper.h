#pragma once

#include "platform/wallpaper/CommandRunner.h"
#include "platform/wallpaper/DesktopWallpaper.h"
#include "platform/wallpaper/WallpaperCopies.h"

#include <QColor>
#include <QSize>

#include <functional>
#include <memory>

namespace murvo::platform::wallpaper {

// Hyprland's wallpaper daemon hyprpaper, driven through its control command
// "hyprctl hyprpaper": preload each picture, show it on its monitor (or on
// every monitor when the monitors are not known), then unload what is no
// longer shown. hyprpaper keeps a preloaded picture by its path, so every
// change hands over fresh copies. It has no plain colour: no wallpaper is a
// picture of the desktop colour at the screen's size. Where hyprpaper does
// not run, hyprctl says so and set() fails.
class HyprpaperWallpaper final : public DesktopWallpaper {
public:
    HyprpaperWallpaper(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies, QColor desktopColour,
                       std::function<QSize()> screenSize)
        : runner_(std::move(runner)),
          copies_(std::move(copies)),
          colour_(desktopColour),
          screenSize_(std::move(screenSize)) {}
    QString name() const override { return QStringLiteral("hyprland"); }
    bool canSet() const override;
    QString whyNot() const override;
    bool set(const WallpaperPictures& pictures) override;

private:
    // One hyprpaper request; true when it answered "ok".
    bool request(const QString& what, const QString& argument);

    std::shared_ptr<CommandRunner> runner_;
    WallpaperCopies copies_;
    QColor colour_;
    std::function<QSize()> screenSize_;
};

}  // namespace murvo::platform::wallpaper
