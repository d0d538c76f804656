// The shut-down sequence: what goes back to the store, and the working folder.

#include "FormHarness.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::FormHarness;

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(Shutdown, EmptyStoreGetsTheSevenKeysAndNotTheSwitches) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.unload();

    // The window's edges in twips: 745 and 367 pixels at 15 twips a pixel.
    EXPECT_EQ(h.stored("frmMainX"), QString("11175"));
    EXPECT_EQ(h.stored("frmMainY"), QString("5505"));
    EXPECT_EQ(h.stored("BHJG"), QString("10"));
    EXPECT_EQ(h.stored("BHFS"), QString("1"));
    EXPECT_EQ(h.stored("LastBHTime"), platform::dateTimeToText(h.clock.now()));
    EXPECT_EQ(h.stored("LastBHQZi"), QString("0"));
    EXPECT_EQ(h.stored("PrintTXTStr"), QString("在此输入文字"));
    for (const char* key : {"RunFormmin", "PrintTXT", "PrintRL"}) EXPECT_TRUE(h.stored(key).isNull()) << key;
    EXPECT_EQ(h.processEnds, 1);
}

TEST(Shutdown, RunsOnceWhateverTheCause) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.close();  // the window manager's close
    form.unload();
    EXPECT_EQ(h.processEnds, 1);
    EXPECT_FALSE(h.stored("frmMainX").isNull());
}

TEST(Shutdown, TitleTextAndChangerStateAreWrittenBack) {
    FormHarness h;
    app::frmMain& form = h.load();
    form.controls.Text1->setText("春天, \"引号\" \\ 100%");
    form.change.ChangeInterval = 3600;
    form.change.ChangeOrder = 2;
    form.change.CurIndex = 4;
    form.change.LastChangeTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    form.unload();

    EXPECT_EQ(h.stored("PrintTXTStr"), QString("春天, \"引号\" \\ 100%"));
    EXPECT_EQ(h.stored("BHJG"), QString("3600"));
    EXPECT_EQ(h.stored("BHFS"), QString("2"));
    EXPECT_EQ(h.stored("LastBHQZi"), QString("4"));

    // What was written is what the next start reads.
    QFile written(h.settingsFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    FormHarness next;
    QDir().mkpath(QFileInfo(next.settingsFile()).path());
    QFile copy(next.settingsFile());
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    copy.close();
    app::frmMain& again = next.load();
    EXPECT_EQ(again.change.LastChangeTime, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(again.restoredIndex, 4);
    EXPECT_EQ(QPoint(again.WindowX, again.WindowY), QPoint(11175, 5505));
}

TEST(Shutdown, WorkingFolderLosesItsFilesButKeepsSubFolders) {
    FormHarness h;
    app::frmMain& form = h.load();
    const QString temp = h.programFolder() + "/TEMP";
    touch(temp + "/left.bmp");
    touch(temp + "/noextension");
    touch(temp + "/.hidden");
    ASSERT_TRUE(QDir(temp).mkpath("keep"));
    touch(temp + "/keep/inner.txt");
    form.unload();

    EXPECT_TRUE(QDir(temp).exists());
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFileInfo::exists(temp + "/keep/inner.txt"));
}

}  // namespace
}  // namespace murvo
