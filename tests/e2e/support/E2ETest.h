#pragma once

// The fixture most end-to-end tests derive from: a temporary folder, a private
// X session in it and a private copy of the program folder. Start runs with
// start(); everything stops by pid when the test ends, in reverse order.
#include "Accessibility.h"
#include "ProgramFolder.h"
#include "ProgramRun.h"
#include "XSession.h"
#include "XWindows.h"

#include <gtest/gtest.h>

namespace murvo::e2e {

class E2ETest : public ::testing::Test {
protected:
    // programName names the program's folder (inside folder/program).
    explicit E2ETest(XSessionOptions options = {}, const std::string& programName = "Murvo")
        : session(folder.path() / "session", options), program(folder.path() / "program", programName) {}

    ProgramRun start(RunOptions options = {}) { return ProgramRun(session, program, std::move(options)); }

    TempFolder folder;
    XSession session;
    ProgramFolder program;
};

}  // namespace murvo::e2e
