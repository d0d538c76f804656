#pragma once

#include <chrono>
#include <thread>

namespace murvo::testing {

using namespace std::chrono_literals;

// Polls pred every step until it holds or timeout has passed; true when it held.
// Every wait of the end-to-end tests goes through here, so none sleeps a fixed time.
template <class Pred>
bool waitUntil(Pred&& pred, std::chrono::milliseconds timeout, std::chrono::milliseconds step = 20ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
}

}  // namespace murvo::testing
