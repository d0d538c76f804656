#pragma once

#include "platform/wallpaper/CopyingWallpaper.h"

#include <functional>
#include <vector>

namespace murvo::platform::wallpaper {

// XFCE: xfdesktop keeps one last-image property per monitor and workspace in
// the xfce4-desktop channel of xfconf. Every existing one is set; when there
// is none yet (a fresh profile), they are created for each output and
// workspace. Each monitor's properties get that monitor's own composition,
// the monitor told by its output name in the property's path
// (monitor<output>); a monitor the set of pictures does not name gets the
// primary file. The image style is never written. Only a running xfdesktop
// draws them: without one in this session set() fails before xfconf-query,
// which would start xfconfd, runs.
class XfceWallpaper final : public CopyingWallpaper {
public:
    // outputs gives the names of the connected outputs ("HDMI-1"), which
    // xfdesktop uses in its property names; processes the user's programs in
    // this session (sessionProcesses()).
    XfceWallpaper(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies, std::function<QStringList()> outputs,
                  std::function<std::vector<QStringList>()> processes)
        : CopyingWallpaper(QStringLiteral("xfce"), QStringLiteral("xfconf-query"), std::move(runner),
                           std::move(copies)),
          outputs_(std::move(outputs)),
          processes_(std::move(processes)) {}

private:
    QString missingDesktop() override;
    bool show(const QString& file) override { return assign(file, {}); }
    bool perMonitor() const override { return true; }
    bool showEach(const QString& file, const std::vector<MonitorPicture>& monitors) override {
        return assign(file, monitors);
    }
    // The empty last-image: xfdesktop then draws its colour only.
    bool clear() override { return assign(QString(), {}); }
    bool assign(const QString& file, const std::vector<MonitorPicture>& monitors);
    int workspaceCount();

    std::function<QStringList()> outputs_;
    std::function<std::vector<QStringList>()> processes_;
};

}  // namespace murvo::platform::wallpaper
