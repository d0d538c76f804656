// The Apply command: the file, the desktop, the changer's state.

#include "FormHarness.h"
#include "support/Files.h"

#include <QFile>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace murvo {
namespace {

using testing::FormHarness;
using testing::solid;

TEST(Apply, WallpaperEntryIsSavedAndHandedToTheDesktop) {
    FormHarness h({1024, 768});
    h.addPicture("red.bmp", solid(QColor(200, 10, 10)), "BMP");
    app::frmMain& form = h.load();
    form.change.ChangeInterval = 10;
    form.controls.List1->setListIndex(1);
    h.clock.advance(30);
    form.XPButton3_Click();

    const QString file = h.programFolder() + "/kelwallpaper.bmp";
    ASSERT_EQ(h.wallpaperCalls, std::vector<QString>{file});
    const QImage saved(file, "BMP");
    ASSERT_EQ(saved.size(), QSize(1024, 768));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), form.Pic1.image());
    EXPECT_EQ(form.change.CurIndex, 1);
    EXPECT_EQ(form.change.PrevIndex, 0);
    EXPECT_EQ(form.change.LastChangeTime, h.clock.now());
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_FALSE(form.controls.XPButton3->isEnabled());
}

TEST(Apply, PlaceholderRemovesTheWallpaperAndLeavesTheFile) {
    FormHarness h({1024, 768});
    h.addPicture("red.bmp", solid(Qt::red), "BMP");
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(1);
    form.XPButton3_Click();
    const QString file = h.programFolder() + "/kelwallpaper.bmp";
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    form.change.ChangeInterval = 0;
    form.controls.List1->setListIndex(0);
    form.XPButton3_Click();
    EXPECT_EQ(h.wallpaperCalls.back(), QString());
    EXPECT_EQ(form.change.CurIndex, 0);
    EXPECT_EQ(form.change.PrevIndex, 1);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

TEST(Apply, NothingSelectedChangesNothing) {
    FormHarness h({1024, 768});
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(-1);
    form.change.CurIndex = 0;
    const QDateTime last = form.change.LastChangeTime;
    h.clock.advance(100);
    form.XPButton3_Click();
    EXPECT_TRUE(h.wallpaperCalls.empty());
    EXPECT_TRUE(form.controls.XPButton3->isEnabled());
    EXPECT_EQ(form.change.LastChangeTime, last);
    EXPECT_FALSE(form.Timer1.enabled());
}

TEST(Apply, NoIntervalLeavesTheTimerOff) {
    FormHarness h({1024, 768});
    app::frmMain& form = h.load();
    form.change.ChangeInterval = 0;
    form.XPButton3_Click();  // the placeholder, selected at start-up
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{QString()});
}

TEST(Apply, DoubleClickComposesThenApplies) {
    FormHarness h({1024, 768});
    h.addPicture("a.bmp", solid(Qt::green), "BMP");
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(1);
    form.controls.List1->onDblClick();
    EXPECT_EQ(h.wallpaperCalls.size(), 1u);
    EXPECT_EQ(form.change.CurIndex, 1);
}

TEST(Apply, WriteProtectedFolderStillSetsThePath) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    FormHarness h({1024, 768});
    h.addPicture("a.bmp", solid(Qt::green), "BMP");
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(1);
    ASSERT_EQ(chmod(h.programFolder().toLocal8Bit().constData(), 0555), 0);
    form.XPButton3_Click();
    chmod(h.programFolder().toLocal8Bit().constData(), 0755);
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{h.programFolder() + "/kelwallpaper.bmp"});
    EXPECT_FALSE(QFile::exists(h.programFolder() + "/kelwallpaper.bmp"));
}

using testing::contents;

// A picture with the calendar on it composed and applied; composed receives
// the composition as it was applied.
app::frmMain& applyACalendarComposition(FormHarness& h, QImage* composed) {
    h.addPicture("red.bmp", solid(QColor(200, 10, 10)), "BMP");
    app::frmMain& form = h.load();
    form.CalendarOn = 1;
    form.controls.List1->setListIndex(1);
    *composed = std::as_const(form.Pic1).image().copy();
    form.XPButton3_Click();
    return form;
}

// An applied composition is let go of once the changer leaves it alone, and
// comes back exactly from the wallpaper file; a re-apply then writes nothing.
TEST(Apply, AppliedCompositionIsLetGoAndTakenBackFromTheFile) {
    FormHarness h({1024, 768});
    QImage composed;
    app::frmMain& form = applyACalendarComposition(h, &composed);
    const QString file = h.programFolder() + "/kelwallpaper.bmp";
    const QByteArray written = contents(file);
    EXPECT_TRUE(form.letGoTimer.isActive());
    EXPECT_EQ(form.letGoTimer.interval(), 3000);

    form.letGoOfComposition();
    ASSERT_TRUE(form.Pic1.letGo());
    form.Text1_Change();
    form.XPButton3_Click();
    EXPECT_EQ(h.wallpaperCalls, (std::vector<QString>{file, file}));
    EXPECT_EQ(contents(file), written);
    EXPECT_TRUE(form.Pic1.letGo());
    EXPECT_FALSE(form.controls.XPButton3->isEnabled());

    EXPECT_EQ(std::as_const(form.Pic1).image(), composed);
    EXPECT_FALSE(form.Pic1.letGo());
}

TEST(Apply, WhatTheFileNoLongerHoldsIsComposedAgain) {
    struct Case {
        const char* label;
        std::function<void(const QString& file)> meddle;
    };
    const Case cases[] = {
        {"file deleted", [](const QString& file) { QFile::remove(file); }},
        {"file replaced", [](const QString& file) {
             QFile::remove(file);
             solid(Qt::green).save(file, "BMP");
         }},
    };
    for (const Case& c : cases) {
        FormHarness h({1024, 768});
        QImage composed;
        app::frmMain& form = applyACalendarComposition(h, &composed);
        form.letGoOfComposition();
        const QString file = h.programFolder() + "/kelwallpaper.bmp";
        c.meddle(file);

        form.Text1_Change();
        form.XPButton3_Click();
        EXPECT_EQ(QImage(file, "BMP").convertToFormat(QImage::Format_RGB32), composed) << c.label;
        EXPECT_EQ(h.wallpaperCalls.size(), 2u) << c.label;
        EXPECT_FALSE(form.controls.XPButton3->isEnabled()) << c.label;
    }
}

TEST(Apply, ACompositionNewerThanTheFileIsKept) {
    FormHarness h({1024, 768});
    h.addPicture("red.bmp", solid(QColor(200, 10, 10)), "BMP");
    h.addPicture("blue.bmp", solid(QColor(10, 10, 200)), "BMP");
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(1);
    form.XPButton3_Click();
    form.controls.List1->setListIndex(2);
    EXPECT_FALSE(form.letGoTimer.isActive());
    form.letGoOfComposition();
    EXPECT_FALSE(form.Pic1.letGo());
    // Listed by name: blue.bmp, then red.bmp.
    EXPECT_EQ(QColor(std::as_const(form.Pic1).image().pixel(5, 5)), QColor(200, 10, 10));
}

}  // namespace
}  // namespace murvo
