#pragma once

#include <exception>
#include <functional>

namespace murvo::platform {

// Runs one step of a sequence; a step that fails (throws) is skipped without
// a message and the sequence goes on.
inline void guardedStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace murvo::platform
