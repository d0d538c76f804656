#pragma once

#include "platform/wallpaper/CopyingWallpaper.h"

namespace murvo::platform::wallpaper {

// KDE Plasma: a script run by plasmashell's scripting interface
// (org.kde.PlasmaShell.evaluateScript over D-Bus, sent with dbus-send) that
// sets the picture of every desktop of every screen and activity. Only the
// picture is written, never its fill mode.
class PlasmaWallpaper final : public CopyingWallpaper {
public:
    PlasmaWallpaper(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies)
        : CopyingWallpaper(QStringLiteral("plasma"), QStringLiteral("dbus-send"), std::move(runner),
                           std::move(copies)) {}

    // The script that shows file on every desktop.
    static QString pictureScript(const QString& file);
    // The script that turns every desktop to its plain colour.
    static QString plainColourScript();

private:
    bool show(const QString& file) override { return evaluate(pictureScript(file)); }
    bool clear() override { return evaluate(plainColourScript()); }
    bool evaluate(const QString& script);
};

}  // namespace murvo::platform::wallpaper
