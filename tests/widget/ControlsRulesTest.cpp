// The rules the program relies on from its controls: handlers run inside the
// setter, check boxes report only changes, releases arrive in own coordinates.

#include "platform/Controls.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace murvo::platform {
namespace {

// Drives a list box, combo box, check box and text box directly, without the program's main
// window. Each test hooks a lambda that counts or records, then changes the control from code or
// with QTest input. The record is compared straight after each setter returns, so a handler that
// was only queued would fail the test.
TEST(ControlsRules, ListSelectionFromCodeRunsTheHandlerBeforeReturning) {
    ListBox list;
    for (const char* name : {"(无)", "a.jpg", "b.gif"}) list.addItem(name);
    std::vector<int> seen;
    // Reads the index back inside the handler, so the record also proves that the new index is
    // already stored when the handler runs.
    list.onClick = [&] { seen.push_back(list.listIndex()); };

    EXPECT_TRUE(list.setListIndex(2));
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_TRUE(list.setListIndex(2));  // selecting the same entry again still runs it
    EXPECT_TRUE(list.setListIndex(-1));
    EXPECT_EQ(seen, (std::vector<int>{2, 2, -1}));

    // Three entries give the indexes 0 to 2, so 3 is one past the end, and -1 is the only negative
    // value taken here. A refused index neither runs the handler nor moves the selection.
    EXPECT_FALSE(list.setListIndex(3));
    EXPECT_FALSE(list.setListIndex(-2));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(list.listIndex(), -1);
}

TEST(ControlsRules, ListClickByTheUserRunsTheHandlerOnce) {
    ListBox list;
    for (const char* name : {"(无)", "a.jpg"}) list.addItem(name);
    list.resize(200, 100);
    list.show();
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    const QRect second = list.visualItemRect(list.item(1));
    // visualItemRect works in viewport coordinates, so the click must go to the viewport and not
    // to the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.listIndex(), 1);
}

TEST(ControlsRules, ComboSelectionFromCodeRunsTheHandler) {
    ComboBox combo;
    combo.addItem("顺序");
    combo.addItem("随机");
    int clicks = 0;
    combo.onClick = [&] {
        ++clicks;
        EXPECT_EQ(combo.listIndex(), 1);
    };
    EXPECT_TRUE(combo.setListIndex(1));
    EXPECT_EQ(clicks, 1);
    // Two entries end at index 1, so 2 is refused and the count stays at 1.
    EXPECT_FALSE(combo.setListIndex(2));
    EXPECT_EQ(clicks, 1);
}

TEST(ControlsRules, CheckBoxClickRunsOnlyOnAChange) {
    struct Case {
        const char* label;
        int from;
        int to;
        bool accepted;
        int clicks;
    };
    const Case cases[] = {
        {"cleared to ticked", 0, 1, true, 1},
        {"ticked to ticked", 1, 1, true, 0},
        {"cleared to cleared", 0, 0, true, 0},
        {"ticked to greyed", 1, 2, true, 1},
        {"a value the box does not take", 1, 5, false, 0},
        {"negative", 0, -1, false, 0},
    };
    for (const Case& c : cases) {
        CheckBox box;
        // The starting value is set before the handler is hooked, so going from 0 to 1 here is not
        // counted as a click.
        box.setValue(c.from);
        int clicks = 0;
        box.onClick = [&] { ++clicks; };
        EXPECT_EQ(box.setValue(c.to), c.accepted) << c.label;
        EXPECT_EQ(clicks, c.clicks) << c.label;
        // A refused value leaves the old one standing: from 1, setting 5 still reads 1.
        EXPECT_EQ(box.value(), c.accepted ? c.to : c.from) << c.label;
    }
}

TEST(ControlsRules, CheckBoxReleaseArrivesInItsOwnCoordinatesAfterTheToggle) {
    CheckBox box;
    box.setText("显示日历");
    box.resize(113, 17);
    box.show();
    std::vector<MouseUpArgs> ups;
    std::vector<int> valueAtUp;
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    box.onMouseUp = [&](const MouseUpArgs& a) {
        ups.push_back(a);
        valueAtUp.push_back(box.value());
    };

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(QPoint(ups[0].x, ups[0].y), QPoint(10, 8));
    EXPECT_EQ(ups[0].button, Qt::LeftButton);
    // The handler read 1 during the release, so code in onMouseUp can rely on the new value.
    EXPECT_EQ(valueAtUp[0], 1);
    EXPECT_EQ(clicks, 1);

    // Pressed on the box, released off it: no toggle, and the handler sees a
    // point outside the box.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(10, 8));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(150, 8));
    ASSERT_EQ(ups.size(), 2u);
    // The box is 113 wide and the release is at x 150: the point is passed on as it is, not
    // clamped to the edge.
    EXPECT_GT(ups[1].x, box.width());
    EXPECT_EQ(box.value(), 1);
    EXPECT_EQ(clicks, 1);

    // The space bar toggles without any release of a mouse button.
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ups.size(), 2u);
}

TEST(ControlsRules, TextChangeRunsForTypingAndForCode) {
    TextBox text;
    text.setMaxLength(55);
    int changes = 0;
    text.onChange = [&] { ++changes; };
    text.setText("在此输入文字");
    EXPECT_EQ(changes, 1);
    text.setText("在此输入文字");  // no change, no handler
    EXPECT_EQ(changes, 1);
    text.show();
    text.setFocus();
    // Six characters are in the box, well under the limit of 55, so the typed letter is taken and
    // counts as the second change.
    QTest::keyClick(&text, Qt::Key_A);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace murvo::platform
