/*
 * Builds a private folder for the program under test and drives the benchmark entry point through
 * a line protocol. makeProgramFolder lays out the directories and settings, and
 * ProgramFolder::environment points a process at them. Driver starts the entry point in that
 * environment, waits for its "ready" line, and then trades one command line for one answer line
 * until quit.
 */
#include "bench/Suite.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace murvo::bench {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

// Works on its own copy of env. Variables other than these four pass through unchanged.
Environment ProgramFolder::environment(Environment env) const {
    setVariable(env, "HOME", (root / "home").string());
    setVariable(env, "XDG_CONFIG_HOME", (root / "config").string());
    setVariable(env, "XDG_CACHE_HOME", (root / "home" / ".cache").string());
    setVariable(env, "XDG_RUNTIME_DIR", (root / "runtime").string());
    return env;
}

ProgramFolder makeProgramFolder(const fs::path& root, const fs::path& pictures, int changeInterval,
                                const Settings& moreSettings) {
    ProgramFolder folder{root};
    fs::create_directories(folder.wallpapers());
    fs::create_directories(root / "home");
    fs::create_directories(root / "config" / "Murvo");
    fs::create_directories(root / "runtime");
    // The XDG rules want the runtime directory open to its owner only, and the mode it was created
    // with depends on the umask.
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    if (!pictures.empty())
        for (const fs::directory_entry& entry : fs::directory_iterator(pictures))
            fs::copy_file(entry.path(), folder.wallpapers() / entry.path().filename());
    // As the program reads them at start-up: the changer's interval, so that
    // it runs only where a case wants it to, and the title and the calendar on.
    std::ofstream settings(root / "config" / "Murvo" / "Murvo.ini");
    settings << "[SetLog]\nBHJG=" << changeInterval << "\nPrintTXT=1\nPrintRL=1\n";
    // These lines follow the ones above, so they land in the same [SetLog] group.
    for (const auto& [key, text] : moreSettings) settings << key << '=' << text << '\n';
    if (!settings) throw std::runtime_error("cannot write the settings of " + root.string());
    return folder;
}

Driver::Driver(const Suite& suite, const XSession& server, const ProgramFolder& folder, const std::string& name)
    : log_(suite.work / (name + ".log")) {
    Environment env = folder.environment(server.clientEnvironment());
    setVariable(env, "MURVO_WALLPAPER_BACKEND", "x11");
    child_ = ChildProcess({.argv = {suite.driver.string(), folder.root.string()}, .env = env, .log = log_, .pipes = true});
    const auto line = child_.readLine(60s);
    if (!line || line->rfind("ready ", 0) != 0)
        throw std::runtime_error("the benchmark entry point did not start; see " + log_.string());
    // "ready " is 6 characters long: "ready 12 ab" leaves the words "12" and "ab".
    ready_ = words(line->substr(6));
}

Driver::~Driver() { quit(); }

// Answers are matched to commands by order alone, so line must not contain a newline. "ok 1523000"
// returns {"1523000"}; the check for "ok" ensures there is a first word to erase.
std::vector<std::string> Driver::command(const std::string& line, std::chrono::milliseconds timeout) {
    child_.writeLine(line);
    const auto answer = child_.readLine(timeout);
    if (!answer) throw std::runtime_error("no answer to \"" + line + "\"; see " + log_.string());
    if (answer->rfind("ok", 0) != 0) throw std::runtime_error("\"" + line + "\": " + *answer);
    std::vector<std::string> result = words(*answer);
    result.erase(result.begin());
    return result;
}

void Driver::quit() {
    if (!child_.running()) return;
    // The destructor calls this, so no exception may leave it. A missing answer is no reason to
    // give up either: the wait below decides whether the child has to be stopped.
    try {
        command("quit", 10s);
    } catch (const std::exception&) {
    }
    if (!child_.waitExit(10s)) child_.stop();
}

}  // namespace murvo::bench
