#pragma once

#include <QDateTime>

namespace murvo::scheduler {

// The automatic changer's state, kept between runs.
struct ChangeState {
    int ChangeInterval = 10;  // seconds between changes, 0 = no change
    int ChangeOrder = 1;      // 1 sequential, 2 random
    QDateTime LastChangeTime;
    int CurIndex = 0;   // list position the changer counts from
    int PrevIndex = 0;  // position applied before CurIndex
};

}  // namespace murvo::scheduler
