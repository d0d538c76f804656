#pragma once

#include "platform/DesktopColour.h"
#include "platform/wallpaper/CommandRunner.h"
#include "platform/wallpaper/ProcessStarter.h"
#include "platform/wallpaper/DesktopWallpaper.h"
#include "platform/wallpaper/SessionDetection.h"

#include <QColor>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace murvo::platform::wallpaper {

// What the backends are built with; every empty field takes the real thing.
struct LoaderOptions {
    std::shared_ptr<CommandRunner> runner;  // default: ProcessRunner
    std::shared_ptr<ProcessStarter> starter;  // the swaybg starter; default: DetachedStarter
    QString swaybgPidFile;                    // default: SwaybgWallpaper::defaultPidFile()
    // Where each backend keeps its copies, one folder per backend below it;
    // default $XDG_DATA_HOME/Murvo/wallpapers.
    QString copiesRoot;
    QColor desktopColour = platform::desktopColour();
    std::function<QSize()> screenSize;     // default: the primary screen in physical pixels
    std::function<QStringList()> outputs;  // default: the names of Qt's screens (RandR outputs)
    // The user's programs in this session, read at each change: the desktops
    // drawn by a program of their own (XFCE, LXQt, LXDE) take a picture only
    // while it runs. Default: sessionProcesses(ownSession()).
    std::function<std::vector<QStringList>()> sessionProcesses;
};

// The backend for session (see detectBackend): a desktop's own service,
// behind which the X11 root window stands in when there is an X display and
// the backend was not forced; the X11 root alone; or a NullWallpaper saying
// why nothing can be set. sway's and Hyprland's own ways have a swaybg of
// the program's own behind them (unless forced).
std::unique_ptr<DesktopWallpaper> loadWallpaper(const SessionInfo& session, LoaderOptions options = {});

}  // namespace murvo::platform::wallpaper
