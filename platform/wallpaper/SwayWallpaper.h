#pragma once

#include "platform/wallpaper/CommandRunner.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QColor>

#include <memory>

namespace murvo::platform::wallpaper {

// sway draws its outputs' backgrounds itself (through the swaybg it starts
// for them), set with "swaymsg output <name> bg <file> stretch": each
// monitor its own composition by output name, or "*" with the primary file
// when the monitors are not known. sway starts a new swaybg at every change,
// which reads the file afresh, so the program's own files are handed over
// as they are. No wallpaper is sway's solid colour of the desktop colour.
class SwayWallpaper final : public DesktopWallpaper {
public:
    SwayWallpaper(std::shared_ptr<CommandRunner> runner, QColor desktopColour)
        : runner_(std::move(runner)), colour_(desktopColour) {}
    QString name() const override { return QStringLiteral("sway"); }
    bool canSet() const override;
    QString whyNot() const override;
    // False when swaymsg failed or sway answered that a command did not
    // succeed for any output.
    bool set(const WallpaperPictures& pictures) override;

private:
    bool command(const QString& output, const QString& what, const QString& mode);

    std::shared_ptr<CommandRunner> runner_;
    QColor colour_;
};

}  // namespace murvo::platform::wallpaper
