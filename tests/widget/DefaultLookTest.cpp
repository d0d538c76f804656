// Only the focused button, or OK while the focus is on no button, looks like
// the default: a command that opened a dialog and moved the focus on while the
// window was inactive leaves no default rings behind on its own button.

#include "WindowHarness.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace murvo {
namespace {

using testing::WindowHarness;
using testing::solidPicture;

const char* const kWatched[] = {"XPButton4", "XPButton5", "XPButton6"};  // Add, Delete, Reset

QWidget* button(app::MainWindow& window, const char* name) { return window.findChild<QWidget*>(name); }

// Each watched button's look with the pointer on the bare form, the window active.
std::map<QString, QImage> looks(app::MainWindow& window) {
    QTest::mouseMove(&window, QPoint(4, window.height() - 4));
    QApplication::processEvents();
    std::map<QString, QImage> result;
    for (const char* name : kWatched) result[name] = button(window, name)->grab().toImage();
    return result;
}

// What a real dialog does to the window: another window holds the activation
// while it is up.
void takeTheActivation(QWidget& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

TEST(DefaultLook, AddAndDeleteLeaveTheButtonsAsTheyWere) {
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("落日.bmp"));
    ASSERT_TRUE(solidPicture(QColor(210, 30, 30)).save(source, "BMP"));
    const struct Case {
        const char* label;
        const char* clicked;
        std::function<void(WindowHarness&, QWidget& dialog)> script;
    } cases[] = {
        {"Add, a picture chosen", "XPButton4",
         [&source](WindowHarness& h, QWidget& dialog) {
             h.openFileDialog.choose(source);
             h.openFileDialog.whileOpen = [&dialog] { takeTheActivation(dialog); };
         }},
        {"Delete, Yes", "XPButton5",
         [](WindowHarness& h, QWidget& dialog) {
             h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
             h.messageBox.whileShown = [&dialog] { takeTheActivation(dialog); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WindowHarness h;
        for (int i = 1; i <= 3; ++i)
            h.addPicture(QStringLiteral("p%1.bmp").arg(i), solidPicture(QColor(60 * i, 0, 0)), "BMP");
        QWidget dialog;
        c.script(h, dialog);
        app::MainWindow& window = h.load();
        window.controls().wallpaperList->setListIndex(2);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const std::map<QString, QImage> atStart = looks(window);

        QWidget* clicked = button(window, c.clicked);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        dialog.hide();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        ASSERT_EQ(h.openFileDialog.given().size() + h.messageBox.shown().size(), 1u) << "the dialog was up";
        const std::map<QString, QImage> after = looks(window);
        for (const char* name : kWatched) EXPECT_TRUE(after.at(name) == atStart.at(name)) << name << " looks changed";
    }
}

}  // namespace
}  // namespace murvo
