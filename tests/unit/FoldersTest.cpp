// Listing, deleting and copying files the way the program's folders need.

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murvo::platform {
namespace {

void write(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

TEST(Folders, NamePatterns) {
    struct Case {
        const char* label;
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"star dot star takes a name with a dot", "a.jpg", "*.*", true},
        {"star dot star takes a name without a dot", "README", "*.*", true},
        {"extension ignores case", "Sunset.JPG", "*.jpg", true},
        {"other extension", "notes.txt", "*.jpg", false},
        {"question mark is one character", "a1.bmp", "a?.bmp", true},
        {"question mark is not zero characters", "a.bmp", "a?.bmp", false},
        {"Chinese names", "落日群山.jpg", "*.JPG", true},
        {"exact name", "kelwallpaper.bmp", "KelWallpaper.bmp", true},
    };
    for (const Case& c : cases) EXPECT_EQ(folders::matchesPattern(c.name, c.pattern), c.matches) << c.label;
}

TEST(Folders, ListingSkipsFoldersAndHiddenFilesInAStableOrder) {
    QTemporaryDir dir;
    for (const char* name : {"b.gif", "A.jpg", "a.jpg", "notes.txt", "Sunset.JPG", ".hidden.jpg"})
        write(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.jpg"));

    EXPECT_EQ(folders::listNormalFiles(dir.path() + "/*.*"),
              (QStringList{"A.jpg", "a.jpg", "b.gif", "notes.txt", "Sunset.JPG"}));
    EXPECT_EQ(folders::listNormalFiles(dir.path() + "/*.jpg"), (QStringList{"A.jpg", "a.jpg", "Sunset.JPG"}));
    EXPECT_EQ(folders::listNormalFiles(dir.path() + "/missing/*.*"), QStringList());

    NameListing listing(dir.path() + "/*.gif");
    EXPECT_EQ(listing.next(), QString("b.gif"));
    EXPECT_EQ(listing.next(), QString());
    EXPECT_EQ(listing.next(), QString());
}

TEST(Folders, DeleteRemovesMatchingFilesOnly) {
    QTemporaryDir dir;
    for (const char* name : {"a.bmp", "b", ".c"}) write(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkpath("keep"));
    write(dir.filePath("keep/d.bmp"));

    EXPECT_EQ(folders::deleteFiles(dir.path() + "/*.*"), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"keep"});
    EXPECT_TRUE(QFile::exists(dir.filePath("keep/d.bmp")));
    EXPECT_EQ(folders::deleteFiles(dir.path() + "/missing/*.*"), 0);
}

TEST(Folders, MakeFolderAndCopy) {
    QTemporaryDir dir;
    EXPECT_TRUE(folders::makeFolder(dir.filePath("TEMP")));
    EXPECT_TRUE(folders::makeFolder(dir.filePath("TEMP")));  // an existing folder is no error
    write(dir.filePath("TEMP/file"));
    EXPECT_FALSE(folders::makeFolder(dir.filePath("TEMP/file")));

    write(dir.filePath("source.jpg"), QByteArray(200000, 'p'));
    EXPECT_TRUE(folders::copyFile(dir.filePath("source.jpg"), dir.filePath("copy.jpg")));
    QFile copy(dir.filePath("copy.jpg"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(200000, 'p'));
}

TEST(Folders, DeleteFileTakesExactlyTheNamedFile) {
    QTemporaryDir dir;
    for (const char* name : {"Sunset.JPG", "sunset.jpg", "a*.jpg", "ab.jpg"}) write(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    EXPECT_TRUE(folders::deleteFile(dir.filePath("Sunset.JPG")));
    EXPECT_TRUE(folders::deleteFile(dir.filePath("a*.jpg")));
    EXPECT_FALSE(folders::deleteFile(dir.filePath("folder.jpg")));
    EXPECT_FALSE(folders::deleteFile(dir.filePath("missing.jpg")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"ab.jpg", "folder.jpg", "sunset.jpg"}));
}

TEST(Folders, FailedCopyLeavesNothingBehind) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(folders::copyFile(dir.filePath("missing.jpg"), dir.filePath("copy.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("copy.jpg")));

    // A device is no picture file: it would be copied until the disk is full.
    EXPECT_FALSE(folders::copyFile("/dev/zero", dir.filePath("zero.jpg"), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("zero.jpg")));

    write(dir.filePath("source.jpg"));
    EXPECT_FALSE(folders::copyFile(dir.filePath("source.jpg"), dir.filePath("no/such/folder/copy.jpg"), &error));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"source.jpg"});
}

TEST(Folders, ReservedSpaceIsTheFilesWholeSize) {
    QTemporaryDir dir;
    QFile file(dir.filePath("kelwallpaper.bmp.part"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(folders::reserveSpace(int(file.handle()), 6220854));
    EXPECT_EQ(QFileInfo(file.fileName()).size(), 6220854);
    // Written over afterwards, the file keeps exactly what was written.
    file.write(QByteArray(6220854, 'x'));
    file.close();
    EXPECT_EQ(QFileInfo(file.fileName()).size(), 6220854);
    EXPECT_FALSE(folders::reserveSpace(-1, 100));
}

}  // namespace
}  // namespace murvo::platform
