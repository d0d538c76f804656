// The delete command in the window: the question, the file gone for good,
// the list rebuilt and the entry now at the same place selected and composed.

#include "FormHarness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::FormHarness;
using testing::solid;
using testing::entries;

QStringList filesOf(const FormHarness& h) { return QDir(h.libraryFolder()).entryList(QDir::Files, QDir::Name); }

// p1.bmp .. pn.bmp, each of its own red, loaded with position `selected`
// chosen.
app::frmMain& loadFive(FormHarness& h, int n, int selected) {
    for (int i = 1; i <= n; ++i) h.addPicture(QStringLiteral("p%1.bmp").arg(i), solid(QColor(40 * i, 0, 0)), "BMP");
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(selected);
    return form;
}

int composedRed(const app::frmMain& form) {
    const QImage& image = form.Pic1.image();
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
    const Case cases[] = {
        {"third of five", 5, 3, {"p1.bmp", "p2.bmp", "p4.bmp", "p5.bmp"}, 3, 160},
        {"the last: the one before it", 5, 5, {"p1.bmp", "p2.bmp", "p3.bmp", "p4.bmp"}, 4, 160},
        {"the first", 2, 1, {"p2.bmp"}, 1, 80},
        {"the only one: the placeholder", 1, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
        app::frmMain& form = loadFive(h, c.pictures, c.selected);
        form.change.CurIndex = 1;

        form.controls.XPButton5->onClick();  // the button's click, as wired

        ASSERT_EQ(h.messageBox.shown().size(), 1u) << c.label;
        const platform::ScriptedMessageBox::Shown& asked = h.messageBox.shown()[0];
        EXPECT_EQ(asked.text,
                  QStringLiteral("你确定要删除当前选中的墙纸文件吗？\r\n此操作将彻底删除所选文件，无法还原！"))
            << c.label;
        EXPECT_EQ(asked.caption, QStringLiteral("删除当前选中的墙纸")) << c.label;
        EXPECT_EQ(asked.style, 0x133) << c.label;

        EXPECT_EQ(filesOf(h), c.left) << c.label;
        EXPECT_EQ(entries(*form.controls.List1), QStringList{"(无)"} + c.left) << c.label;
        EXPECT_EQ(form.wallpapers.FileNames, QStringList{""} + c.left) << c.label;
        EXPECT_EQ(form.controls.List1->listIndex(), c.selectedAfter) << c.label;
        EXPECT_EQ(form.change.CurIndex, c.selectedAfter) << c.label;
        if (c.redAfter > 0)
            EXPECT_NEAR(composedRed(form), c.redAfter, 4) << c.label;
        else
            EXPECT_NE(composedRed(form), 40) << c.label << ": the deleted picture is still composed";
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
        FormHarness h;
        h.messageBox = platform::ScriptedMessageBox({c.answer});
        app::frmMain& form = loadFive(h, 3, 2);
        form.change.CurIndex = 1;

        form.XPButton5_Click();

        EXPECT_EQ(h.messageBox.shown().size(), 1u) << c.label;
        EXPECT_EQ(filesOf(h), QStringList({"p1.bmp", "p2.bmp", "p3.bmp"})) << c.label;
        EXPECT_EQ(form.wallpapers.FileCount, 3) << c.label;
        EXPECT_EQ(form.controls.List1->listIndex(), 2) << c.label;
        EXPECT_EQ(form.change.CurIndex, 1) << c.label;
    }
}

TEST(DeleteWallpaper, NoQuestionWithoutAPictureSelected) {
    for (const int selected : {0, -1}) {
        FormHarness h;
        h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
        app::frmMain& form = loadFive(h, 2, selected);

        form.XPButton5_Click();

        EXPECT_TRUE(h.messageBox.shown().empty()) << selected;
        EXPECT_EQ(filesOf(h).size(), 2) << selected;
        EXPECT_EQ(form.controls.List1->listIndex(), selected) << selected;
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
        FormHarness h;
        h.messageBox = platform::ScriptedMessageBox({platform::mb::Yes});
        for (const QString& name : c.files) h.addPicture(name, solid(Qt::red), "BMP");
        app::frmMain& form = h.load();
        form.controls.List1->setListIndex(c.selected);
        if (c.goneBefore) ASSERT_TRUE(QFile::remove(h.libraryFolder() + QLatin1Char('/') + c.goneBefore));

        form.XPButton5_Click();

        QStringList left = filesOf(h);
        left.sort(Qt::CaseInsensitive);
        EXPECT_EQ(left, c.left) << c.label;
        EXPECT_EQ(form.controls.List1->listIndex(), c.selectedAfter) << c.label;
        EXPECT_EQ(form.change.CurIndex, c.selectedAfter) << c.label;
    }
}

}  // namespace
}  // namespace murvo
