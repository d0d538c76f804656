// Which wallpaper backend a session gets. The loader's name for its result
// shows both the detection and the fallback behind a desktop's service.
#include "platform/wallpaper/RecordingRunner.h"
#include "platform/wallpaper/WallpaperLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace murvo::platform::wallpaper {
namespace {

// Checks which wallpaper backend a session ends up with, and how the description of that session
// is gathered. load() hands a hand-made SessionInfo to loadWallpaper with a RecordingRunner, so
// the first two tests judge the setter by its name, its reasons and its refusals. The later tests
// cover the way into a SessionInfo: currentSession() reads environment variables and, if these
// decide nothing, the running programs, which sessionProcesses() picks out of a proc folder by the
// rule of sameSession(). The environment belongs to the whole process, so SessionVariables must
// live while currentSession() runs and restore it afterwards.
std::unique_ptr<DesktopWallpaper> load(const SessionInfo& session) {
    return loadWallpaper(session, {.runner = std::make_shared<RecordingRunner>(), .copiesRoot = "/nonexistent"});
}

TEST(WallpaperDetectionTest, ChoosesTheBackendOfTheRunningSession) {
    struct Case {
        const char* label;
        SessionInfo session;
        // The service's name, then "+" and the fallback's name if it has one. "null" stands for a
        // session that no backend serves.
        const char* backend;
    };
    // Rows with this display may end in "+x11"; the same desktop without it does not. XFCE gives
    // "xfce+x11" with it and plain "xfce" without. Under Wayland the display is ignored: GNOME
    // with ":0" and wayland set is still "gnome".
    const QString x = ":0";
    // Rows name just the fields that matter to them. Several hold a rival that must lose, which
    // pins the precedence: the override beats the desktop variables, XDG_CURRENT_DESKTOP beats
    // sway's socket, and a running plasmashell beats an installed swaybg. Within one variable the
    // entries are tried from the left: "Frobnicator:kde:GNOME" passes over the unknown first
    // entry, matches kde in any case and gives "plasma", so GNOME is not reached.
    const Case cases[] = {
        {"Ubuntu names itself first", {.currentDesktop = "ubuntu:GNOME", .display = x}, "gnome+x11"},
        {"GNOME without X (Wayland) has no root to fall back on",
         {.currentDesktop = "GNOME", .display = x, .wayland = true}, "gnome"},
        {"GNOME without any display", {.currentDesktop = "GNOME"}, "gnome"},
        {"KDE", {.currentDesktop = "KDE", .display = x}, "plasma+x11"},
        {"XFCE", {.currentDesktop = "XFCE", .display = x}, "xfce+x11"},
        {"Cinnamon's X- name", {.currentDesktop = "X-Cinnamon", .display = x}, "cinnamon+x11"},
        {"LXQt", {.currentDesktop = "LXQt", .display = x}, "lxqt+x11"},
        {"LXDE", {.currentDesktop = "LXDE", .display = x}, "lxde+x11"},
        {"MATE", {.currentDesktop = "MATE", .display = x}, "mate+x11"},
        {"Budgie uses GNOME's background", {.currentDesktop = "Budgie:GNOME", .display = x}, "gnome+x11"},
        {"Unity uses GNOME's background", {.currentDesktop = "Unity:Unity7:ubuntu", .display = x}, "gnome+x11"},
        {"Pantheon uses GNOME's background", {.currentDesktop = "Pantheon"}, "gnome"},
        {"case does not matter", {.currentDesktop = "xfce"}, "xfce"},
        {"the first known entry wins", {.currentDesktop = "Frobnicator:kde:GNOME"}, "plasma"},
        {"an empty entry is skipped", {.currentDesktop = "::LXQt"}, "lxqt"},
        {"DESKTOP_SESSION when XDG_CURRENT_DESKTOP is empty", {.desktopSession = "plasmawayland"}, "plasma"},
        {"DESKTOP_SESSION as a session file",
         {.desktopSession = "/usr/share/xsessions/xfce.desktop", .display = x}, "xfce+x11"},
        {"DESKTOP_SESSION of Ubuntu", {.desktopSession = "ubuntu-xorg"}, "gnome"},
        {"an unknown XDG_CURRENT_DESKTOP lets DESKTOP_SESSION speak",
         {.currentDesktop = "Frobnicator", .desktopSession = "cinnamon"}, "cinnamon"},
        {"a running plasmashell", {.display = x, .processes = {{"/usr/bin/plasmashell"}}}, "plasma+x11"},
        {"pcmanfm-qt drawing the desktop",
         {.display = x, .processes = {{"bash"}, {"pcmanfm-qt", "--desktop", "--profile=lxqt"}}}, "lxqt+x11"},
        {"pcmanfm as a mere file manager is no desktop",
         {.display = x, .processes = {{"pcmanfm", "/home/user"}}}, "x11"},
        {"a window manager alone", {.currentDesktop = "openbox", .display = x}, "x11"},
        {"nothing known and no X display", {}, "null"},
        {"an unknown Wayland compositor without swaybg",
         {.currentDesktop = "Frobnicator", .display = x, .wayland = true}, "null"},
        {"an unknown Wayland compositor with swaybg",
         {.currentDesktop = "Frobnicator", .display = x, .hasSwaybg = true, .wayland = true}, "wlroots"},
        {"sway behind which our swaybg stands in", {.currentDesktop = "sway", .display = x, .wayland = true}, "sway+wlroots"},
        {"Hyprland", {.currentDesktop = "Hyprland", .wayland = true}, "hyprland+wlroots"},
        {"river", {.currentDesktop = "river", .wayland = true}, "wlroots"},
        {"wayfire", {.currentDesktop = "wayfire", .wayland = true}, "wlroots"},
        {"DESKTOP_SESSION of sway", {.desktopSession = "sway", .wayland = true}, "sway+wlroots"},
        {"sway's socket alone", {.swaySocket = "/run/user/1000/sway-ipc.sock", .wayland = true}, "sway+wlroots"},
        {"Hyprland's signature alone", {.hyprlandInstance = "abc_123", .wayland = true}, "hyprland+wlroots"},
        {"the desktop variables before a compositor's socket",
         {.currentDesktop = "GNOME", .swaySocket = "/run/sway.sock", .wayland = true}, "gnome"},
        {"Plasma under Wayland keeps its service",
         {.currentDesktop = "KDE", .display = x, .hasSwaybg = true, .wayland = true}, "plasma"},
        {"GNOME under Wayland keeps its service, swaybg or not",
         {.currentDesktop = "GNOME", .hasSwaybg = true, .wayland = true}, "gnome"},
        {"a running plasmashell under Wayland before swaybg",
         {.hasSwaybg = true, .wayland = true, .processes = {{"/usr/bin/plasmashell"}}}, "plasma"},
        {"the override names the Wayland ways",
         {.override = "wlroots", .currentDesktop = "sway", .wayland = true}, "wlroots"},
        {"the override sway, without fallback", {.override = "sway"}, "sway"},
        {"the override hyprland, without fallback", {.override = "Hyprland"}, "hyprland"},
        {"the override wins, without fallback", {.override = "xfce", .currentDesktop = "GNOME", .display = x}, "xfce"},
        {"the override in any case", {.override = "X11", .currentDesktop = "KDE"}, "x11"},
        {"the override can refuse", {.override = "null", .currentDesktop = "GNOME", .display = x}, "null"},
        {"an unknown override refuses", {.override = "windows", .display = x}, "null"},
    };
    for (const Case& c : cases) {
        // Puts the row's label into a failure's output; the line number alone would be the same
        // for each row.
        SCOPED_TRACE(c.label);
        // The whole name is compared, so a fallback too many fails as surely as a wrong service.
        EXPECT_EQ(load(c.session)->name(), QString(c.backend));
    }
}

// Each row ends at the null setter, by detection or by override. It must explain itself twice: in
// whyNot(), which is also the failure's log text, and in a separate message for the user.
TEST(WallpaperDetectionTest, TheNullSetterSaysWhyAndSetsNothing) {
    struct Case {
        const char* label;
        SessionInfo session;
        // A fragment looked for in whyNot(), so the words around it may change without breaking
        // the test.
        const char* because;
        const char* told;  // in the user's message
    };
    const Case cases[] = {
        {"no display", {}, "no X display", "没有 X 显示 (DISPLAY 未设置)"},
        {"unknown Wayland compositor",
         {.currentDesktop = "niri", .display = ":0", .wayland = true},
         "Wayland",
         "此 Wayland 会话的桌面 (niri) 没有可用的墙纸服务"},
        {"override names nothing known", {.override = "windows"}, "windows", "MURVO_WALLPAPER_BACKEND (windows)"},
        {"override null", {.override = "null"}, "null", "MURVO_WALLPAPER_BACKEND (null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto setter = load(c.session);
        EXPECT_FALSE(setter->canSet());
        EXPECT_TRUE(setter->whyNot().contains(QString(c.because))) << setter->whyNot().toStdString();
        EXPECT_FALSE(setter->set(QStringLiteral("/tmp/any.bmp")));
        // An empty path asks for no wallpaper, as in the GSettings tests; the null setter has to
        // refuse that too and not report an empty success.
        EXPECT_FALSE(setter->set(QString()));
        const WallpaperFailure failure = setter->failure();
        EXPECT_EQ(failure.log, setter->whyNot());
        EXPECT_TRUE(failure.message.startsWith(QString::fromUtf8("无法设置墙纸：")));
        EXPECT_TRUE(failure.message.contains(QString::fromUtf8(c.told))) << failure.message.toStdString();
    }
}

// The session's variables for one test, put back afterwards.
class SessionVariables {
public:
    // A null argument unsets its variable, which is not the same as setting it to an empty or
    // blank string.
    SessionVariables(const char* override, const char* currentDesktop, const char* desktopSession) {
        set("MURVO_WALLPAPER_BACKEND", override);
        set("XDG_CURRENT_DESKTOP", currentDesktop);
        set("DESKTOP_SESSION", desktopSession);
    }
    // A variable that was unset before is unset again, not left behind as an empty one.
    ~SessionVariables() {
        for (const auto& [name, value] : saved_) {
            if (value) qputenv(name, *value);
            else qunsetenv(name);
        }
    }

private:
    // The old value has to be saved before the new one is written, or the destructor would restore
    // the test's own value.
    void set(const char* name, const char* value) {
        // qgetenv returns an empty array both for an unset variable and for an empty one, so the
        // question whether it is set is asked separately and kept as the optional's state.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    // Holds the name pointers themselves, not copies of the text, so names must outlive the
    // object. The string literals passed by the constructor do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// Compares bare file names, because argv[0] may be relative or lack a folder while
// applicationFilePath() is absolute. first() needs a non-empty command line; sessionProcesses()
// leaves out processes without one, as process 105 in the last test shows.
bool listsThisProgram(const SessionInfo& session) {
    const QString me = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return std::any_of(session.processes.begin(), session.processes.end(),
                       [&](const QStringList& argv) { return QFileInfo(argv.first()).fileName() == me; });
}

// The running programs come from /proc; this test is one of them. They are
// read only when nothing else decides, since reading them is slow.
TEST(WallpaperDetectionTest, TheSessionsProgramsAreReadWhenNothingElseDecides) {
    struct Case {
        const char* label;
        const char* override;
        const char* currentDesktop;
        const char* desktopSession;
        // Whether currentSession() is expected to have filled the process list.
        bool read;
    };
    // What counts is whether a variable decides, not whether it is set. "Openbox" names no known
    // desktop and a blank override is no override, so the programs are read. "nonsense" names no
    // backend but still settles the matter, as an unknown override refuses, so they are not.
    const Case cases[] = {
        {"nothing decides", nullptr, nullptr, nullptr, true},
        {"an unknown desktop and session", nullptr, "Openbox", "openbox", true},
        {"a blank override", "  ", nullptr, nullptr, true},
        {"the override", "x11", nullptr, nullptr, false},
        {"an override naming no backend", "nonsense", nullptr, nullptr, false},
        {"the current desktop", nullptr, "ubuntu:GNOME", nullptr, false},
        {"the desktop session", nullptr, nullptr, "/usr/share/xsessions/plasma.desktop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Must come before currentSession() and stay in scope until the row ends; its destructor
        // then clears the way for the next row.
        const SessionVariables variables(c.override, c.currentDesktop, c.desktopSession);
        const SessionInfo session = currentSession();
        EXPECT_EQ(listsThisProgram(session), c.read);
        // Where nothing should be read the list must be wholly empty; that this program is absent
        // from it would not prove that the reading was skipped.
        EXPECT_TRUE(c.read || session.processes.empty());
    }
}

// A desktop program counts only when it runs in this session: another
// display's desktop of the same user is not this session's.
TEST(WallpaperDetectionTest, AProcessIsOfThisSessionByItsDisplayElseByItsLogin) {
    struct Case {
        const char* label;
        ProcessSession other;
        bool same;
    };
    // Has both displays and a login, so that each row can agree or differ in any of them.
    const ProcessSession own{.login = "audit:3", .display = ":1", .waylandDisplay = "wayland-1"};
    // Displays are compared first, and one in common is enough. The login counts only for a
    // process that names no display: "audit:3" with ":0" is refused despite the equal login, while
    // "audit:3" alone is accepted.
    const Case cases[] = {
        {"the same X display", {.display = ":1"}, true},
        {"the same Wayland display", {.waylandDisplay = "wayland-1"}, true},
        {"another display, even in the same login", {.login = "audit:3", .display = ":0"}, false},
        {"another display, one of ours beside it", {.display = ":0", .waylandDisplay = "wayland-1"}, true},
        {"no display, the same login", {.login = "audit:3"}, true},
        {"no display, another login", {.login = "audit:4"}, false},
        {"no display, no login", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sameSession(own, c.other), c.same);
    }
    // Without a login of our own, a process without one is not ours either.
    EXPECT_FALSE(sameSession({.display = ":1"}, {}));
}

// Builds a small proc folder in which each process is there for one reason to be taken or left,
// then reads it as the session on display :7 with login c2.
TEST(WallpaperDetectionTest, TheSessionsProgramsAreReadFromProcWithTheirDisplayAndLogin) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    struct Process {
        const char* pid;
        // The contents of the files of the same names. The command line and environment hold
        // NUL-separated strings, so the rows give explicit lengths; without them a QByteArray
        // would end at the first NUL.
        QByteArray cmdline, environ, sessionid, cgroup;
    };
    // 101 is on another display. 102 is ours, since "unix:7" means the same display as ":7". 103
    // names no display, but session-c2 in its cgroup matches the login "logind:c2"; 104 fails
    // there with session-9. 105 and "self" are on our display and would be taken but for the empty
    // command line and the name that is not a number.
    const Process processes[] = {
        {"101", QByteArray("xfdesktop\0", 10), QByteArray("HOME=/h\0DISPLAY=:0.0\0", 22), "4294967295\n", ""},
        {"102", QByteArray("xfdesktop\0--sm-client-id\0x\0", 28), QByteArray("DISPLAY=unix:7\0", 15), "", ""},
        {"103", QByteArray("gnome-shell\0", 12), "", "4294967295\n",
         "0::/user.slice/user-1000.slice/session-c2.scope\n"},
        {"104", QByteArray("sleep\0", 6), "", "4294967295\n", "0::/user.slice/user-1000.slice/session-9.scope\n"},
        {"105", "", QByteArray("DISPLAY=:7\0", 11), "", ""},                        // a kernel thread: no command line
        {"self", QByteArray("bash\0", 5), QByteArray("DISPLAY=:7\0", 11), "", ""},  // not a pid
    };
    for (const Process& p : processes) {
        const QString dir = proc.path() + "/" + p.pid;
        ASSERT_TRUE(QDir().mkpath(dir));
        // Each process gets all four files, empty where its row has no text.
        const std::pair<const char*, QByteArray> files[] = {
            {"cmdline", p.cmdline}, {"environ", p.environ}, {"sessionid", p.sessionid}, {"cgroup", p.cgroup}};
        for (const auto& [name, text] : files) {
            // The destructor closes and flushes the file at the end of each pass, so
            // sessionProcesses() later finds the full text.
            QFile file(dir + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
    }
    const ProcessSession own{.login = "logind:c2", .display = ":7"};
    std::vector<QStringList> found = sessionProcesses(own, proc.path());
    // The order in which a folder lists its entries is not fixed, so the result is sorted before
    // it is compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<QStringList>{{"gnome-shell"}, {"xfdesktop", "--sm-client-id", "x"}}));
    EXPECT_TRUE(runsProgram(found, "xfdesktop"));
    // The program runs, but its arguments are "--sm-client-id" and "x". With a third argument
    // runsProgram() asks for that argument as well, which is how pcmanfm drawing the desktop
    // differs from pcmanfm as a file manager.
    EXPECT_FALSE(runsProgram(found, "xfdesktop", "--desktop"));
    // A proc folder that cannot be read yields an empty list, not an error.
    EXPECT_TRUE(sessionProcesses(own, proc.path() + "/missing").empty());
}

}  // namespace
}  // namespace murvo::platform::wallpaper
