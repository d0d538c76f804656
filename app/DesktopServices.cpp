#include "DesktopServices.h"

#include "app/RestoreWallpaper.h"

#include <QCoreApplication>

namespace murvo::app {

platform::QtNotificationArea& LazyNotificationArea::area() const {
    if (!area_) {
        area_.emplace();
        area_->onEvent = [this](int event) {
            if (onEvent) onEvent(event);
        };
    }
    return *area_;
}

DesktopServices::DesktopServices(const platform::Application& application)
    : application_(application), messageBox_(application.title), instance_(application.programFile),
      bell_(application.programFile) {}

platform::DesktopWallpaper& DesktopServices::wallpaper() {
    if (!wallpaper_)
        wallpaper_ = std::make_unique<LoginRestoringWallpaper>(platform::desktopWallpaper(), application_.programFile);
    return *wallpaper_;
}

Services DesktopServices::services() {
    return {
        .application = application_,
        .screen = screen_,
        .store = store_,
        .clock = clock_,
        .random = random_,
        .messageBox = messageBox_,
        .previousInstance = [this] { return !instance_.acquire(); },
        .callPreviousInstance = [this] { bell_.ring(); },
        .answerLaterStarts = [this](std::function<void()> show) { bell_.listen(std::move(show)); },
        .endProcess = [] { QCoreApplication::quit(); },
        .setDesktopWallpaper = [this](const platform::WallpaperPictures& pictures) { wallpaper().set(pictures); },
        .openFileDialog = &openFileDialog_,
        .tray = &tray_,
        .programs = &programs_,
    };
}

}  // namespace murvo::app
