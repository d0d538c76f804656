#pragma once

#include "platform/wallpaper/DesktopWallpaper.h"

namespace murvo::platform::wallpaper {

// The setter of a session where no wallpaper service can work; it sets
// nothing and says why.
class NullWallpaper final : public DesktopWallpaper {
public:
    explicit NullWallpaper(QString reason) : reason_(std::move(reason)) {}
    QString name() const override { return QStringLiteral("null"); }
    bool canSet() const override { return false; }
    QString whyNot() const override { return reason_; }
    // Always false.
    bool set(const WallpaperPictures&) override { return false; }

private:
    QString reason_;
};

}  // namespace murvo::platform::wallpaper
