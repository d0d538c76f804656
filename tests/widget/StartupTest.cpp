// The start-up sequence against a temporary program folder and settings store.

#include "FormHarness.h"

#include "app/Settings.h"
#include "platform/Clock.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::FormHarness;

TEST(Startup, EmptyStoreStartsCentredWithTheDefaults) {
    FormHarness h;
    app::frmMain& form = h.load();

    // (1920 * 15 - 6435) \ 2 and (1080 * 15 - 5190) \ 2.
    EXPECT_EQ(form.WindowX, 11182);
    EXPECT_EQ(form.WindowY, 5505);
    EXPECT_EQ(form.pos(), QPoint(745, 367));
    EXPECT_EQ(form.size(), QSize(429, 346));
    EXPECT_EQ(form.change.ChangeInterval, 10);
    EXPECT_EQ(form.change.ChangeOrder, 1);
    EXPECT_EQ(form.change.LastChangeTime, h.clock.now());
    EXPECT_EQ(form.restoredIndex, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Murvo \\d+\\.\\d+\\.\\d+$")).match(form.windowTitle()).hasMatch())
        << form.windowTitle().toStdString();
    EXPECT_EQ(form.AppPath, h.programFolder());
    EXPECT_EQ(form.ExePath, h.programFolder() + "/murvo");
    EXPECT_TRUE(QDir(h.programFolder() + "/TEMP").exists());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(h.messageBox.shown().empty());
}

TEST(Startup, StoredTextsAreReadWithTheirConversions) {
    struct Case {
        const char* label;
        const char* key;
        const char* text;
        int app::frmMain::*field;  // nullptr: a changer field below
        int expected;
    };
    const Case cases[] = {
        {"window left that is no number stays centred", "frmMainX", "abc", &app::frmMain::WindowX, 11182},
        {"window left rounds half to even (up)", "frmMainX", "4545.5", &app::frmMain::WindowX, 4546},
        {"window top rounds half to even (down)", "frmMainY", "1500.5", &app::frmMain::WindowY, 1500},
        {"empty text is no number", "frmMainY", "", &app::frmMain::WindowY, 5505},
        {"restored position is held as read", "LastBHQZi", "3", &app::frmMain::restoredIndex, 3},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.store(c.key, c.text);
        app::frmMain& form = h.load();
        EXPECT_EQ(form.*(c.field), c.expected) << c.label;
    }
}

TEST(Startup, ChangerStateIsReadAsStored) {
    FormHarness h;
    h.store("BHJG", "3600");
    h.store("BHFS", "2");
    const QDateTime last(QDate(2025, 3, 9), QTime(22, 5, 7));
    h.store("LastBHTime", platform::dateTimeToText(last));
    app::frmMain& form = h.load();
    EXPECT_EQ(form.change.ChangeInterval, 3600);
    EXPECT_EQ(form.change.ChangeOrder, 2);
    EXPECT_EQ(form.change.LastChangeTime, last);
    // The stored time is not a countdown: the changer waits for an Apply.
    EXPECT_FALSE(form.Timer1.enabled());
}

TEST(Startup, UnreadableLastChangeTimeBecomesTheStartTime) {
    FormHarness h;
    h.store("LastBHTime", "32/13/2026 25:61:00");
    app::frmMain& form = h.load();
    EXPECT_EQ(form.change.LastChangeTime, h.clock.now());
}

TEST(Startup, SettingsConversionsOfTheSwitchKeys) {
    FormHarness h;
    h.store("RunFormmin", "70000");
    h.store("PrintTXTStr", "");
    h.store("PrintRL", "0");
    app::Settings settings(h.settings);
    // Too large for 16 bits: the default stays.
    EXPECT_EQ(settings.readNumber(app::keys::RunFormmin, app::defaults::RunFormmin), 0);
    // An empty stored title stays empty; the default is only for an absent key.
    EXPECT_EQ(settings.readText(app::keys::PrintTXTStr, app::defaults::PrintTXTStr), QString(""));
    EXPECT_EQ(settings.readNumber(app::keys::PrintRL, app::defaults::PrintRL), 0);
    EXPECT_EQ(settings.readNumber(app::keys::PrintTXT, app::defaults::PrintTXT), 0);
}

TEST(Startup, RememberedPositionIsPulledOntoTheScreen) {
    struct Case {
        const char* label;
        QSize screen;
        const char* x;
        const char* y;
        QPoint twips;
        QPoint pixels;
    };
    const Case cases[] = {
        {"negative edges become zero", {1920, 1080}, "-300", "-1", {0, 0}, {0, 0}},
        {"beyond right and bottom: edges on the screen edge", {1920, 1080}, "40000", "20000", {22365, 11010},
         {1491, 734}},
        {"inside stays", {1920, 1080}, "4545", "3000", {4545, 3000}, {303, 200}},
        // Upper clamp after the lower one: left and top end negative.
        {"screen smaller than the window", {320, 240}, "100", "100", {-1635, -1590}, {-109, -106}},
    };
    for (const Case& c : cases) {
        FormHarness h(c.screen);
        h.store("frmMainX", c.x);
        h.store("frmMainY", c.y);
        app::frmMain& form = h.load();
        EXPECT_EQ(QPoint(form.WindowX, form.WindowY), c.twips) << c.label;
        EXPECT_EQ(form.pos(), c.pixels) << c.label;
    }
}

TEST(Startup, SecondInstanceShowsTheNoticeAndTouchesNothing) {
    FormHarness h;
    h.anotherInstance = true;
    app::frmMain& form = h.create();
    EXPECT_FALSE(form.Form_Initialize());

    ASSERT_EQ(h.messageBox.shown().size(), 1u);
    EXPECT_EQ(h.messageBox.shown()[0].text, QString("此程序已经在运行中！"));
    EXPECT_EQ(h.messageBox.shown()[0].style, platform::mb::OkOnly | platform::mb::Information);
    EXPECT_EQ(h.messageBox.shown()[0].caption, QString("Murvo"));
    EXPECT_FALSE(QFileInfo::exists(h.settingsFile()));
    EXPECT_FALSE(QDir(h.programFolder() + "/TEMP").exists());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace murvo
