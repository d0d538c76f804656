#include "ProgramRun.h"

#include "XSession.h"

#include <gtest/gtest.h>

#include <iostream>

namespace murvo::e2e {

namespace {

std::filesystem::path nextLog(const ProgramFolder& program) {
    for (int n = 1;; ++n) {
        auto log = program.root() / ("murvo-" + std::to_string(n) + ".log");
        if (!std::filesystem::exists(log)) return log;
    }
}

}  // namespace

ProgramRun::ProgramRun(const XSession& session, const ProgramFolder& program, RunOptions options)
    : log_(nextLog(program)) {
    writeWholeFile(log_, "");
    std::vector<std::string> env = session.clientEnvironment();
    for (const std::string& entry : program.environment()) {
        const auto eq = entry.find('=');
        setVariable(env, entry.substr(0, eq), entry.substr(eq + 1));
    }
    setVariable(env, "LANG", options.lang);
    for (const std::string& entry : options.extraEnvironment) {
        const auto eq = entry.find('=');
        setVariable(env, entry.substr(0, eq), eq == std::string::npos ? "" : entry.substr(eq + 1));
    }
    std::vector<std::string> argv{program.executable().string()};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    SpawnOptions spawn{argv, env, log_};
    spawn.workingFolder = program.home();
    process_ = ChildProcess(spawn);
}

ProgramRun::~ProgramRun() {
    if (process_.pid() < 0) return;  // moved from
    process_.stop(5s);
    if (::testing::Test::HasFailure()) {
        std::cerr << "[ e2e ] murvo pid " << process_.pid() << " ("
                  << (process_.exitStatus() ? process_.exitStatus()->text() : "?") << "), log " << log_ << ":\n"
                  << log() << '\n';
    }
}

std::string ProgramRun::log() const { return readWholeFile(log_); }

}  // namespace murvo::e2e
