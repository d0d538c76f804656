// The changer in the window, on an injected clock: ticks are called by hand.

#include "FormHarness.h"

#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using testing::FormHarness;
using testing::solid;

// A window over a library of n pictures, p1.bmp .. pn.bmp.
app::frmMain& loadWithPictures(FormHarness& h, int n) {
    for (int i = 1; i <= n; ++i) h.addPicture(QStringLiteral("p%1.bmp").arg(i), solid(QColor(40 * i, 0, 0)), "BMP");
    return h.load();
}

void chooseInterval(app::frmMain& form, const char* text) {
    const int position = form.controls.Combo2->findText(QString::fromUtf8(text));
    ASSERT_GE(position, 0) << text;
    form.controls.Combo2->setListIndex(position);
}

TEST(Scheduler, StoredIntervalAndOrderAreNormalised) {
    struct Case {
        const char* label;
        const char* interval;
        const char* order;
        const char* shownInterval;
        const char* shownOrder;
        const char* savedInterval;
        const char* savedOrder;
    };
    const Case cases[] = {
        {"7 is not a choice", "7", "3", "10 秒", "顺序", "10", "1"},
        {"negative", "-1", "0", "10 秒", "顺序", "10", "1"},
        {"a day", "86400", "2", "24 小时", "随机", "86400", "2"},
        {"not a number", "abc", "abc", "10 秒", "顺序", "10", "1"},
        {"no change", "0", "1", "不变换", "顺序", "0", "1"},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.store("BHJG", c.interval);
        h.store("BHFS", c.order);
        app::frmMain& form = h.load();
        EXPECT_EQ(form.controls.Combo2->currentText(), QString::fromUtf8(c.shownInterval)) << c.label;
        EXPECT_EQ(form.controls.Combo3->currentText(), QString::fromUtf8(c.shownOrder)) << c.label;
        EXPECT_EQ(form.controls.Combo2->listCount(), 23) << c.label;
        form.unload();
        EXPECT_EQ(h.stored("BHJG"), QString(c.savedInterval)) << c.label;
        EXPECT_EQ(h.stored("BHFS"), QString(c.savedOrder)) << c.label;
    }
}

TEST(Scheduler, ChangesAtTheFirstTickStrictlyAfterTheInterval) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 3);
    EXPECT_FALSE(form.Timer1.enabled());  // never at start
    chooseInterval(form, "10 秒");
    form.controls.List1->setListIndex(1);
    form.XPButton3_Click();
    ASSERT_TRUE(form.Timer1.enabled());

    h.clock.advance(10);
    form.Timer1_Timer();
    EXPECT_EQ(form.change.CurIndex, 1) << "ten seconds are not more than ten";
    h.clock.advance(1);
    form.Timer1_Timer();
    EXPECT_EQ(form.change.CurIndex, 2);
    EXPECT_EQ(form.controls.List1->listIndex(), 2);
    EXPECT_EQ(form.change.LastChangeTime, h.clock.now());
    EXPECT_EQ(h.wallpaperCalls.size(), 2u);
    EXPECT_TRUE(form.Timer1.enabled());
}

TEST(Scheduler, SequentialGoesRoundThePicturesNeverThePlaceholder) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 3);
    chooseInterval(form, "1 秒");
    form.XPButton3_Click();  // the placeholder: CurIndex 0
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        h.clock.advance(2);
        form.Timer1_Timer();
        order.push_back(form.change.CurIndex);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2}));
    const QString file = h.programFolder() + "/kelwallpaper.bmp";
    EXPECT_EQ(h.wallpaperCalls.back(), file);
}

TEST(Scheduler, BrowsingDoesNotMoveTheSequence) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 4);
    chooseInterval(form, "1 秒");
    form.controls.List1->setListIndex(1);
    form.XPButton3_Click();
    form.controls.List1->setListIndex(3);  // looked at, not applied
    h.clock.advance(2);
    form.Timer1_Timer();
    EXPECT_EQ(form.change.CurIndex, 2);
}

TEST(Scheduler, StopsItselfWhenThereIsNothingToChange) {
    struct Case {
        const char* label;
        int pictures;
        const char* interval;
    };
    const Case cases[] = {
        {"one picture", 1, "1 秒"},
        {"no change chosen while running", 3, "不变换"},
    };
    for (const Case& c : cases) {
        FormHarness h;
        app::frmMain& form = loadWithPictures(h, c.pictures);
        chooseInterval(form, "1 秒");
        form.controls.List1->setListIndex(1);
        form.XPButton3_Click();
        ASSERT_TRUE(form.Timer1.enabled()) << c.label;
        chooseInterval(form, c.interval);
        h.clock.advance(5);
        form.Timer1_Timer();
        EXPECT_FALSE(form.Timer1.enabled()) << c.label;
        EXPECT_EQ(h.wallpaperCalls.size(), 1u) << c.label;
    }
}

TEST(Scheduler, NoChangeThenApplyLeavesTheTimerOff) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 2);
    chooseInterval(form, "不变换");
    form.controls.List1->setListIndex(2);
    form.XPButton3_Click();
    EXPECT_EQ(h.wallpaperCalls.size(), 1u);
    EXPECT_FALSE(form.Timer1.enabled());
}

TEST(Scheduler, ShorterIntervalWhileRunningChangesAtTheNextTick) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 2);
    chooseInterval(form, "1 小时");
    form.controls.List1->setListIndex(1);
    form.XPButton3_Click();
    h.clock.advance(30);
    form.Timer1_Timer();
    EXPECT_EQ(form.change.CurIndex, 1);
    chooseInterval(form, "20 秒");  // choosing does not touch the timer
    EXPECT_TRUE(form.Timer1.enabled());
    form.Timer1_Timer();
    EXPECT_EQ(form.change.CurIndex, 2);
}

TEST(Scheduler, ChoosingAnIntervalWhileOffDoesNotStartIt) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 2);
    form.controls.XPButton3->setEnabled(false);
    chooseInterval(form, "5 秒");
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_EQ(form.change.ChangeInterval, 5);
    EXPECT_TRUE(form.controls.XPButton3->isEnabled());
    form.controls.XPButton3->setEnabled(false);
    form.controls.Combo3->setListIndex(1);
    EXPECT_EQ(form.change.ChangeOrder, 2);
    EXPECT_TRUE(form.controls.XPButton3->isEnabled());
}

TEST(Scheduler, RandomAlternatesBetweenTwoPictures) {
    FormHarness h;
    app::frmMain& form = loadWithPictures(h, 2);
    chooseInterval(form, "1 秒");
    form.controls.Combo3->setListIndex(1);
    form.controls.List1->setListIndex(1);
    form.XPButton3_Click();
    for (int i = 0; i < 20; ++i) {
        const int before = form.change.CurIndex;
        h.clock.advance(2);
        form.Timer1_Timer();
        ASSERT_EQ(form.change.CurIndex, 3 - before);
    }
}

TEST(Scheduler, ResetFindsTheSamePictureAgain) {
    struct Case {
        const char* label;
        int selected;
        const char* removeFirst;  // a file removed before the reset
        const char* addFirst;     // a file added before the reset
        int expected;
    };
    const Case cases[] = {
        {"same picture at its new place", 2, nullptr, "a.bmp", 3},
        {"gone: the placeholder", 2, "p2.bmp", nullptr, 0},
        {"placeholder stays", 0, nullptr, nullptr, 0},
        {"nothing selected: the placeholder", -1, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        FormHarness h;
        app::frmMain& form = loadWithPictures(h, 3);
        chooseInterval(form, "1 秒");
        form.controls.List1->setListIndex(1);
        form.XPButton3_Click();
        ASSERT_TRUE(form.Timer1.enabled());
        form.controls.List1->setListIndex(c.selected);
        if (c.removeFirst) QFile::remove(h.libraryFolder() + "/" + c.removeFirst);
        if (c.addFirst) h.addPicture(c.addFirst, solid(Qt::blue), "BMP");
        const auto calls = h.wallpaperCalls.size();
        const QDateTime last = form.change.LastChangeTime;

        form.XPButton6_Click();
        EXPECT_FALSE(form.Timer1.enabled()) << c.label;
        EXPECT_EQ(form.controls.List1->listIndex(), c.expected) << c.label;
        EXPECT_EQ(form.change.CurIndex, c.expected) << c.label;
        EXPECT_EQ(h.wallpaperCalls.size(), calls) << c.label;
        EXPECT_EQ(form.change.LastChangeTime, last) << c.label;
    }
}

TEST(Scheduler, ResetComparesNamesExactly) {
    FormHarness h;
    h.addPicture("Sea.bmp", solid(Qt::blue), "BMP");
    app::frmMain& form = h.load();
    form.controls.List1->setListIndex(1);
    QFile::rename(h.libraryFolder() + "/Sea.bmp", h.libraryFolder() + "/sea.bmp");
    form.XPButton6_Click();
    EXPECT_EQ(form.controls.List1->listIndex(), 0);
}

}  // namespace
}  // namespace murvo
