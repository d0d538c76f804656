#pragma once

#include "platform/WallpaperPictures.h"

#include <QSize>

#include <vector>

namespace murvo::platform {

// Rounds to the nearest whole number, an exact half to the even neighbour,
// the way every measured size and twips conversion of the program rounds.
long long roundHalfEven(double value);

// The primary screen in twips (1/1440 inch). Twips per pixel = 1440 / logical
// dpi, 15 at 96 dpi.
class Screen {
public:
    virtual ~Screen() = default;
    // Screen size in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;
    // The screen in physical pixels (logical size x device pixel ratio): the
    // size of the composed wallpaper.
    virtual QSize physicalPixels() const = 0;
    // Physical pixels per logical pixel.
    virtual double devicePixelRatio() const = 0;
    // Twips per physical pixel: what the composed wallpaper measures in.
    double twipsPerPhysicalPixel() const { return twipsPerPixelX() / devicePixelRatio(); }
    // Every monitor as it is now, in physical pixels, in the order of
    // orderMonitors(); read again at each change, as monitors come and go.
    virtual std::vector<Monitor> monitors() const = 0;

    // Twips to whole pixels, rounded half to even.
    int pixelsX(double twips) const { return int(roundHalfEven(twips / twipsPerPixelX())); }
    int pixelsY(double twips) const { return int(roundHalfEven(twips / twipsPerPixelY())); }
};

// The screen as Qt reports it for the primary screen; a machine without any
// screen answers as a 1024 x 768 screen at 96 dpi.
class QtScreen final : public Screen {
public:
    double widthTwips() const override;
    double heightTwips() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
    QSize physicalPixels() const override;
    double devicePixelRatio() const override;
    std::vector<Monitor> monitors() const override;
};

// A screen of a given logical pixel size, logical dpi and device pixel ratio,
// for tests: one primary monitor of its physical size unless others are set.
class FixedScreen final : public Screen {
public:
    explicit FixedScreen(QSize pixels, double dpi = 96.0, double devicePixelRatio = 1.0)
        : pixels_(pixels), dpi_(dpi), ratio_(devicePixelRatio) {}
    double widthTwips() const override { return pixels_.width() * twipsPerPixelX(); }
    double heightTwips() const override { return pixels_.height() * twipsPerPixelY(); }
    double twipsPerPixelX() const override { return 1440.0 / dpi_; }
    double twipsPerPixelY() const override { return 1440.0 / dpi_; }
    QSize physicalPixels() const override { return pixels_ * ratio_; }
    double devicePixelRatio() const override { return ratio_; }
    std::vector<Monitor> monitors() const override {
        if (!monitors_.empty()) return monitors_;
        return {Monitor{QString(), QRect(QPoint(0, 0), physicalPixels()), true}};
    }
    // The monitors to report, in physical pixels; ordered as the real ones.
    void setMonitors(std::vector<Monitor> monitors) {
        orderMonitors(monitors);
        monitors_ = std::move(monitors);
    }

private:
    std::vector<Monitor> monitors_;
    QSize pixels_;
    double dpi_;
    double ratio_;
};

}  // namespace murvo::platform
