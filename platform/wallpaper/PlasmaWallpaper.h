#pragma once

#include "platform/wallpaper/CopyingWallpaper.h"

namespace murvo::platform::wallpaper {

// KDE Plasma: a script run by plasmashell's scripting interface
// (org.kde.PlasmaShell.evaluateScript over D-Bus, sent with dbus-send) that
// sets the picture of every desktop of every screen and activity. Only the
// picture is written, never its fill mode. With monitors of their own
// pictures, each desktop shows the picture of the monitor its screen is:
// the one whose top-left corner is where screenGeometry() puts the screen's.
// plasmashell and this program are both Qt programs on the same display, so
// they place a screen's corner alike (physical pixels on X11, even when
// scaled; the compositor's layout on Wayland), while the sizes differ once a
// screen is scaled. A screen matching no monitor shows the primary file.

class PlasmaWallpaper final : public CopyingWallpaper {
public:
    PlasmaWallpaper(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies)
        : CopyingWallpaper(QStringLiteral("plasma"), QStringLiteral("dbus-send"), std::move(runner),
                           std::move(copies)) {}

    // The script that shows file on every desktop.
    static QString pictureScript(const QString& file);
    // The script that shows each monitor its own file on its screen's
    // desktops and file on any other; the one above when every monitor
    // shows file.
    static QString pictureScript(const QString& file, const std::vector<MonitorPicture>& monitors);
    // The script that turns every desktop to its plain colour.
    static QString plainColourScript();

private:
    bool show(const QString& file) override { return evaluate(pictureScript(file)); }
    bool perMonitor() const override { return true; }
    bool showEach(const QString& file, const std::vector<MonitorPicture>& monitors) override {
        return evaluate(pictureScript(file, monitors));
    }
    bool clear() override { return evaluate(plainColourScript()); }
    bool evaluate(const QString& script);
};

}  // namespace murvo::platform::wallpaper
