#pragma once

#include <functional>

namespace murvo::platform {

// Calls onEnd once, on the user-interface thread, when the session ends or the
// process is asked to stop: SIGTERM, SIGINT or SIGHUP (sent at logout), or the
// session manager's request to save data. Installed once per process.
void whenSessionEnds(std::function<void()> onEnd);

}  // namespace murvo::platform
