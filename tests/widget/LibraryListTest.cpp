// The wallpaper list rebuilt from the library folder.

#include "FormHarness.h"

#include "library/WallpaperList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murvo::library {
namespace {

using testing::entries;

TEST(WallpaperNames, LastFourCharactersDecide) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"a.jpg", true},       {"Sunset.JPG", true}, {"b.Gif", true},    {"c.bmp", true},   {"落日群山.jpg", true},
        {"photo.jpeg", false}, {"scan.tiff", false}, {"notes.txt", false}, {"pic.png", false}, {"jpg", false},
        {".jpg", true},  // four characters, nothing more is asked
    };
    for (const Case& c : cases) EXPECT_EQ(isAcceptedName(c.name), c.accepted) << c.name;
}

TEST(WallpaperList, RefreshListsTheAcceptedFilesOfTheFolder) {
    struct Case {
        const char* label;
        QStringList files;
        QStringList folders;
        QStringList expected;
    };
    const Case cases[] = {
        {"empty folder", {}, {}, {"(无)"}},
        {"letter case of the name is kept", {"Sunset.JPG"}, {}, {"(无)", "Sunset.JPG"}},
        // A stray file is passed over; the pictures after it still show.
        {"a stray file does not end the scan", {"a.jpg", "notes.txt", "b.gif"}, {}, {"(无)", "a.jpg", "b.gif"}},
        {"jpeg is not a wallpaper name", {"photo.jpeg", "z.bmp"}, {}, {"(无)", "z.bmp"}},
        {"hidden files and sub-folders are skipped", {".hidden.jpg", "c.bmp"}, {"sub.jpg"}, {"(无)", "c.bmp"}},
        {"order ignores letter case", {"b.gif", "A.jpg", "c.BMP"}, {}, {"(无)", "A.jpg", "b.gif", "c.BMP"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const QString& f : c.files) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (const QString& f : c.folders) ASSERT_TRUE(QDir(dir.path()).mkdir(f));

        platform::ListBox list;
        int clicks = 0;
        list.onClick = [&] { ++clicks; };
        WallpaperList table;
        table.refresh(list, dir.path());

        EXPECT_EQ(entries(list), c.expected) << c.label;
        EXPECT_EQ(table.FileCount, c.expected.size() - 1) << c.label;
        EXPECT_EQ(table.FileNames.size(), list.listCount()) << c.label;
        EXPECT_EQ(table.FileNames[0], QString()) << c.label;
        for (int i = 1; i < list.listCount(); ++i) EXPECT_EQ(table.FileNames[i], list.list(i)) << c.label;
        EXPECT_EQ(list.listIndex(), -1) << c.label;
        EXPECT_EQ(clicks, 0) << c.label;
    }
}

TEST(WallpaperList, MissingFolderGivesThePlaceholderAlone) {
    platform::ListBox list;
    list.addItem("left over");
    WallpaperList table;
    table.append(list, "old.jpg");
    table.refresh(list, "/nonexistent/Wallpapers");
    EXPECT_EQ(entries(list), QStringList{"(无)"});
    EXPECT_EQ(table.FileCount, 0);
    EXPECT_EQ(table.fileName(0), QString());
    EXPECT_EQ(table.fileName(-1), QString());
    EXPECT_EQ(table.fileName(5), QString());
}

TEST(WallpaperList, StartUpShowsTheLibraryWithThePlaceholderSelected) {
    testing::FormHarness h;
    h.addFile("b.gif", "x");
    h.addFile("a.jpg", "x");
    app::frmMain& form = h.load();
    EXPECT_EQ(entries(*form.controls.List1), (QStringList{"(无)", "a.jpg", "b.gif"}));
    EXPECT_EQ(form.controls.List1->listIndex(), 0);
    EXPECT_EQ(form.change.CurIndex, 0);
}

TEST(WallpaperList, StartUpRestoresTheRememberedPosition) {
    struct Case {
        const char* label;
        const char* stored;
        int selected;
    };
    const Case cases[] = {
        {"inside the list", "2", 2},
        {"equal to the number of entries", "3", 0},
        {"beyond the list", "40", 0},
        {"negative selects nothing", "-2", -1},
    };
    for (const Case& c : cases) {
        testing::FormHarness h;
        h.addFile("a.jpg", "x");
        h.addFile("b.jpg", "x");
        h.store("LastBHQZi", c.stored);
        app::frmMain& form = h.load();
        EXPECT_EQ(form.controls.List1->listIndex(), c.selected) << c.label;
        EXPECT_EQ(form.change.CurIndex, c.selected) << c.label;
    }
}

}  // namespace
}  // namespace murvo::library
