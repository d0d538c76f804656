#pragma once

#include "platform/wallpaper/CommandRunner.h"
#include "platform/wallpaper/DesktopWallpaper.h"
#include "platform/wallpaper/WallpaperCopies.h"

#include <QImage>

#include <memory>
#include <vector>

namespace murvo::platform::wallpaper {

// A desktop environment's wallpaper service driven by its command-line
// tools. Every picture is handed over as a fresh copy (see WallpaperCopies);
// the copy the desktop shows stays, the earlier ones go once it has taken
// the new one, and a copy it refused is removed again. A desktop that shows a
// picture per monitor gets a copy of each monitor's composition as well.
class CopyingWallpaper : public DesktopWallpaper {
public:
    QString name() const final { return name_; }
    // True when the backend's tool is found in PATH.
    bool canSet() const final { return runner_->has(tool_); }
    QString whyNot() const final;
    bool set(const WallpaperPictures& pictures) final;

protected:
    CopyingWallpaper(QString name, QString tool, std::shared_ptr<CommandRunner> runner, WallpaperCopies copies)
        : name_(std::move(name)), tool_(std::move(tool)), runner_(std::move(runner)), copies_(std::move(copies)) {}

    CommandRunner& runner() { return *runner_; }
    const QString& tool() const { return tool_; }

    // Makes file the wallpaper; false when the desktop did not take it.
    virtual bool show(const QString& file) = 0;
    // Whether the desktop shows a picture per monitor; only then are the
    // monitors' own compositions copied and handed to showEach().
    virtual bool perMonitor() const { return false; }
    // Makes file the wallpaper of the monitors the desktop knows beyond
    // monitors, and each of monitors its own file (copies, like file);
    // false when the desktop did not take them.
    virtual bool showEach(const QString& file, const std::vector<MonitorPicture>& monitors) {
        (void)monitors;
        return show(file);
    }
    // Removes the wallpaper with the desktop's own "no picture"; false when
    // the desktop did not take it.
    virtual bool clear() { return false; }
    // A desktop without a "no picture" of its own is shown this picture
    // instead; a null image means clear() is used.
    virtual QImage plainPicture() const { return {}; }

private:
    QString name_;
    QString tool_;
    std::shared_ptr<CommandRunner> runner_;
    WallpaperCopies copies_;
};

}  // namespace murvo::platform::wallpaper
