// The shut-down sequence: what goes back to the store, and the working folder.

#include "WindowHarness.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::WindowHarness;
using testing::chooseInterval;

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(Shutdown, EmptyStoreGetsTheShutDownKeysAndNotTheSwitches) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    window.unload();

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
    WindowHarness h;
    app::MainWindow& window = h.load();
    window.close();  // the window manager's close
    window.unload();
    EXPECT_EQ(h.processEnds, 1);
    EXPECT_FALSE(h.stored("frmMainX").isNull());
}

TEST(Shutdown, TitleTextAndChangerStateAreWrittenBack) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    window.controls().titleText->setText("春天, \"引号\" \\ 100%");
    chooseInterval(window, 3600);
    window.controls().orderChoice->setListIndex(1);  // 随机
    // The last change: the placeholder applied at that time.
    h.clock.set(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    window.composer().apply();
    window.changer().setPosition(4);
    window.unload();

    EXPECT_EQ(h.stored("PrintTXTStr"), QString("春天, \"引号\" \\ 100%"));
    EXPECT_EQ(h.stored("BHJG"), QString("3600"));
    EXPECT_EQ(h.stored("BHFS"), QString("2"));
    EXPECT_EQ(h.stored("LastBHQZi"), QString("4"));

    // What was written is what the next start reads.
    QFile written(h.settingsFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    WindowHarness next;
    QDir().mkpath(QFileInfo(next.settingsFile()).path());
    QFile copy(next.settingsFile());
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    copy.close();
    app::MainWindow& again = next.load();
    EXPECT_EQ(again.changer().state().lastChange, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(again.restoredPosition(), 4);
    EXPECT_EQ(QPoint(again.frame().position().x, again.frame().position().y), QPoint(11175, 5505));
}

TEST(Shutdown, FitModeAndPicturePerMonitorAreWrittenBack) {
    {
        WindowHarness h;
        h.load().unload();
        EXPECT_EQ(h.stored("FitMode"), QString("0"));
        EXPECT_EQ(h.stored("PicturePerMonitor"), QString("0"));
    }
    WindowHarness h;
    app::MainWindow& window = h.load();
    window.composer().setFitMode(compose::FitMode::Fit);
    window.composer().setPicturePerMonitor(true);
    window.unload();
    EXPECT_EQ(h.stored("FitMode"), QString("2"));
    EXPECT_EQ(h.stored("PicturePerMonitor"), QString("1"));
}

TEST(Shutdown, WorkingFolderLosesItsFilesButKeepsSubFolders) {
    WindowHarness h;
    app::MainWindow& window = h.load();
    const QString temp = h.programFolder() + "/TEMP";
    touch(temp + "/left.bmp");
    touch(temp + "/noextension");
    touch(temp + "/.hidden");
    ASSERT_TRUE(QDir(temp).mkpath("keep"));
    touch(temp + "/keep/inner.txt");
    window.unload();

    EXPECT_TRUE(QDir(temp).exists());
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFileInfo::exists(temp + "/keep/inner.txt"));
}

}  // namespace
}  // namespace murvo
