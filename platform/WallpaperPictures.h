#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

namespace murvo::platform {

// One monitor of the desktop as the wallpaper sees it.
struct Monitor {
    // Its output name as RandR and the desktops know it ("HDMI-1"); may be
    // empty where the platform names none.
    QString output;
    // Where it sits on the desktop, in physical pixels.
    QRect pixels;
    bool primary = false;

    bool operator==(const Monitor&) const = default;
};

// The monitors in the order the wallpaper treats them: the primary first,
// then the others from left to right (top to bottom where they share a left
// edge).
void orderMonitors(std::vector<Monitor>& monitors);

// One monitor's share of a wallpaper.
struct MonitorPicture {
    Monitor monitor;
    // Its own composition, a BMP of the monitor's size.
    QString file;
    // The composition's own pixels while the program still holds them
    // (RGB32, the monitor's size), which a wallpaper drawn by the program
    // itself takes instead of reading the file just written; null when only
    // the file has them. Shared, never written to.
    QImage pixels;
};

// What one change makes the desktop wallpaper.
struct WallpaperPictures {
    // From a single file, as the only picture: it covers every monitor.
    // Implicit so that a file name can stand for a one-picture wallpaper.
    WallpaperPictures(QString file = {}) : primaryFile(std::move(file)) {}  // NOLINT(google-explicit-constructor)
    WallpaperPictures(QString file, std::vector<MonitorPicture> each)
        : primaryFile(std::move(file)), monitors(std::move(each)) {}

    // The primary monitor's composition (the program's kelwallpaper.bmp);
    // empty for no picture, the desktop's plain colour.
    QString primaryFile;
    // Every monitor with its own composition, the primary first, in the order
    // of orderMonitors(). Empty when the monitors are not known: the primary
    // file then stands for each monitor.
    std::vector<MonitorPicture> monitors;
    // The primary file's own pixels, as MonitorPicture::pixels.
    QImage primaryPixels;

    bool none() const { return primaryFile.isEmpty(); }
    // The same pictures named by their files alone, so that nothing keeps
    // the compositions' pixels once they have been handed over.
    void dropPixels() {
        primaryPixels = QImage();
        for (MonitorPicture& m : monitors) m.pixels = QImage();
    }
};

}  // namespace murvo::platform
