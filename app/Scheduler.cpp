// The automatic changer: the interval and order choices, the one-second tick
// that selects and applies the next picture, and Reset.

#include "frmMain.h"

#include "scheduler/IntervalTable.h"
#include "scheduler/NextPosition.h"

namespace murvo::app {

void frmMain::wireScheduler() {
    controls.Combo2->onClick = [this] { Combo2_Click(); };
    controls.Combo3->onClick = [this] { Combo3_Click(); };
    Timer1.onTick = [this] { Timer1_Timer(); };
    controls.XPButton6->onClick = [this] { XPButton6_Click(); };
}

// Brings the stored choices into range as well as showing them: an interval missing from the table
// becomes the fallback, and an order other than 2 becomes 1. List positions count from 0 but
// orders from 1, so order 2 is position 1.
void frmMain::fillChangerChoices() {
    platform::ComboBox& interval = *controls.Combo2;
    interval.clear();
    for (const scheduler::IntervalRow& row : scheduler::kIntervals) interval.addItem(QString::fromUtf8(row.text));
    int position = scheduler::positionOfInterval(change.ChangeInterval);
    if (position < 0) {
        change.ChangeInterval = scheduler::kFallbackSeconds;
        position = scheduler::kFallbackPosition;
    }
    interval.setListIndex(position);

    if (change.ChangeOrder == 2) {
        controls.Combo3->setListIndex(1);
    } else {
        change.ChangeOrder = 1;
        controls.Combo3->setListIndex(0);
    }
}

// A position outside the table, such as -1 for no selection, selects the fallback row, keeping the
// interval and the box in agreement.
void frmMain::Combo2_Click() {
    const int i = controls.Combo2->listIndex();
    if (i < 0 || i >= int(scheduler::kIntervals.size())) {
        change.ChangeInterval = scheduler::kFallbackSeconds;
        controls.Combo2->setListIndex(scheduler::kFallbackPosition);
    } else {
        change.ChangeInterval = scheduler::kIntervals[size_t(i)].seconds;
    }
    if (controls.XPButton1->isVisible()) controls.XPButton1->setFocus();
    controls.XPButton3->setEnabled(true);
}

void frmMain::Combo3_Click() {
    if (controls.XPButton1->isVisible()) controls.XPButton1->setFocus();
    const int i = controls.Combo3->listIndex();
    if (i == 0) change.ChangeOrder = 1;
    if (i == 1) change.ChangeOrder = 2;
    controls.XPButton3->setEnabled(true);
}

// Switches itself off when there is no interval or fewer than two pictures to alternate. Otherwise
// a due tick picks the position, selects it in the list and then runs XPButton3_Click, which
// therefore comes last.
void frmMain::Timer1_Timer() {
    if (change.ChangeInterval < 1 || wallpapers.FileCount < 2) {
        Timer1.setEnabled(false);
        return;
    }
    if (!scheduler::changeIsDue(change, services_.clock.now())) return;
    scheduler::chooseNextPosition(change, wallpapers.FileCount, services_.random);
    controls.List1->setListIndex(change.CurIndex);
    XPButton3_Click();
}

// The selection is remembered by name because a refresh can move it: a picture at position 3 may
// come back at 2. If the name is gone, position 0 stays selected. The timer is left off, and
// CurIndex is set last to match the list.
void frmMain::XPButton6_Click() {
    Timer1.setEnabled(false);
    platform::ListBox& list = *controls.List1;
    const QString remembered = list.list(list.listIndex());
    wallpapers.refresh(list, libraryFolder());
    list.setListIndex(0);
    for (int i = 1; i <= wallpapers.FileCount; ++i) {
        if (wallpapers.FileNames[i] == remembered) {
            list.setListIndex(i);
            break;
        }
    }
    change.CurIndex = list.listIndex();
}

}  // namespace murvo::app
