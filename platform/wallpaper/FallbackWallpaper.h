#pragma once

#include "platform/wallpaper/DesktopWallpaper.h"

#include <memory>

namespace murvo::platform::wallpaper {

// A desktop's service with the X11 root window behind it: when the first
// cannot set the wallpaper (its tool missing, its desktop refusing), the
// second is tried.
class FallbackWallpaper final : public DesktopWallpaper {
public:
    FallbackWallpaper(std::unique_ptr<DesktopWallpaper> first, std::unique_ptr<DesktopWallpaper> second)
        : first_(std::move(first)), second_(std::move(second)) {}
    QString name() const override { return first_->name() + QLatin1Char('+') + second_->name(); }
    bool canSet() const override { return first_->canSet() || second_->canSet(); }
    QString whyNot() const override {
        return canSet() ? QString() : first_->whyNot() + QStringLiteral("; ") + second_->whyNot();
    }
    // The first's result when it set the wallpaper, else the second's.
    bool set(const WallpaperPictures& pictures) override {
        if (first_->canSet() && first_->set(pictures)) {
            shownBy_ = first_->shownBy();
            return true;
        }
        if (!second_->set(pictures)) return false;
        shownBy_ = second_->shownBy();
        return true;
    }
    QString shownBy() const override { return shownBy_; }
    // The desktop's failure, which names what the user lacks; the log adds the second's.
    WallpaperFailure failure() const override {
        const WallpaperFailure first = first_->failure();
        return {first.message,
                first.log + QStringLiteral("; ") + second_->name() + QStringLiteral(": ") + second_->failure().log};
    }

private:
    QString shownBy_;
    std::unique_ptr<DesktopWallpaper> first_;
    std::unique_ptr<DesktopWallpaper> second_;
};

}  // namespace murvo::platform::wallpaper
