#pragma once

// The real platform services the main window runs on, for the program and for
// anything else that must run the window as the program does.

#include "app/frmMain.h"
#include "platform/InstanceGuard.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <memory>

namespace murvo::app {

class DesktopServices {
public:
    explicit DesktopServices(const platform::Application& application);

    // The services for the window; the process ends when the window unloads.
    Services services();

    platform::DesktopWallpaper& wallpaper() { return *wallpaper_; }

private:
    platform::Application application_;
    platform::QtScreen screen_;
    platform::IniSettingsStore store_;
    platform::SystemClock clock_;
    platform::SystemRandom random_;
    platform::QtMessageBox messageBox_;
    platform::QtOpenFileDialog openFileDialog_;
    platform::InstanceGuard instance_;
    platform::QtNotificationArea tray_;
    platform::DesktopPrograms programs_;
    std::unique_ptr<platform::DesktopWallpaper> wallpaper_;
};

}  // namespace murvo::app
