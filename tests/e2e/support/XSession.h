#pragma once

// The end-to-end tests' view of the shared harness: its session, processes,
// waits and files under the names the tests use, and a session and a
// temporary folder that show what a failed test leaves behind.
#include "support/xsession/Process.h"
#include "support/xsession/TempFolder.h"
#include "support/xsession/Wait.h"
#include "support/xsession/XSession.h"

#include <filesystem>
#include <string>

namespace murvo::e2e {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::CommandResult;
using testing::Environment;
using testing::ExitStatus;
using testing::makeFolder;
using testing::readWholeFile;
using testing::runCommand;
using testing::setVariable;
using testing::SpawnOptions;
using testing::waitUntil;
using testing::writeWholeFile;
using testing::XSessionOptions;

// The shared session; once it stopped, a failed test prints its log.
class XSession : public testing::XSession {
public:
    explicit XSession(const std::filesystem::path& folder, XSessionOptions options = {});
    ~XSession();
};

// A test's own folder (/tmp/murvo-e2e-XXXXXX): removed when the test passes,
// kept with its path printed when the test failed or MURVO_E2E_KEEP is set, so
// that logs and screenshots can be looked at.
class TempFolder : public testing::TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "murvo-e2e");
    ~TempFolder();
};

}  // namespace murvo::e2e
