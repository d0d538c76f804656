// The option switches: at once for the run, stored only on a mouse release.

#include "WindowHarness.h"

#include <QTest>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::WindowHarness;

int whitePixelsAtTheTop(const QImage& surface) {
    int n = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = surface.width() / 2; x < surface.width(); ++x) n += QColor(surface.pixel(x, y)) == Qt::white;
    return n;
}

app::MainWindow& loadWithOnePicture(WindowHarness& h) {
    QImage grey(32, 24, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    h.addPicture("grey.bmp", grey, "BMP");
    h.store("LastBHQZi", "1");
    return h.load();
}

TEST(OptionSwitches, TickingTheTitleWithTheMouseTakesEffectAndIsStored) {
    WindowHarness h({1024, 768});
    app::MainWindow& window = loadWithOnePicture(h);
    ASSERT_EQ(window.controls().wallpaperList->listIndex(), 1);
    EXPECT_EQ(whitePixelsAtTheTop(window.composer().composition().image()), 0);
    window.controls().applyButton->setEnabled(false);

    QTest::mouseClick(window.controls().titleSwitch, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(window.controls().titleSwitch->value(), 1);
    EXPECT_TRUE(window.controls().titleText->isEnabled());
    EXPECT_TRUE(window.composer().titleShown());
    EXPECT_GT(whitePixelsAtTheTop(window.composer().composition().image()), 50);
    EXPECT_TRUE(window.controls().applyButton->isEnabled());
    EXPECT_EQ(h.stored("PrintTXT"), QString("1"));  // before any exit

    QTest::mouseClick(window.controls().titleSwitch, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(window.controls().titleText->isEnabled());
    EXPECT_EQ(h.stored("PrintTXT"), QString("0"));
}

TEST(OptionSwitches, ReleaseOffTheBoxOrTheKeyboardStoresNothing) {
    WindowHarness h({1024, 768});
    app::MainWindow& window = loadWithOnePicture(h);
    platform::CheckBox* calendar = window.controls().calendarSwitch;

    QTest::mousePress(calendar, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, QPoint(calendar->width() + 20, 8));
    EXPECT_EQ(calendar->value(), 1);
    EXPECT_TRUE(h.stored("PrintRL").isNull());

    calendar->setFocus();
    QTest::keyClick(calendar, Qt::Key_Space);
    EXPECT_EQ(calendar->value(), 0);
    EXPECT_FALSE(window.composer().calendarShown());  // for this run
    EXPECT_TRUE(h.stored("PrintRL").isNull());

    QTest::mouseClick(window.controls().autoRunSwitch, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(h.stored("RunFormmin"), QString("1"));
    EXPECT_FALSE(window.switches().autoRun());  // read at start-up only
}

TEST(OptionSwitches, StartUpReadsTheSwitches) {
    struct Case {
        const char* label;
        const char* runFormmin;
        const char* printTxt;
        const char* printRl;
        bool autoRun;
        int check2;
        bool titleOn;  // the title line drawn
        int check3;
        bool calendarOn;
        int check4;
        bool textEnabled;
    };
    const Case cases[] = {
        {"empty store", nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, 1, false},
        {"title on, calendar off", "0", "1", "0", 0, 0, 1, 1, 0, 0, true},
        // Too large for 16 bits: auto-run stays off.
        {"auto-run overflow", "70000", nullptr, nullptr, 0, 0, 0, 0, 1, 1, false},
        // A value the box refuses leaves the box; only 1 switches a feature on.
        {"box refuses 5", nullptr, "5", nullptr, 0, 0, false, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        WindowHarness h;
        if (c.runFormmin) h.store("RunFormmin", c.runFormmin);
        if (c.printTxt) h.store("PrintTXT", c.printTxt);
        if (c.printRl) h.store("PrintRL", c.printRl);
        app::MainWindow& window = h.load();
        EXPECT_EQ(window.switches().autoRun(), c.autoRun) << c.label;
        EXPECT_EQ(window.controls().autoRunSwitch->value(), c.check2) << c.label;
        EXPECT_EQ(window.composer().titleShown(), c.titleOn) << c.label;
        EXPECT_EQ(window.controls().titleSwitch->value(), c.check3) << c.label;
        EXPECT_EQ(window.composer().calendarShown(), c.calendarOn) << c.label;
        EXPECT_EQ(window.controls().calendarSwitch->value(), c.check4) << c.label;
        EXPECT_EQ(window.controls().titleText->isEnabled(), c.textEnabled) << c.label;
        // Setting the boxes at start-up stores nothing.
        window.unload();
        for (const char* key : {"RunFormmin", "PrintTXT", "PrintRL"})
            EXPECT_EQ(h.stored(key).isNull(), !(c.runFormmin && QString(key) == "RunFormmin") &&
                                                  !(c.printTxt && QString(key) == "PrintTXT") &&
                                                  !(c.printRl && QString(key) == "PrintRL"))
                << c.label << " " << key;
    }
}

TEST(OptionSwitches, StoredTitleTextIsShownAsItIs) {
    WindowHarness h;
    h.store("PrintTXTStr", "");
    EXPECT_EQ(h.load().controls().titleText->text(), QString());
    WindowHarness other;
    other.store("PrintTXTStr", "我的桌面");
    EXPECT_EQ(other.load().controls().titleText->text(), QString("我的桌面"));
}

TEST(OptionSwitches, AutoRunAppliesTheRestoredPictureAndMinimises) {
    WindowHarness h({1024, 768});
    h.store("RunFormmin", "1");
    app::MainWindow& window = loadWithOnePicture(h);
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{h.programFolder() + "/kelwallpaper.bmp"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(h.tray.present());
    EXPECT_TRUE(window.changer().running());  // the default interval of ten seconds
    EXPECT_EQ(window.changer().state().position, 1);
}

TEST(OptionSwitches, AutoRunOnThePlaceholderRemovesTheWallpaper) {
    WindowHarness h({1024, 768});
    h.store("RunFormmin", "1");
    app::MainWindow& window = h.load();
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{QString()});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(h.tray.present());
}

TEST(OptionSwitches, AutoRunWithoutANotificationAreaMinimisesToTheTaskbar) {
    WindowHarness h({1024, 768});
    h.store("RunFormmin", "1");
    h.tray.isAvailable = false;
    app::MainWindow& window = h.load();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(h.tray.present());
}

}  // namespace
}  // namespace murvo
