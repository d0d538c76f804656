#pragma once

#include "platform/wallpaper/CopyingWallpaper.h"

#include <QColor>
#include <QSize>

#include <QStringList>

#include <functional>
#include <vector>

namespace murvo::platform::wallpaper {

// LXQt (pcmanfm-qt) and LXDE (pcmanfm) draw the desktop with their file
// manager, which takes a new picture with --set-wallpaper; the wallpaper
// mode is left alone, except that pcmanfm-qt's own default "none", which
// shows no picture at all, becomes "stretch". They have no "no picture" that
// keeps the user's mode, so no wallpaper is a plain picture of the desktop
// colour at the screen's size, which fills the screen in every mode.
//
// Only a file manager running with --desktop in this session draws the
// desktop; without one, --set-wallpaper would open a file manager that never
// ends, so nothing is started and set() fails.
class PcmanfmWallpaper final : public CopyingWallpaper {
public:
    // The user's programs in this session (sessionProcesses()).
    using Processes = std::function<std::vector<QStringList>()>;

    // LXQt's pcmanfm-qt.
    static std::unique_ptr<PcmanfmWallpaper> lxqt(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                                                  QColor desktopColour, std::function<QSize()> screenSize,
                                                  Processes processes);
    // LXDE's pcmanfm.
    static std::unique_ptr<PcmanfmWallpaper> lxde(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                                                  QColor desktopColour, std::function<QSize()> screenSize,
                                                  Processes processes);

    PcmanfmWallpaper(QString backend, QString tool, std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                     QColor desktopColour, std::function<QSize()> screenSize, Processes processes)
        : CopyingWallpaper(std::move(backend), std::move(tool), std::move(runner), std::move(copies)),
          colour_(desktopColour),
          screenSize_(std::move(screenSize)),
          processes_(std::move(processes)) {}

    // pcmanfm-qt's stored wallpaper mode for profile ("default", "lxqt"): its
    // settings.conf [Desktop] WallpaperMode, from the user's configuration or
    // else the system's; "none", pcmanfm-qt's default, when neither has one.
    // A desktop started with --wallpaper-mode shows that mode instead.
    static QString storedQtMode(const QString& profile);

private:
    QString missingDesktop() override;
    bool show(const QString& file) override;
    QImage plainPicture() const override;

    QColor colour_;
    std::function<QSize()> screenSize_;
    Processes processes_;
    // The profile of the desktop found by missingDesktop(), and the
    // --wallpaper-mode it was started with (empty without).
    QString profile_;
    QString startMode_;
};

}  // namespace murvo::platform::wallpaper
