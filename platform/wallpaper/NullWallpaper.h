#pragma once

#include "platform/wallpaper/DesktopWallpaper.h"

namespace murvo::platform::wallpaper {

// The setter of a session where no wallpaper service can work; it sets
// nothing and says why.
class NullWallpaper final : public DesktopWallpaper {
public:
    // reason for a log, message the same for the user.
    NullWallpaper(QString reason, QString message) : reason_(std::move(reason)), message_(std::move(message)) {}
    QString name() const override { return QStringLiteral("null"); }
    bool canSet() const override { return false; }
    QString whyNot() const override { return reason_; }
    // Always false.
    bool set(const WallpaperPictures&) override { return false; }
    WallpaperFailure failure() const override { return {message_, reason_}; }

private:
    QString reason_;
    QString message_;
};

}  // namespace murvo::platform::wallpaper
