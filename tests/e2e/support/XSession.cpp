/*
 * Adds failure reports to the shared session and folder: their destructors ask gtest whether the
 * running test has failed.
 */
#include "XSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace murvo::e2e {

XSession::XSession(const std::filesystem::path& folder, XSessionOptions options)
    : testing::XSession(folder, options) {}

XSession::~XSession() {
    // Stopped before the log is read, so that it includes what the shutdown writes.
    stop();
    if (::testing::Test::HasFailure())
        std::cerr << "[ e2e ] session log " << logPath() << ":\n" << readWholeFile(logPath()) << '\n';
}

TempFolder::TempFolder(const std::string& prefix) : testing::TempFolder(prefix) {}

TempFolder::~TempFolder() {
    if (::testing::Test::HasFailure() || std::getenv("MURVO_E2E_KEEP") != nullptr) {
        keep();
        std::cerr << "[ e2e ] test folder kept: " << path() << '\n';
    }
}

}  // namespace murvo::e2e
