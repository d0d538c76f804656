// The harness's own checks: if these fail, every other end-to-end result is
// suspect, so they cover the session's start and stop, the window helpers
// against a window of our own, and reading a real Qt program's controls.
#include "Accessibility.h"
#include "XSession.h"
#include "XWindows.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

// X11 after Qt: its macros (Bool, Status) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include <unistd.h>

namespace murvo::e2e {
namespace {

namespace fs = std::filesystem;

// Signal 0 delivers nothing and only asks whether the pid exists. Only ESRCH counts as gone: EPERM
// would mean a live process of another user. A child that has exited but was not reaped still
// exists for kill, so a true result for a child proves reaping too.
bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// The window that holds the named selection, or None. A window manager owns WM_S0 and a system
// tray _NET_SYSTEM_TRAY_S0 while they serve screen 0, so an owner shows that they are up. Passing
// False creates an unknown atom, so the query gets a valid one even when nobody has used the name.
Window selectionOwner(const XSession& s, const char* name) {
    return XGetSelectionOwner(s.x(), XInternAtom(s.x(), name, False));
}

TEST(XSessionTest, StartsXvfbOpenboxTrayAndBusReadyForClients) {
    TempFolder folder;
    XSession session(folder.path() / "session");

    EXPECT_GE(session.displayNumber(), 0);
    Display* x = session.x();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(DisplayWidth(x, DefaultScreen(x)), 1920);
    EXPECT_EQ(DisplayHeight(x, DefaultScreen(x)), 1080);
    EXPECT_EQ(DefaultDepth(x, DefaultScreen(x)), 24);
    EXPECT_NE(selectionOwner(session, "WM_S0"), None);
    EXPECT_NE(selectionOwner(session, "_NET_SYSTEM_TRAY_S0"), None);
    // Constructing from a name attaches to a connection already registered in this process under
    // that name; it does not open one. The session must therefore have connected first.
    const QDBusConnection bus(QString::fromStdString(session.busConnectionName()));
    ASSERT_TRUE(bus.isConnected());
    EXPECT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value());

    // A client started with the session's environment reaches the server
    // through the private cookie, and the window manager answers it.
    const CommandResult wm = session.run({"wmctrl", "-m"});
    EXPECT_TRUE(wm.ok()) << wm.output;
    EXPECT_NE(wm.output.find("Openbox"), std::string::npos) << wm.output;
    // Without the cookie the server turns clients away.
    std::vector<std::string> noCookie = session.clientEnvironment();
    // Only the cookie file's path changes, to one that does not exist. The rest of the environment
    // stays as the session gave it, so the refusal comes down to the cookie.
    setVariable(noCookie, "XAUTHORITY", (folder.path() / "none").string());
    EXPECT_FALSE(runCommand({"xwininfo", "-root"}, noCookie, session.logPath()).ok());
}

TEST(XSessionTest, ScreenSizeIsConfigurable) {
    TempFolder folder;
    XSessionOptions options;
    options.width = 800;
    options.height = 600;
    // Both are on by default, as the first test shows. Switched off, they are reported as pid -1
    // and an empty bus address.
    options.tray = false;
    options.accessibility = false;
    XSession session(folder.path() / "session", options);

    const QImage root = grabRoot(session);
    EXPECT_EQ(root.size(), QSize(800, 600));
    EXPECT_EQ(session.trayPid(), -1);
    EXPECT_TRUE(session.busAddress().empty());
}

TEST(XSessionTest, TwoSessionsSideBySideGetDifferentDisplays) {
    TempFolder folder;
    XSession first(folder.path() / "first");
    XSession second(folder.path() / "second");

    // Both sessions are still alive here, so the second had to find a free display while the first
    // held its own.
    EXPECT_NE(first.displayNumber(), second.displayNumber());
    EXPECT_NE(first.busAddress(), second.busAddress());
    EXPECT_NE(selectionOwner(first, "WM_S0"), None);
    EXPECT_NE(selectionOwner(second, "WM_S0"), None);
}

TEST(XSessionTest, EverythingStopsByPidAndNothingIsLeftRunning) {
    TempFolder folder;
    std::vector<pid_t> pids;
    {
        // The inner scope ends the session through its destructor. The pids are copied out
        // beforehand, and checked as running, so that finding them gone afterwards means
        // something.
        XSession session(folder.path() / "session");
        pids = session.pids();
        ASSERT_EQ(pids.size(), 5u);  // Xvfb, dbus-daemon, bus service, openbox, trayer
        for (const pid_t pid : pids) EXPECT_FALSE(processGone(pid)) << pid;
    }
    for (const pid_t pid : pids) EXPECT_TRUE(processGone(pid)) << "pid " << pid << " still there";
}

TEST(ChildProcessTest, ReportsExitCodeSignalAndTimeout) {
    TempFolder folder;
    const fs::path log = folder.path() / "log";
    const std::vector<std::string> env{"PATH=/usr/bin:/bin"};

    ChildProcess exits({{"sh", "-c", "exit 3"}, env, log});
    const auto status = exits.waitExit(5s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code(), 3);

    ChildProcess sleeper({{"sleep", "30"}, env, log});
    // A timeout gives an empty result and leaves the child running, which is why it can still be
    // signalled and waited for a second time.
    EXPECT_FALSE(sleeper.waitExit(50ms));
    EXPECT_TRUE(sleeper.signal(SIGKILL));
    const auto killed = sleeper.waitExit(5s);
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->signal(), SIGKILL);

    // A process that ignores SIGTERM is killed after the grace time.
    ChildProcess stubborn({{"sh", "-c", "trap '' TERM; echo ready; while :; do sleep 0.05; done"}, env, log});
    // The shell prints "ready" after setting its trap. Stopping it earlier could let SIGTERM end
    // it, and the forced kill after the 200 ms grace time would go untested.
    ASSERT_TRUE(waitUntil([&] { return readWholeFile(log).find("ready") != std::string::npos; }, 5s));
    const pid_t pid = stubborn.pid();
    stubborn.stop(200ms);
    EXPECT_TRUE(processGone(pid));

    const CommandResult slow = runCommand({"sleep", "30"}, env, log, 100ms);
    // A command that outlasts its time limit, here 30 s against 100 ms, has no status at all
    // rather than a failing exit code.
    EXPECT_FALSE(slow.status);
    const CommandResult echo = runCommand({"echo", "hello"}, env, log);
    EXPECT_TRUE(echo.ok());
    EXPECT_EQ(echo.output, "hello\n");
}

// What the benchmarks rely on: a conversation line by line over the child's
// pipes, and its memory, CPU time and wake-ups read from /proc while it runs.
TEST(ChildProcessTest, TalksOverPipesAndIsSampledWhileItRuns) {
    TempFolder folder;
    ChildProcess cat({.argv = {"cat"}, .env = {"PATH=/usr/bin:/bin"}, .log = folder.path() / "log", .pipes = true});
    cat.writeLine("你好 one");
    cat.writeLine("two");
    EXPECT_EQ(cat.readLine(5s), "你好 one");
    EXPECT_EQ(cat.readLine(5s), "two");
    // An empty result on timeout, with the child still running, is distinct from a line that was
    // read.
    EXPECT_FALSE(cat.readLine(50ms)) << "nothing more was written";

    const auto sample = testing::sampleProcess(cat.pid());
    ASSERT_TRUE(sample);
    EXPECT_GT(sample->rssKiB, 0);
    EXPECT_GE(sample->peakKiB, sample->rssKiB);
    EXPECT_GT(sample->cpuSeconds, 0);
    EXPECT_GT(sample->wakeups, 0) << "it waited for its input";

    // The pid is kept because the sample below is taken after the child has been stopped.
    const pid_t pid = cat.pid();
    cat.stop();
    EXPECT_FALSE(testing::sampleProcess(pid)) << "a reaped process has nothing in /proc";
    EXPECT_THROW(cat.writeLine("late"), std::runtime_error);
}

// A window of the test's own, so that every helper is checked against what the
// test itself asked of the server and saw as events.
class OwnWindow {
public:
    // Sets the title, pid, protocols and size hints before mapping, because the window manager
    // reads them when it takes the window over. The session's own connection is used, so the
    // window's events arrive in that connection's queue.
    OwnWindow(const XSession& session, int x, int y, int width, int height, unsigned long colour)
        : session_(session) {
        Display* d = session.x();
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, width, height, 0, 0, colour);
        XSelectInput(d, window_, ButtonPressMask | KeyPressMask | StructureNotifyMask | FocusChangeMask);
        const std::string title = "Harness window";
        XStoreName(d, window_, title.c_str());
        XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        // Xlib takes format 32 property data as an array of long, even where long has 64 bits.
        // Passing the address of a pid_t would make it read past the variable.
        const long pid = ::getpid();
        XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        deleteWindow_ = XInternAtom(d, "WM_DELETE_WINDOW", False);
        // Announcing WM_DELETE_WINDOW makes a close request arrive as a ClientMessage. Without it
        // a window manager may cut the client's connection, which here is the session's.
        XSetWMProtocols(d, window_, &deleteWindow_, 1);
        XSizeHints hints{};
        // Marks the position and size as the user's choice, so that the window manager honours
        // them; the geometry check relies on that.
        hints.flags = USPosition | USSize;
        hints.x = x;
        hints.y = y;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(d, window_, &hints);
        XMapWindow(d, window_);
        // Requests are buffered in the client, and nothing here waits for a reply that would send
        // them.
        XFlush(d);
    }
    ~OwnWindow() {
        // Needs the session's display still open, so an OwnWindow must be declared after its
        // session and be destroyed before it.
        XDestroyWindow(session_.x(), window_);
        XFlush(session_.x());
    }

    Window id() const { return window_; }

    // Waits for an event of type on the window, handled by match.
    template <class Match>
    bool waitForEvent(int type, Match&& match) {
        return waitUntil(
            [&] {
                // XNextEvent blocks on an empty queue, so XPending guards it to keep the 5 s
                // limit. Events that do not match are dropped: waiting for a KeyPress discards a
                // ButtonPress queued before it. Wait for events in the order they were caused.
                while (XPending(session_.x()) > 0) {
                    XEvent event;
                    XNextEvent(session_.x(), &event);
                    if (event.type == type && event.xany.window == window_ && match(event)) return true;
                }
                return false;
            },
            5s);
    }
    bool deleteRequested() {
        return waitForEvent(ClientMessage, [&](const XEvent& e) {
            // A window manager protocol message carries the protocol's atom in its first data
            // item.
            return static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow_;
        });
    }

private:
    const XSession& session_;
    Window window_ = 0;
    Atom deleteWindow_ = None;
};

TEST(XWindowsTest, FindsReadsAndDrivesAWindow) {
    TempFolder folder;
    XSession session(folder.path() / "session");
    OwnWindow own(session, 300, 200, 240, 160, 0x3366cc);

    const auto found = waitForWindowOfPid(session, ::getpid());
    ASSERT_TRUE(found) << "own window " << own.id() << (isViewable(session, own.id()) ? " mapped" : " not mapped")
                       << ", managed:\n"
                       << describeWindows(session);
    EXPECT_EQ(*found, own.id());
    EXPECT_EQ(waitForWindowNamed(session, "Harness window"), own.id());
    EXPECT_EQ(windowTitle(session, own.id()), "Harness window");
    EXPECT_EQ(windowPid(session, own.id()), ::getpid());
    EXPECT_EQ(windowsOfPid(session, ::getpid()), std::vector<WindowId>{own.id()});

    // The frame sits at the asked position, the window's own area inside it.
    const auto frame = frameExtents(session, own.id());
    const auto at = windowGeometry(session, own.id());
    ASSERT_TRUE(at);
    // The extents come as left, right, top, bottom, so index 2 is the top. With a left border of 1
    // and a title bar of 20, the window's own area would start at 301, 220.
    EXPECT_EQ(*at, (Rect{300 + static_cast<int>(frame[0]), 200 + static_cast<int>(frame[2]), 240, 160}));

    const QImage shot = grabWindow(session, own.id());
    ASSERT_EQ(shot.size(), QSize(240, 160));
    EXPECT_EQ(shot.pixel(120, 80), qRgb(0x33, 0x66, 0xcc));
    // The same colour read in screen coordinates, which checks that the geometry and the grab
    // agree on where the window is.
    EXPECT_EQ(rootPixel(session, at->x + 5, at->y + 5), qRgb(0x33, 0x66, 0xcc));
    EXPECT_FALSE(saveScreenshot(session, grabRoot(session), "root").empty());

    ASSERT_TRUE(click(session, own.id(), 17, 23));
    // The event's coordinates are relative to the window, so an exact 17, 23 shows that click
    // added the window's position correctly.
    EXPECT_TRUE(own.waitForEvent(ButtonPress, [](const XEvent& e) {
        return e.xbutton.button == 1 && e.xbutton.x == 17 && e.xbutton.y == 23;
    }));
    ASSERT_TRUE(pressKey(session, own.id(), "Return"));
    EXPECT_TRUE(own.waitForEvent(KeyPress, [&](const XEvent& e) {
        // XLookupKeysym takes a non-const event, hence the cast. Index 0 is the key without
        // modifiers.
        return XLookupKeysym(const_cast<XKeyEvent*>(&e.xkey), 0) == XK_Return;
    }));
    ASSERT_TRUE(closeWindow(session, own.id()));
    EXPECT_TRUE(own.deleteRequested());
}

TEST(AccessibilityTest, ReadsTheControlsOfAQtProgram) {
    TempFolder folder;
    XSession session(folder.path() / "session");
    ChildProcess client({{MURVO_E2E_SAMPLE_CLIENT, "Sample", "样例文字"}, session.clientEnvironment(),
                         folder.path() / "client.log"});

    const auto window = waitForWindowOfPid(session, client.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(windowTitle(session, *window), "Sample");
    const auto box = waitForAccessibleWindow(session, client.pid(), "Sample");
    ASSERT_TRUE(box) << readWholeFile(folder.path() / "client.log");
    EXPECT_EQ(box->role, "alert message") << describe(*box);
    EXPECT_NE(box->find("label", "样例文字"), nullptr) << describe(*box);
    const auto buttons = box->findAll("push button");
    ASSERT_EQ(buttons.size(), 1u) << describe(*box);
    EXPECT_EQ(buttons[0]->name, "OK");
    EXPECT_TRUE(buttons[0]->has(AccessibleState::Enabled));
    // The extents are on the screen, inside the window.
    const auto at = windowGeometry(session, *window);
    ASSERT_TRUE(at);
    // Comparing with the window's screen position would catch extents given relative to the
    // window, as long as the window is not at the screen's left edge.
    EXPECT_GE(buttons[0]->extents.x, at->x);
    EXPECT_LE(buttons[0]->extents.x + buttons[0]->extents.width, at->x + at->width);

    // Return activates the box's only button, and the client then ends with code 0.
    ASSERT_TRUE(pressKey(session, *window, "Return"));
    const auto status = client.waitExit(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code(), 0);
}

TEST(XWindowsTest, FindsAndClicksATrayIcon) {
    TempFolder folder;
    XSession session(folder.path() / "session");
    ChildProcess client({{MURVO_E2E_SAMPLE_CLIENT, "--tray"}, session.clientEnvironment(), folder.path() / "client.log"});

    const auto icon = waitForTrayIcon(session, client.pid());
    ASSERT_TRUE(icon) << readWholeFile(folder.path() / "client.log");
    // The icon lives inside the tray's window, so the window manager does not list it and it needs
    // a lookup of its own.
    EXPECT_TRUE(windowsOfPid(session, client.pid()).empty()) << "an icon is not a managed window";
    const auto at = windowGeometry(session, *icon);
    ASSERT_TRUE(at);
    // Only the icon's size is used, since click takes coordinates within the window. The client's
    // exit is the proof that the click arrived.
    ASSERT_TRUE(click(session, *icon, at->width / 2, at->height / 2));
    const auto status = client.waitExit(10s);
    ASSERT_TRUE(status) << "the click did not reach the icon";
    EXPECT_EQ(status->code(), 0);
}

}  // namespace
}  // namespace murvo::e2e
