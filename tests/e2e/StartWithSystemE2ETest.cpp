// Ticking "程序随系统启动" in the running program makes the desktop session start
// it at login: GLib's launcher, as a session uses it, starts the program from
// the entry, and the program so started shows the box ticked. Unticking there
// removes the entry again.
#include "E2ETest.h"
#include "MurvoE2E.h"

#include <csignal>
#include <filesystem>
#include <fstream>

namespace murvo::e2e {
namespace {

namespace fs = std::filesystem;

class StartWithSystemE2ETest : public E2ETest {
protected:
    fs::path entry() const { return program.configHome() / "autostart" / "murvo.desktop"; }

    // What a program of the session started with the program folder's XDG
    // folders sees, as a login would start it.
    std::vector<std::string> loginEnvironment() const {
        std::vector<std::string> env = session.clientEnvironment();
        for (const std::string& variable : program.environment()) {
            const auto eq = variable.find('=');
            setVariable(env, variable.substr(0, eq), variable.substr(eq + 1));
        }
        return env;
    }

    // The check box of the program run pid, as the window shows it now.
    std::optional<AccessibleNode> box(pid_t pid) {
        const auto controls = waitForAccessibleWindow(session, pid, mainWindowCaption);
        if (!controls) return std::nullopt;
        const AccessibleNode* found = controls->find("check box", "程序随系统启动");
        if (!found) {
            ADD_FAILURE() << describe(*controls);
            return std::nullopt;
        }
        return *found;
    }

    // Clicks on the box's tick mark, dx pixels from the box's left edge.
    // xdotool's synchronous move waits for the pointer to move, so two clicks
    // in a row must not aim at the same screen point.
    bool clickBox(WindowId window, const AccessibleNode& node, int dx) {
        const auto at = windowGeometry(session, window);
        return at && click(session, window, node.extents.x - at->x + dx,
                           node.extents.y - at->y + node.extents.height / 2);
    }
};

// True while pid runs (a zombie no longer does).
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

// The program started by the launcher rather than by the test, stopped by its
// pid if the test ends before it does.
struct StartedAtLogin {
    pid_t pid = 0;
    ~StartedAtLogin() {
        if (pid > 0 && alive(pid)) ::kill(pid, SIGKILL);
    }
};

TEST_F(StartWithSystemE2ETest, TickingMakesTheSessionStartTheProgramAtLogin) {
    {
        ProgramRun run = start();
        const auto window = waitForMainWindow(session, run.pid());
        ASSERT_TRUE(window);
        const auto before = box(run.pid());
        ASSERT_TRUE(before);
        EXPECT_FALSE(before->has(AccessibleState::Checked));
        EXPECT_FALSE(fs::exists(entry()));

        ASSERT_TRUE(clickBox(*window, *before, 6));
        ASSERT_TRUE(waitUntil([&] { return fs::exists(entry()); }, 5s)) << "no autostart entry after the click";
        const auto after = box(run.pid());
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->has(AccessibleState::Checked));
        const CommandResult valid =
            runCommand({"desktop-file-validate", entry().string()}, loginEnvironment(), session.folder() / "tools.log");
        EXPECT_TRUE(valid.ok() && valid.output.empty()) << valid.output;

        ASSERT_TRUE(closeWindow(session, *window));
        const auto ended = run.waitExit(10s);
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->text(), "exit 0");
    }

    // Login: the session's launcher starts what the entry names.
    const CommandResult launched =
        runCommand({"gio", "launch", entry().string()}, loginEnvironment(), session.folder() / "tools.log");
    ASSERT_TRUE(launched.ok()) << launched.output;
    const auto window = waitForWindowNamed(session, mainWindowCaption, 20s);
    ASSERT_TRUE(window) << describeWindows(session);
    StartedAtLogin started{windowPid(session, *window)};
    ASSERT_GT(started.pid, 0);
    EXPECT_EQ(fs::canonical("/proc/" + std::to_string(started.pid) + "/exe"), fs::canonical(program.executable()));
    const auto ticked = box(started.pid);
    ASSERT_TRUE(ticked);
    EXPECT_TRUE(ticked->has(AccessibleState::Checked)) << "the program started at login shows the box ticked";

    ASSERT_TRUE(clickBox(*window, *ticked, 9));
    EXPECT_TRUE(waitUntil([&] { return !fs::exists(entry()); }, 5s)) << "unticking leaves the entry";
    ASSERT_TRUE(closeWindow(session, *window));
    EXPECT_TRUE(waitUntil([&] { return !alive(started.pid); }, 10s));
}

}  // namespace
}  // namespace murvo::e2e
