#include "NextPosition.h"

#include <cmath>

namespace murvo::scheduler {

bool changeIsDue(const ChangeState& state, const QDateTime& now) {
    return state.lastChange.secsTo(now) > state.intervalSeconds;
}

void chooseNextPosition(ChangeState& state, int fileCount, platform::RandomSource& random) {
    if (state.order == kRandomOrder) {
        state.previousPosition = state.position;
        // Every draw is fresh, and with two or more pictures a different one
        // comes up with probability at least one half per draw.
        do {
            state.position = int(std::floor(random.next() * fileCount)) + 1;
        } while (state.position == state.previousPosition);
        return;
    }
    state.position += 1;
    if (state.position >= fileCount + 1) state.position = 1;
}

}  // namespace murvo::scheduler
