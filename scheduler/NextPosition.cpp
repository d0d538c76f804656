#include "NextPosition.h"

#include <cmath>

namespace murvo::scheduler {

bool changeIsDue(const ChangeState& state, const QDateTime& now) {
    return state.LastChangeTime.secsTo(now) > state.ChangeInterval;
}

void chooseNextPosition(ChangeState& state, int fileCount, platform::RandomSource& random) {
    if (state.ChangeOrder == 2) {
        state.PrevIndex = state.CurIndex;
        // Every draw is fresh, and with two or more pictures a different one
        // comes up with probability at least one half per draw.
        do {
            state.CurIndex = int(std::floor(random.next() * fileCount)) + 1;
        } while (state.CurIndex == state.PrevIndex);
        return;
    }
    state.CurIndex += 1;
    if (state.CurIndex >= fileCount + 1) state.CurIndex = 1;
}

}  // namespace murvo::scheduler
