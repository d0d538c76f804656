// The window's frame, its notification-area flow and its commands, on the
// notification-area and program doubles.

#include "FormHarness.h"

#include "platform/WindowManagement.h"
#include "shell/ShellTexts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::FormHarness;

TEST(ShellWindow, LayoutPaintsTheFrameAndCutsTheOutline) {
    FormHarness h;
    app::frmMain& form = h.load();
    const QImage look = form.grab().toImage();
    // The title bar is skin, the inner area the white window.
    const QColor bar = look.pixel(200, 10);
    EXPECT_LT(bar.red(), bar.blue()) << "title bar is blue";
    EXPECT_EQ(QColor(look.pixel(195, 205)), QColor(Qt::white));
    const QRegion outline = form.mask();
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_FALSE(outline.contains(QPoint(428, 345)));
    EXPECT_TRUE(outline.contains(QPoint(5, 0)));
    EXPECT_TRUE(outline.contains(QPoint(0, 5)));

    const QWidget* status = form.controls.LbBR;
    EXPECT_EQ(status->geometry().right() + 1, 429 - 8);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.controls.Immin->geometry(), QRect(387, 5, 17, 16));
    EXPECT_EQ(form.controls.Imclose->geometry(), QRect(408, 5, 17, 16));
    EXPECT_TRUE(platform::staysOnTop(&form));
}

TEST(ShellWindow, MinimiseAndRestoreKeepOneIcon) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.move(300, 150);
    form.Immin_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(h.tray.present());
    EXPECT_EQ(h.tray.tip, QString("Murvo"));
    EXPECT_EQ(QPoint(form.WindowX, form.WindowY), QPoint(4500, 2250));

    for (int ignored : {platform::trayEvent::MouseMove, platform::trayEvent::LeftButtonDown,
                        platform::trayEvent::RightButtonUp, platform::trayEvent::MiddleButtonUp}) {
        h.tray.send(ignored);
        EXPECT_FALSE(form.isVisible()) << ignored;
    }
    platform::setStaysOnTop(&form, false);
    form.hide();
    h.tray.send(platform::trayEvent::LeftButtonUp);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(platform::staysOnTop(&form));
    EXPECT_TRUE(h.tray.present());

    form.Immin_Click();
    EXPECT_EQ(h.tray.adds, 1);
    form.unload();
    EXPECT_EQ(h.tray.removes, 1);
}

TEST(ShellWindow, UnloadWithoutEverMinimisingShowsNothing) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.unload();
    EXPECT_EQ(h.tray.removes, 0);
    EXPECT_TRUE(h.messageBox.shown().empty());
}

TEST(ShellWindow, CloseQuestionAnswers) {
    struct Case {
        const char* label;
        int answer;
        bool visible;
        int processEnds;
    };
    const Case cases[] = {
        {"Cancel: nothing", platform::mb::Cancel, true, 0},
        {"No: to the notification area", platform::mb::No, false, 0},
        {"Yes: ends the program", platform::mb::Yes, false, 1},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.messageBox = platform::ScriptedMessageBox({c.answer});
        app::frmMain& form = h.load();
        form.Imclose_Click();
        ASSERT_EQ(h.messageBox.shown().size(), 1u) << c.label;
        EXPECT_EQ(h.messageBox.shown()[0].text, shell::closeQuestion()) << c.label;
        EXPECT_EQ(h.messageBox.shown()[0].style, 0x123) << c.label;
        EXPECT_EQ(h.messageBox.shown()[0].caption, QString("Murvo")) << c.label;
        EXPECT_EQ(form.isVisible(), c.visible) << c.label;
        EXPECT_EQ(h.processEnds, c.processEnds) << c.label;
        EXPECT_EQ(h.tray.present(), c.answer == platform::mb::No) << c.label;
    }
}

TEST(ShellWindow, DisplayPropertiesStartsTheDesktopsProgram) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.XPButton2_Click();
    ASSERT_EQ(h.programs.started.size(), 1u);
    EXPECT_EQ(h.programs.started[0].commandLine, QString("rundll32.exe shell32.dll,Control_RunDLL DESK.cpl"));
    EXPECT_EQ(h.programs.started[0].windowStyle, 2);
    EXPECT_FALSE(platform::staysOnTop(&form));
    EXPECT_TRUE(h.messageBox.shown().empty());

    h.programs.startSucceeds = false;
    form.XPButton2_Click();
    ASSERT_EQ(h.messageBox.shown().size(), 1u);
    EXPECT_EQ(h.messageBox.shown()[0].text, QString("无法调用系统桌面显示属性程序！\r请单独打开系统中的此项功能。"));
    EXPECT_EQ(h.messageBox.shown()[0].style, 0);
    EXPECT_EQ(h.messageBox.shown()[0].caption, QString("Murvo"));
}

TEST(ShellWindow, AddressesAndQuickHelp) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.XPButton7_Click();
    form.XPButton8_Click();
    QTest::mouseClick(form.controls.LbBR, Qt::LeftButton);
    EXPECT_EQ(h.programs.opened, (std::vector<QString>{shell::wallpaperSearchAddress(), shell::homePageAddress(),
                                                       shell::homePageAddress()}));
    form.XPButton9_Click();
    ASSERT_EQ(h.messageBox.shown().size(), 1u);
    EXPECT_EQ(h.messageBox.shown()[0].text, shell::quickHelpText());
    EXPECT_EQ(h.messageBox.shown()[0].style, platform::mb::Information);
    EXPECT_EQ(h.messageBox.shown()[0].caption, QString("Murvo 快速帮助"));
    EXPECT_TRUE(form.isVisible());
}

TEST(ShellWindow, OkAppliesOnlyWhatIsPending) {
    FormHarness h;
    h.addPicture("a.bmp", testing::solid(Qt::red), "BMP");
    app::frmMain& form = h.load();
    form.controls.XPButton3->setEnabled(false);
    form.XPButton1_Click();
    EXPECT_TRUE(h.wallpaperCalls.empty());
    EXPECT_FALSE(form.isVisible());

    h.tray.send(platform::trayEvent::LeftButtonUp);
    form.controls.List1->setListIndex(1);
    form.XPButton1_Click();
    EXPECT_EQ(h.wallpaperCalls, std::vector<QString>{h.programFolder() + "/kelwallpaper.bmp"});
    EXPECT_FALSE(form.isVisible());
}

// A pointer move without a button, as the window system delivers it.
void moveOver(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST(ShellWindow, TitleBarImagesShowHoverAndPressedLooks) {
    FormHarness h;
    app::frmMain& form = h.load();
    platform::Label* close = form.controls.Imclose;
    auto showsPicture = [&] { return !close->pixmap().isNull(); };

    moveOver(close, QPoint(5, 5));
    EXPECT_TRUE(showsPicture()) << "hover";
    QTest::mousePress(close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(showsPicture()) << "pressed";
    // Released off the image: the look goes, and no close question comes.
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(showsPicture());
    EXPECT_TRUE(h.messageBox.shown().empty());

    moveOver(close, QPoint(5, 5));
    EXPECT_TRUE(showsPicture());
    // A move over the window background takes the hover look away.
    moveOver(&form, QPoint(200, 200));
    EXPECT_FALSE(showsPicture());

    h.messageBox = platform::ScriptedMessageBox({platform::mb::Cancel});
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(h.messageBox.shown().size(), 1u);
}

}  // namespace
}  // namespace murvo
