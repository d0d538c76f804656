#pragma once

#include "platform/wallpaper/CopyingWallpaper.h"

#include <vector>

namespace murvo::platform::wallpaper {

// GNOME and the desktops that keep their background in GSettings: GNOME,
// Unity, Budgie and Pantheon share GNOME's schema; Cinnamon and MATE have
// their own. Set through the gsettings tool. The user's fill style
// (picture-options) stays, unless it is 'none', which shows no picture: then
// a picture makes it 'zoom', these desktops' own default.
class GSettingsWallpaper final : public CopyingWallpaper {
public:
    struct Key {
        QString name;
        bool uri = true;        // a file:// URI, else a plain path
        bool required = true;   // a key older versions lack is optional
    };
    struct Desktop {
        QString backend;  // "gnome", "cinnamon", "mate"
        QString schema;
        std::vector<Key> keys;
    };

    // org.gnome.desktop.background picture-uri and, where the schema has it,
    // the dark-style picture-uri-dark.
    static Desktop gnome();
    // org.cinnamon.desktop.background picture-uri.
    static Desktop cinnamon();
    // org.mate.background picture-filename (a path, not a URI).
    static Desktop mate();

    GSettingsWallpaper(Desktop desktop, std::shared_ptr<CommandRunner> runner, WallpaperCopies copies)
        : CopyingWallpaper(desktop.backend, QStringLiteral("gsettings"), std::move(runner), std::move(copies)),
          desktop_(std::move(desktop)) {}

private:
    bool show(const QString& file) override;
    // The empty picture key: these desktops then show their own colour.
    bool clear() override { return assign(QString()); }
    bool assign(const QString& file);

    Desktop desktop_;
};

}  // namespace murvo::platform::wallpaper
