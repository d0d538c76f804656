// Every control of the main window at its place, with its text and state.

#include "WindowHarness.h"

#include "shell/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::WindowHarness;

QWidget* control(app::MainWindow& window, const QString& name) { return window.findChild<QWidget*>(name); }

TEST(MainControls, PlacesAt96Dpi) {
    // Twips of the window's control table divided by 15; PicB relative to PicA.
    struct Case {
        const char* name;
        QRect pixels;
    };
    const Case cases[] = {
        {"IMBar", {48, 0, 384, 25}},      {"Immin", {387, 5, 17, 16}},      {"Imclose", {408, 5, 17, 16}},
        {"PicA", {12, 36, 177, 159}},     {"PicB", {11, 15, 152, 112}},     {"List1", {200, 37, 217, 134}},
        {"XPButton4", {208, 174, 57, 25}}, {"XPButton5", {280, 174, 57, 25}}, {"XPButton6", {352, 174, 57, 25}},
        {"Check1", {12, 209, 113, 17}},   {"Check4", {128, 209, 113, 17}},  {"Label3", {272, 212, 78, 12}},
        {"Combo2", {352, 208, 65, 20}},   {"Check2", {12, 239, 113, 17}},   {"Check3", {131, 239, 129, 17}},
        {"Label4", {272, 242, 78, 12}},   {"Combo3", {352, 238, 65, 20}},   {"Text1", {16, 264, 398, 19}},
        {"XPButton2", {16, 290, 57, 25}}, {"XPButton9", {80, 290, 57, 25}}, {"XPButton8", {144, 290, 57, 25}},
        {"XPButton7", {208, 290, 57, 25}}, {"XPButton3", {292, 290, 57, 25}}, {"XPButton1", {356, 290, 57, 25}},
    };
    WindowHarness h;
    app::MainWindow& window = h.load();
    for (const Case& c : cases) {
        QWidget* w = control(window, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.pixels) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
    }
    EXPECT_EQ(control(window, "PicB")->parentWidget(), control(window, "PicA"));
}

TEST(MainControls, StatusLineKeepsItsRightEdgeFromTheWindowEdge) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    const QWidget* status = control(window, "LbBR");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->geometry().right() + 1, 429 - 8);      // 120 twips
    EXPECT_EQ(status->geometry().bottom() + 1, 346 - 5);     // 75 twips
    EXPECT_EQ(status->height(), 12);                         // 180 twips
    EXPECT_EQ(status->toolTip(), QString("查看版权所有者信息"));
}

TEST(MainControls, TwipsRoundHalfToEvenAtOtherDpi) {
    // 144 dpi: 10 twips a pixel, so odd multiples of 5 twips are exact halves.
    struct Case {
        const char* name;
        QRect pixels;
    };
    const Case cases[] = {
        {"Check3", {196, 358, 194, 26}},  // 1965 -> 196.5 -> 196; 3585 -> 358.5 -> 358
        {"PicB", {16, 22, 228, 168}},     // 165 -> 16.5 -> 16; 225 -> 22.5 -> 22
        {"Immin", {581, 8, 26, 24}},      // window 643.5 -> 644 px, so W = 6440: 6440 - 630 = 5810
        {"Combo3", {528, 357, 98, 30}},   // 3570 -> 357; 975 -> 97.5 -> 98
    };
    WindowHarness h({2560, 1440}, 144.0);
    app::MainWindow& window = h.load();
    EXPECT_EQ(window.size(), QSize(644, 519));
    for (const Case& c : cases) EXPECT_EQ(control(window, c.name)->geometry(), c.pixels) << c.name;
}

TEST(MainControls, TextsTooltipsAndInitialStates) {
    struct Case {
        const char* name;
        const char* text;
        const char* toolTip;
        bool enabled;
    };
    const Case cases[] = {
        {"Immin", "", "最小化", true},
        {"Imclose", "", "关闭", true},
        {"PicA", nullptr, "预览", true},
        {"PicB", nullptr, "预览", true},
        {"List1", nullptr, "墙纸列表", true},
        {"XPButton4", "添 加", "添加墙纸到列表", true},
        {"XPButton5", "删 除", "删除选定的墙纸", true},
        {"XPButton6", "重 置", "重置", true},
        {"Check1", "程序随系统启动", "", true},
        {"Check4", "显示日历", "", true},
        {"Label3", "墙纸变换间隔:", "", true},
        {"Check2", "启动后自动运行", "", true},
        {"Check3", "标题文字(≤55字)", "", true},
        {"Label4", "墙纸变换方式:", "", true},
        {"Text1", "在此输入文字", "", false},
        {"XPButton2", "系 统", "系统显示属性", true},
        {"XPButton9", "帮 助", "快速帮助", true},
        {"XPButton8", "主 页", "连接程序官方网站", true},
        {"XPButton7", "搜 索", "墙纸(壁纸)搜索", true},
        {"XPButton3", "应 用", "应用", false},
        {"XPButton1", "确 定", "确定", true},
    };
    // The window as created, before start-up changes anything.
    WindowHarness h;
    app::MainWindow& window = h.create();
    for (const Case& c : cases) {
        QWidget* w = control(window, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        if (c.text) {
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
            if (auto* b = qobject_cast<button::XPButton*>(w)) text = b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
            EXPECT_EQ(text, QString(c.text)) << c.name;
        }
        EXPECT_EQ(w->toolTip(), QString(c.toolTip)) << c.name;
        EXPECT_EQ(w->isEnabled(), c.enabled) << c.name;
    }
    EXPECT_EQ(window.controls().calendarSwitch->value(), 1);
    for (auto* box : {window.controls().startWithSystem, window.controls().autoRunSwitch, window.controls().titleSwitch})
        EXPECT_EQ(box->value(), 0) << box->objectName().toStdString();
    EXPECT_TRUE(window.controls().okButton->font().bold());
    EXPECT_FALSE(window.controls().applyButton->font().bold());
    EXPECT_EQ(window.controls().orderChoice->listCount(), 2);
    EXPECT_EQ(window.controls().orderChoice->list(0), QString("顺序"));
    EXPECT_EQ(window.controls().orderChoice->list(1), QString("随机"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.changer().running());
    EXPECT_EQ(window.changer().tickMilliseconds(), 1000);
}

TEST(MainControls, CheckBoxesSitOnWhite) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    for (auto* box : {window.controls().startWithSystem, window.controls().autoRunSwitch, window.controls().titleSwitch, window.controls().calendarSwitch}) {
        const QImage look = box->grab().toImage();
        // Past the caption, where only the background shows.
        EXPECT_EQ(QColor(look.pixel(look.width() - 2, look.height() / 2)), QColor(Qt::white))
            << box->objectName().toStdString();
    }
}

TEST(MainControls, TitleTextTakesAtMost55Characters) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    platform::TextBox* text = window.controls().titleText;
    text->setEnabled(true);
    text->clear();
    text->setFocus();
    // Chinese arrives through the input method, one committed character at a time.
    for (int i = 0; i < 30; ++i) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(QChar(u'春')));
        QApplication::sendEvent(text, &commit);
    }
    QTest::keyClicks(text, QString(30, QLatin1Char('a')));
    EXPECT_EQ(text->text(), QString(30, QChar(u'春')) + QString(25, QLatin1Char('a')));
}

TEST(MainControls, TabOrder) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    const QStringList expected = shell::tabOrder();
    ASSERT_EQ(expected.size(), 19);
    EXPECT_EQ(expected.front(), QString("PicB"));
    EXPECT_EQ(expected.back(), QString("XPButton1"));

    // Walk the window's focus chain from PicB and keep the named controls.
    QStringList walked;
    QWidget* w = control(window, "PicB");
    for (int guard = 0; guard < 200 && walked.size() < expected.size(); ++guard) {
        if (expected.contains(w->objectName()) && !walked.contains(w->objectName())) walked << w->objectName();
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(walked, (QStringList{"PicB", "List1", "PicA", "XPButton4", "XPButton5", "XPButton6", "Check1",
                                   "Check2", "Check4", "Check3", "Text1", "Combo2", "Combo3", "XPButton2",
                                   "XPButton9", "XPButton8", "XPButton7", "XPButton3", "XPButton1"}));
}

}  // namespace
}  // namespace murvo
