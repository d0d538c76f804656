/*
 * Shows pictures by pairing monitor names with fresh copies and sending hyprctl a preload and then
 * a wallpaper request for each pair. The new copies are removed when a request fails; after
 * success the earlier ones go instead, so the files just handed over outlive the call.
 */
#include "platform/wallpaper/HyprpaperWallpaper.h"

#include <QImage>

#include <algorithm>

namespace murvo::platform::wallpaper {

namespace {

const QString kTool = QStringLiteral("hyprctl");

}  // namespace

bool HyprpaperWallpaper::canSet() const { return runner_->has(kTool); }

QString HyprpaperWallpaper::whyNot() const {
    return canSet() ? QString() : kTool + QStringLiteral(" is not installed (not found in PATH)");
}

bool HyprpaperWallpaper::request(const QString& what, const QString& argument) {
    const CommandOutcome outcome = runner_->run({kTool, QStringLiteral("hyprpaper"), what, argument});
    return outcome.succeeded() && outcome.output.trimmed() == "ok";
}

bool HyprpaperWallpaper::set(const WallpaperPictures& pictures) {
    // Monitor name (empty: every monitor) and the copy it is to show.
    std::vector<std::pair<QString, QString>> each;
    // One unnamed monitor sends the primary picture everywhere, because an empty name addresses
    // every monitor and would override the others: "DP-1" and "" together give false.
    const bool named =
        !pictures.monitors.empty() && std::all_of(pictures.monitors.begin(), pictures.monitors.end(),
                                                  [](const MonitorPicture& m) { return !m.monitor.output.isEmpty(); });
    if (pictures.none()) {
        // Without a screenSize_ function the size is invalid, which counts as empty, so the
        // picture becomes 1024 by 768.
        const QSize size = screenSize_ ? screenSize_() : QSize();
        QImage plain(size.isEmpty() ? QSize(1024, 768) : size, QImage::Format_RGB32);
        plain.fill(colour_);
        each.emplace_back(QString(), copies_.placeImage(plain));
    } else if (named) {
        for (const MonitorPicture& m : pictures.monitors) each.emplace_back(m.monitor.output, copies_.place(m.file));
    } else {
        each.emplace_back(QString(), copies_.place(pictures.primaryFile));
    }

    QStringList made;
    for (const auto& [output, copy] : each) made << copy;
    // An empty path among the copies stops the change before any request. The argument reads
    // "DP-1,/path/a.bmp", or ",/path/a.bmp" for every monitor.
    const bool shown = !made.contains(QString()) && std::all_of(each.begin(), each.end(), [&](const auto& e) {
        return request(QStringLiteral("preload"), e.second) &&
               request(QStringLiteral("wallpaper"), e.first + QLatin1Char(',') + e.second);
    });
    if (!shown) {
        for (const QString& copy : made) copies_.remove(copy);
        return false;
    }
    // Frees the pictures no monitor shows any more; they were ours.
    request(QStringLiteral("unload"), QStringLiteral("unused"));
    copies_.removeAllBut(made);
    return true;
}

}  // namespace murvo::platform::wallpaper
