#pragma once

#include <QDateTime>

namespace murvo::scheduler {

// The orders of the changer, as stored.
inline constexpr int kInListOrder = 1;
inline constexpr int kRandomOrder = 2;

// The automatic changer's state, kept between runs.
struct ChangeState {
    int intervalSeconds = 0;  // seconds between changes, 0 = no change
    int order = kInListOrder;
    QDateTime lastChange;
    int position = 0;          // list position the changer counts from
    int previousPosition = 0;  // position applied before position
};

}  // namespace murvo::scheduler
