// What Apply composes for several monitors: each its own composition at its
// own size, the primary's in the wallpaper file.

#include "WindowHarness.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using platform::Monitor;
using testing::WindowHarness;

// Stripes of distinct colours, so a composition stretched from another size
// shows at once.
QImage stripes() {
    QImage image(QSize(800, 600), QImage::Format_RGB32);
    QPainter p(&image);
    const QColor colours[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200), QColor(220, 220, 0)};
    for (int i = 0; i < 4; ++i) p.fillRect(i * 200, 0, 200, 600, colours[i]);
    p.fillRect(0, 500, 800, 100, Qt::white);
    return image;
}

QImage savedPicture(const QString& path) { return QImage(path, "BMP").convertToFormat(QImage::Format_RGB32); }

// The entry applied on one primary monitor of size: what the wallpaper file
// then holds.
QImage composedAlone(QSize size) {
    WindowHarness h(size);
    h.addPicture("stripes.bmp", stripes(), "BMP");
    app::MainWindow& window = h.load();
    window.composer().setTitleShown(true);
    window.composer().setCalendarShown(true);
    window.controls().wallpaperList->setListIndex(1);
    window.composer().apply();
    return savedPicture(h.programFolder() + "/kelwallpaper.bmp");
}

TEST(MonitorComposition, EachMonitorGetsTheEntryComposedAtItsOwnSize) {
    // Composed first: one harness at a time.
    const QImage alonePrimary = composedAlone({1920, 1080});
    const QImage aloneSecond = composedAlone({1280, 1024});
    WindowHarness h({1920, 1080});
    h.screen.setMonitors({
        {"DP-2", QRect(3200, 0, 1920, 1080), false},
        {"HDMI-1", QRect(0, 0, 1920, 1080), true},
        {"DP-1", QRect(1920, 0, 1280, 1024), false},
    });
    h.addPicture("stripes.bmp", stripes(), "BMP");
    app::MainWindow& window = h.load();
    window.composer().setTitleShown(true);
    window.composer().setCalendarShown(true);
    window.controls().wallpaperList->setListIndex(1);
    window.composer().apply();

    ASSERT_EQ(h.wallpaperSets.size(), 1u);
    const platform::WallpaperPictures& set = h.wallpaperSets.back();
    const QString primary = h.programFolder() + "/kelwallpaper.bmp";
    const QString second = h.programFolder() + "/kelwallpaper-2.bmp";
    EXPECT_EQ(set.primaryFile, primary);
    ASSERT_EQ(set.monitors.size(), 3u);
    // The primary first, then left to right; a monitor of the primary's size
    // shows the primary's own file.
    EXPECT_EQ(set.monitors[0].monitor.output, "HDMI-1");
    EXPECT_EQ(set.monitors[0].file, primary);
    EXPECT_EQ(set.monitors[1].monitor.output, "DP-1");
    EXPECT_EQ(set.monitors[1].monitor.pixels, QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(set.monitors[1].file, second);
    EXPECT_EQ(set.monitors[2].monitor.output, "DP-2");
    EXPECT_EQ(set.monitors[2].file, primary);

    // Each as if it were the only screen: the title centred and the calendar
    // placed on its own surface, not the primary's stretched.
    EXPECT_EQ(savedPicture(primary), alonePrimary);
    EXPECT_EQ(savedPicture(second), aloneSecond);
    // The preview and the composition stay the primary's.
    EXPECT_EQ(window.composer().composition().size(), QSize(1920, 1080));
}

// The window loaded on a primary A and a smaller B to its right, the
// stripes in its library.
app::MainWindow& loadOnTwoMonitors(WindowHarness& h) {
    h.screen.setMonitors({{"A", QRect(0, 0, 1920, 1080), true}, {"B", QRect(1920, 0, 1024, 768), false}});
    h.addPicture("stripes.bmp", stripes(), "BMP");
    return h.load();
}

TEST(MonitorComposition, TheNextChangeFollowsMonitorsComingAndGoing) {
    WindowHarness h({1920, 1080});
    app::MainWindow& window = loadOnTwoMonitors(h);
    window.controls().wallpaperList->setListIndex(1);
    window.composer().apply();
    const QString second = h.programFolder() + "/kelwallpaper-2.bmp";
    ASSERT_TRUE(QFile::exists(second));
    // A file of the user's that only looks like ours stays.
    const QString users = h.programFolder() + "/kelwallpaper-old.bmp";
    QFile(second).copy(users);

    // B unplugged, and the primary now in another mode: the file of the
    // monitor gone goes, the primary is composed at its new size.
    h.screen.setMonitors({{"A", QRect(0, 0, 1280, 720), true}});
    window.composer().apply();
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(users));
    ASSERT_EQ(h.wallpaperSets.back().monitors.size(), 1u);
    EXPECT_EQ(savedPicture(h.programFolder() + "/kelwallpaper.bmp").size(), QSize(1280, 720));
    EXPECT_EQ(window.composer().composition().size(), QSize(1280, 720));
}

TEST(MonitorComposition, ThePlaceholderNamesNoPictureForAnyMonitor) {
    WindowHarness h({1920, 1080});
    app::MainWindow& window = loadOnTwoMonitors(h);
    window.controls().wallpaperList->setListIndex(0);
    window.composer().apply();
    ASSERT_EQ(h.wallpaperSets.size(), 1u);
    EXPECT_TRUE(h.wallpaperSets.back().none());
    EXPECT_TRUE(h.wallpaperSets.back().monitors.empty());
}

}  // namespace
}  // namespace murvo
