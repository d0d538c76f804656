// The delete command in the window: the question, the file gone for good,
// the list rebuilt and the entry now at the same place selected and composed.

#include "WindowHarness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::WindowHarness;
using testing::solidPicture;
using testing::entries;

// Runs the delete command on real files in a harness's library folder, with the message box
// answered by a script. loadFive fills the folder, loads the window and selects an entry; the test
// then triggers the delete and compares the files on disk, the list box, the name table and the
// changer's position, which must all agree afterwards. Row 0 is the placeholder with an empty file
// name, so pictures start at index 1.
QStringList filesOf(const WindowHarness& h) { return QDir(h.libraryFolder()).entryList(QDir::Files, QDir::Name); }

// p1.bmp .. pn.bmp, each of its own red, loaded with position `selected`
// chosen.
app::MainWindow& loadFive(WindowHarness& h, int n, int selected) {
    // Red rises by 40 per picture, so the composed colour tells which one is shown: p4 is 160.
    // More than six pictures would pass the limit of 255.
    for (int i = 1; i <= n; ++i) h.addPicture(QStringLiteral("p%1.bmp").arg(i), solidPicture(QColor(40 * i, 0, 0)), "BMP");
    app::MainWindow& window = h.load();
    // Selecting comes after the load, because the list is filled there.
    window.controls().wallpaperList->setListIndex(selected);
    return window;
}

int composedRed(app::MainWindow& window) {
    // The pictures are one solid colour, so the centre pixel is enough to tell them apart.
    const QImage& image = window.composer().composition().image();
    return QColor(image.pixel(image.width() / 2, image.height() / 2)).red();
}

TEST(DeleteWallpaper, YesDeletesAndSelectsTheEntryNowAtThatPlace) {
    struct Case {
        const char* label;
        int pictures;
        int selected;
        QStringList left;
        int selectedAfter;
        int redAfter;  // of the picture composed afterwards; 0 for the placeholder
    };
    // With p3 of five deleted, p4 moves up to index 3 and gives red 160. With p5 deleted, index 5
    // no longer exists, so the selection drops to 4, which is again p4 and again 160.
    const Case cases[] = {
        {"third of five", 5, 3, {"p1.bmp", "p2.bmp", "p4.bmp", "p5.bmp"}, 3, 160},
        {"the last: the one before it", 5, 5, {"p1.bmp", "p2.bmp", "p3.bmp", "p4.bmp"}, 4, 160},
        {"the first", 2, 1, {"p2.bmp"}, 1, 80},
        {"the only one: the placeholder", 1, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        WindowHarness h;
        h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
        app::MainWindow& window = loadFive(h, c.pictures, c.selected);
        // Moves the changer away from the selected entry. In the first case the selection is 3
        // before and after, so a changer position of 3 at the end can only come from the delete.
        window.changer().setPosition(1);

        window.controls().deleteButton->onClick();  // the button's click, as wired

        ASSERT_EQ(h.messageBox.shown().size(), 1u) << c.label;
        const platform::ScriptedMessageBox::Shown& asked = h.messageBox.shown()[0];
        EXPECT_EQ(asked.text,
                  QStringLiteral("你确定要删除当前选中的墙纸文件吗？\r\n此操作将彻底删除所选文件，无法还原！"))
            << c.label;
        EXPECT_EQ(asked.caption, QStringLiteral("删除当前选中的墙纸")) << c.label;
        EXPECT_EQ(asked.style, 0x133) << c.label;

        EXPECT_EQ(filesOf(h), c.left) << c.label;
        EXPECT_EQ(entries(*window.controls().wallpaperList), QStringList{"(无)"} + c.left) << c.label;
        EXPECT_EQ(window.wallpapers().fileNames(), QStringList{""} + c.left) << c.label;
        EXPECT_EQ(window.controls().wallpaperList->listIndex(), c.selectedAfter) << c.label;
        EXPECT_EQ(window.changer().state().position, c.selectedAfter) << c.label;
        // The tolerance of 4 is far below the step of 40 between pictures. For the placeholder no
        // exact colour is expected, only that the red of p1, 40, is gone.
        if (c.redAfter > 0)
            EXPECT_NEAR(composedRed(window), c.redAfter, 4) << c.label;
        else
            EXPECT_NE(composedRed(window), 40) << c.label << ": the deleted picture is still composed";
    }
}

TEST(DeleteWallpaper, AnyOtherAnswerChangesNothing) {
    struct Case {
        const char* label;
        int answer;
    };
    // Closing the box answers Cancel, as the box has a Cancel button.
    const Case cases[] = {{"No", platform::mb::No}, {"Cancel or closed", platform::mb::Cancel}};
    for (const Case& c : cases) {
        WindowHarness h;
        h.messageBox = platform::ScriptedMessageBox({c.answer});
        app::MainWindow& window = loadFive(h, 3, 2);
        // The selection is 2 and the changer is at 1, so a refused delete must keep two different
        // values and not bring them into line.
        window.changer().setPosition(1);

        window.library().deleteSelected();

        EXPECT_EQ(h.messageBox.shown().size(), 1u) << c.label;
        EXPECT_EQ(filesOf(h), QStringList({"p1.bmp", "p2.bmp", "p3.bmp"})) << c.label;
        EXPECT_EQ(window.wallpapers().count(), 3) << c.label;
        EXPECT_EQ(window.controls().wallpaperList->listIndex(), 2) << c.label;
        EXPECT_EQ(window.changer().state().position, 1) << c.label;
    }
}

TEST(DeleteWallpaper, NoQuestionWithoutAPictureSelected) {
    // 0 is the placeholder row and -1 is no selection at all.
    for (const int selected : {0, -1}) {
        WindowHarness h;
        // Yes is scripted although no question is expected: if one were asked, a file would go and
        // the count below would show it.
        h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
        app::MainWindow& window = loadFive(h, 2, selected);

        window.library().deleteSelected();

        EXPECT_TRUE(h.messageBox.shown().empty()) << selected;
        EXPECT_EQ(filesOf(h).size(), 2) << selected;
        EXPECT_EQ(window.controls().wallpaperList->listIndex(), selected) << selected;
    }
}

TEST(DeleteWallpaper, OnlyTheNamedFileGoes) {
    struct Case {
        const char* label;
        QStringList files;
        int selected;
        QStringList left;
        int selectedAfter;
        const char* goneBefore = nullptr;  // removed by someone else before the delete
    };
    // This file system holds names the original's could not; deleting one of
    // them must never take a neighbour with it.
    const Case cases[] = {
        {"a name differing only in case", {"Sunset.JPG", "sunset.jpg"}, 2, {"Sunset.JPG"}, 1},
        {"a name with wildcard characters", {"a*.jpg", "ab.jpg", "a?.jpg"}, 1, {"a?.jpg", "ab.jpg"}, 1},
        {"an ordinary name beside them", {"a*.jpg", "b.jpg", "B.JPG.jpg"}, 2, {"a*.jpg", "B.JPG.jpg"}, 2},
        // The refresh no longer lists it; the entry at its place is selected.
        {"a file removed meanwhile", {"a.jpg", "b.jpg", "c.jpg"}, 2, {"a.jpg", "c.jpg"}, 2, "b.jpg"},
    };
    for (const Case& c : cases) {
        WindowHarness h;
        h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
        // The data is BMP whatever the name ends in; these cases turn on the names alone.
        for (const QString& name : c.files) h.addPicture(name, solidPicture(Qt::red), "BMP");
        app::MainWindow& window = h.load();
        // The index counts in the sorted list, not in c.files. In the wildcard case 1 is "a*.jpg",
        // which read as a pattern would match all three files.
        window.controls().wallpaperList->setListIndex(c.selected);
        // The file goes after the selection is made, so the list still shows b.jpg at 2 when the
        // delete starts; afterwards c.jpg stands there.
        if (c.goneBefore) {
            ASSERT_TRUE(QFile::remove(h.libraryFolder() + QLatin1Char('/') + c.goneBefore));
        }

        window.library().deleteSelected();

        QStringList left = filesOf(h);
        // filesOf sorts with regard to letter case, which can put "B.JPG.jpg" before "a*.jpg";
        // sorting again without it matches the order of the expected names.
        left.sort(Qt::CaseInsensitive);
        EXPECT_EQ(left, c.left) << c.label;
        EXPECT_EQ(window.controls().wallpaperList->listIndex(), c.selectedAfter) << c.label;
        EXPECT_EQ(window.changer().state().position, c.selectedAfter) << c.label;
    }
}

}  // namespace
}  // namespace murvo
