#pragma once

// murvo --restore-wallpaper: at login, puts the last composed wallpaper back
// on the desktop without opening the window.

#include "platform/Application.h"

namespace murvo::app {

// Runs with a QGuiApplication in place and the program's folders chosen;
// returns the process's exit code.
int restoreWallpaperAtLogin(const platform::Application& application);

}  // namespace murvo::app
