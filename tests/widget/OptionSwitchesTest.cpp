// The option switches: at once for the run, stored only on a mouse release.

#include "FormHarness.h"

#include <QTest>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::FormHarness;

int whitePixelsAtTheTop(const QImage& surface) {
    int n = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = surface.width() / 2; x < surface.width(); ++x) n += QColor(surface.pixel(x, y)) == Qt::white;
    return n;
}

app::frmMain& loadWithOnePicture(FormHarness& h) {
    QImage grey(32, 24, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    h.addPicture("grey.bmp", grey, "BMP");
    h.store("LastBHQZi", "1");
    return h.load();
}

TEST(OptionSwitches, TickingTheTitleWithTheMouseTakesEffectAndIsStored) {
    FormHarness h({1024, 768});
    app::frmMain& form = loadWithOnePicture(h);
    ASSERT_EQ(form.controls.List1->listIndex(), 1);
    EXPECT_EQ(whitePixelsAtTheTop(form.Pic1.image()), 0);
    form.controls.XPButton3->setEnabled(false);

    QTest::mouseClick(form.controls.Check3, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(form.controls.Check3->value(), 1);
    EXPECT_TRUE(form.controls.Text1->isEnabled());
    EXPECT_EQ(form.TitleTextOn, 1);
    EXPECT_GT(whitePixelsAtTheTop(form.Pic1.image()), 50);
    EXPECT_TRUE(form.controls.XPButton3->isEnabled());
    EXPECT_EQ(h.stored("PrintTXT"), QString("1"));  // before any exit

    QTest::mouseClick(form.controls.Check3, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(form.controls.Text1->isEnabled());
    EXPECT_EQ(h.stored("PrintTXT"), QString("0"));
}

TEST(OptionSwitches, ReleaseOffTheBoxOrTheKeyboardStoresNothing) {
    FormHarness h({1024, 768});
    app::frmMain& form = loadWithOnePicture(h);
    platform::CheckBox* calendar = form.controls.Check4;

    QTest::mousePress(calendar, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, QPoint(calendar->width() + 20, 8));
    EXPECT_EQ(calendar->value(), 1);
    EXPECT_TRUE(h.stored("PrintRL").isNull());

    calendar->setFocus();
    QTest::keyClick(calendar, Qt::Key_Space);
    EXPECT_EQ(calendar->value(), 0);
    EXPECT_EQ(form.CalendarOn, 0);  // for this run
    EXPECT_TRUE(h.stored("PrintRL").isNull());

    QTest::mouseClick(form.controls.Check2, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(h.stored("RunFormmin"), QString("1"));
    EXPECT_EQ(form.AutoRunFlag, 0);  // read at start-up only
}

TEST(OptionSwitches, StartUpReadsTheSwitches) {
    struct Case {
        const char* label;
        const char* runFormmin;
        const char* printTxt;
        const char* printRl;
        int autoRun, check2;
        int titleOn, check3;
        int calendarOn, check4;
        bool textEnabled;
    };
    const Case cases[] = {
        {"empty store", nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, 1, false},
        {"title on, calendar off", "0", "1", "0", 0, 0, 1, 1, 0, 0, true},
        // Too large for 16 bits: auto-run stays off.
        {"auto-run overflow", "70000", nullptr, nullptr, 0, 0, 0, 0, 1, 1, false},
        // A value the box refuses leaves the box; only 1 switches a feature on.
        {"box refuses 5", nullptr, "5", nullptr, 0, 0, 5, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        FormHarness h;
        if (c.runFormmin) h.store("RunFormmin", c.runFormmin);
        if (c.printTxt) h.store("PrintTXT", c.printTxt);
        if (c.printRl) h.store("PrintRL", c.printRl);
        app::frmMain& form = h.load();
        EXPECT_EQ(form.AutoRunFlag, c.autoRun) << c.label;
        EXPECT_EQ(form.controls.Check2->value(), c.check2) << c.label;
        EXPECT_EQ(form.TitleTextOn, c.titleOn) << c.label;
        EXPECT_EQ(form.controls.Check3->value(), c.check3) << c.label;
        EXPECT_EQ(form.CalendarOn, c.calendarOn) << c.label;
        EXPECT_EQ(form.controls.Check4->value(), c.check4) << c.label;
        EXPECT_EQ(form.controls.Text1->isEnabled(), c.textEnabled) << c.label;
        // Setting the boxes at start-up stores nothing.
        form.unload();
        for (const char* key : {"RunFormmin", "PrintTXT", "PrintRL"})
            EXPECT_EQ(h.stored(key).isNull(), !(c.runFormmin && QString(key) == "RunFormmin") &&
                                                  !(c.printTxt && QString(key) == "PrintTXT") &&
                                                  !(c.printRl && QString(key) == "PrintRL"))
                << c.label << " " << key;
    }
}

TEST(OptionSwitches, StoredTitleTextIsShownAsItIs) {
    FormHarness h;
    h.store("PrintTXTStr", "");
    EXPECT_EQ(h.load().controls.Text1->text(), QString());
    FormHarness other;
    other.store("PrintTXTStr", "我的桌面");
    EXPECT_EQ(other.load().controls.Text1->text(), QString("我的桌面"));
}

TEST(OptionSwitches, AutoRunAppliesTheRestoredPictureAndMinimises) {
    FormHarness h({1024, 768});
    h.store("RunFormmin", "1");
    app::frmMain& form = loadWithOnePicture(h);
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{h.programFolder() + "/kelwallpaper.bmp"});
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(h.tray.present());
    EXPECT_TRUE(form.Timer1.enabled());  // the default interval of ten seconds
    EXPECT_EQ(form.change.CurIndex, 1);
}

TEST(OptionSwitches, AutoRunOnThePlaceholderRemovesTheWallpaper) {
    FormHarness h({1024, 768});
    h.store("RunFormmin", "1");
    app::frmMain& form = h.load();
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{QString()});
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(h.tray.present());
}

TEST(OptionSwitches, AutoRunWithoutANotificationAreaMinimisesToTheTaskbar) {
    FormHarness h({1024, 768});
    h.store("RunFormmin", "1");
    h.tray.isAvailable = false;
    app::frmMain& form = h.load();
    EXPECT_TRUE(form.isMinimized());
    EXPECT_FALSE(h.tray.present());
}

}  // namespace
}  // namespace murvo
