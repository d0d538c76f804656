#include "DesktopServices.h"

#include <QCoreApplication>

namespace murvo::app {

DesktopServices::DesktopServices(const platform::Application& application)
    : application_(application),
      messageBox_(application.Title),
      instance_(application.ExePath),
      wallpaper_(platform::desktopWallpaper()) {}

Services DesktopServices::services() {
    return {
        .application = application_,
        .screen = screen_,
        .store = store_,
        .clock = clock_,
        .random = random_,
        .messageBox = messageBox_,
        .previousInstance = [this] { return !instance_.acquire(); },
        .endProcess = [] { QCoreApplication::quit(); },
        .setDesktopWallpaper = [this](const QString& path) { wallpaper_->set(path); },
        .openFileDialog = &openFileDialog_,
        .tray = &tray_,
        .programs = &programs_,
    };
}

}  // namespace murvo::app
