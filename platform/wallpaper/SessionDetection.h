#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace murvo::platform::wallpaper {

// Sway, Hyprland and Wlroots are Wayland compositors: Wlroots is any of them
// (river, wayfire, ...) through a swaybg of the program's own.
enum class Backend { X11, Gnome, Cinnamon, Mate, Plasma, Xfce, Lxqt, Lxde, Sway, Hyprland, Wlroots, Null };

// "x11", "gnome", ... as in MURVO_WALLPAPER_BACKEND.
QString backendName(Backend backend);

// What the running session says about itself.
struct SessionInfo {
    QString override;            // MURVO_WALLPAPER_BACKEND
    QString currentDesktop;      // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    QString desktopSession;      // DESKTOP_SESSION, a name or a session file path
    QString display;             // DISPLAY
    QString swaySocket;          // SWAYSOCK, set by sway for its clients
    QString hyprlandInstance;    // HYPRLAND_INSTANCE_SIGNATURE, set by Hyprland
    bool hasSwaybg = false;      // swaybg found in PATH
    bool wayland = false;        // WAYLAND_DISPLAY set or XDG_SESSION_TYPE=wayland
    std::vector<QStringList> processes;  // command lines of the user's programs
};

// The session of this process: its environment and the command lines of the
// programs of the same user (from /proc; none when /proc cannot be read, and
// none read when the override or the desktop variables already decide).
SessionInfo currentSession();

struct Detection {
    Backend backend = Backend::Null;
    bool forced = false;  // chosen by the override: no fallback
    QString reason;       // why Null was chosen; empty otherwise
};

// The backend for session: the override when set (an unknown name gives
// Null), else the first recognised name of XDG_CURRENT_DESKTOP (split on ":",
// any case), else DESKTOP_SESSION, else sway's or Hyprland's own variable,
// else a running desktop program (gnome-shell, plasmashell, xfdesktop,
// pcmanfm-qt --desktop, ...), else in any other Wayland session swaybg where
// it is installed, else the X11 root where there is an X display outside
// Wayland, else Null.
Detection detectBackend(const SessionInfo& session);

}  // namespace murvo::platform::wallpaper
