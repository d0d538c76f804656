/*
 * Declines the login restore: prints one line to standard error and returns 1.
 */
#include "RestoreWallpaper.h"

#include <cstdio>

namespace murvo::app {

int restoreWallpaperAtLogin(const platform::Application&) {
    std::fputs("murvo: --restore-wallpaper is not available in this build\n", stderr);
    return 1;
}

}  // namespace murvo::app
