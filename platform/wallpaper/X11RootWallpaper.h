#pragma once

#include "platform/wallpaper/DesktopWallpaper.h"

#include <QColor>

namespace murvo::platform::wallpaper {

// The wallpaper of an X display without a desktop environment: the root
// window's background. Each set opens a connection of its own (never the
// toolkit's), draws the picture into a pixmap of the root's size, makes it
// the root's background and publishes it as _XROOTPMAP_ID and
// ESETROOT_PMAP_ID, so terminals and compositors see it too. The connection
// closes with RetainPermanent, which keeps the pixmap after it is gone.
//
// The previous pixmap is freed (XKillClient on it, which ends the retained
// client holding it) only when both properties name the same pixmap: that
// is the mark of a setter that left, like this one; a program that set only
// one of them may still be running and is left alone. So however often the
// wallpaper changes, one retained client remains and the server's client
// slots are never used up.
class X11RootWallpaper final : public DesktopWallpaper {
public:
    // display as in DISPLAY (":0"); empty means DISPLAY itself. desktopColour
    // fills the root when there is no wallpaper.
    X11RootWallpaper(QString display, QColor desktopColour)
        : display_(std::move(display)), colour_(desktopColour) {}

    QString name() const override { return QStringLiteral("x11"); }
    // True when the display can be opened.
    bool canSet() const override;
    QString whyNot() const override;
    // False (and nothing changed) when the display cannot be opened, the file
    // is no readable picture, or the server refuses the pixmap.
    bool set(const WallpaperPictures& pictures) override;

private:
    QString display_;
    QColor colour_;
};

}  // namespace murvo::platform::wallpaper
