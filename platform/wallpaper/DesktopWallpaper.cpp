/*
 * An empty whyNot() means the backend was usable, so the default failure text blames the desktop
 * for refusing the picture; otherwise it passes that reason on.
 */
#include "platform/wallpaper/DesktopWallpaper.h"

namespace murvo::platform {

WallpaperFailure DesktopWallpaper::failure() const {
    const QString why = whyNot();
    if (why.isEmpty()) {
        return {QStringLiteral("无法设置墙纸：%1 没有接受墙纸。").arg(name()),
                QStringLiteral("the %1 wallpaper service did not take the picture").arg(name())};
    }
    return {QStringLiteral("无法设置墙纸：%1 无法使用 (%2)。").arg(name(), why),
            QStringLiteral("the %1 wallpaper service cannot be used: %2").arg(name(), why)};
}

}  // namespace murvo::platform
