#include "IntervalTable.h"

namespace murvo::scheduler {

int positionOfInterval(int seconds) {
    for (size_t i = 0; i < kIntervals.size(); ++i)
        if (kIntervals[i].seconds == seconds) return int(i);
    return -1;
}

}  // namespace murvo::scheduler
