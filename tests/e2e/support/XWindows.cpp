/*
 * Reads window state from the X server over the session's connection and sends input through the
 * wmctrl and xdotool programs. Managed windows are found in root properties that the window
 * manager publishes; tray icons and popups are outside those lists and are found by walking the
 * window tree. The waiting functions repeat such a query inside waitUntil and return the id their
 * lambda captured. Clicks, drags and window grabs go through windowGeometry first, which turns a
 * window's own coordinates into root coordinates.
 */
#include "XWindows.h"

#include "support/xsession/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace murvo::e2e {

namespace {

// False lets the server create a name it does not know yet, so a property nobody has set still
// gets a valid atom and simply reads as absent.
Atom atom(const XSession& s, const char* name) { return XInternAtom(s.x(), name, False); }

// The form in which the command line tools take a window id: 20971523 becomes 0x1400003.
std::string hex(WindowId w) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", w);
    return buffer;
}

}  // namespace

// X's geometry notation: 64x48+10+20 is 64 wide and 48 high at (10, 20). A negative position keeps
// its plus sign, as in +-5.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

std::vector<WindowId> clientWindows(const XSession& session) {
    // This round trip makes the server finish the requests already queued on this connection
    // before the list is read.
    XSync(session.x(), False);
    return testing::longProperty(session.x(), DefaultRootWindow(session.x()), atom(session, "_NET_CLIENT_LIST"), XA_WINDOW);
}

std::optional<WindowId> topWindow(const XSession& session) {
    XSync(session.x(), False);
    const std::vector<WindowId> bottomToTop = testing::longProperty(
        session.x(), DefaultRootWindow(session.x()), atom(session, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    // Walked backwards to meet the highest window first. Minimised windows and docks are in the
    // list too and have to be skipped: for 5, 7, 9 with 9 a dock and 7 minimised, the answer is 5.
    for (auto w = bottomToTop.rbegin(); w != bottomToTop.rend(); ++w) {
        if (!isViewable(session, *w)) continue;
        const std::vector<std::string> types = windowTypes(session, *w);
        if (std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DOCK") != types.end()) continue;
        return *w;
    }
    return std::nullopt;
}

WindowId activeWindow(const XSession& session) {
    XSync(session.x(), False);
    const std::vector<WindowId> active = testing::longProperty(
        session.x(), DefaultRootWindow(session.x()), atom(session, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    // A missing property and a stored 0 give the same answer, so callers have one value to test.
    return active.empty() ? 0 : active.front();
}

std::vector<WindowId> windowsOfPid(const XSession& session, pid_t pid) {
    std::vector<WindowId> result;
    // Keeps the order of clientWindows. A window that sets no pid reads as 0 and so matches no
    // real process.
    for (const WindowId w : clientWindows(session))
        if (windowPid(session, w) == pid) result.push_back(w);
    return result;
}

std::optional<WindowId> waitForWindowOfPid(const XSession& session, pid_t pid, std::chrono::milliseconds timeout) {
    std::optional<WindowId> found;
    waitUntil(
        [&] {
            // The assignment stores the id and makes the condition true in one expression. The
            // first viewable window in mapping order wins, and found stays empty if the time runs
            // out.
            for (const WindowId w : windowsOfPid(session, pid))
                if (isViewable(session, w)) return (found = w).has_value();
            return false;
        },
        timeout);
    return found;
}

std::optional<WindowId> waitForWindowOfPid(const XSession& session, pid_t pid, const std::string& title,
                                           std::chrono::milliseconds timeout) {
    std::optional<WindowId> found;
    waitUntil(
        [&] {
            // The title must match in full. It is read again on every poll, so a window that gets
            // its final title after it was mapped is still found.
            for (const WindowId w : windowsOfPid(session, pid))
                if (windowTitle(session, w) == title && isViewable(session, w)) return (found = w).has_value();
            return false;
        },
        timeout);
    return found;
}

std::optional<WindowId> waitForWindowNamed(const XSession& session, const std::string& title,
                                           std::chrono::milliseconds timeout) {
    std::optional<WindowId> found;
    waitUntil(
        [&] {
            // Windows of any program count here; of two with the same title, the one listed first
            // is taken.
            for (const WindowId w : clientWindows(session))
                if (windowTitle(session, w) == title && isViewable(session, w)) return (found = w).has_value();
            return false;
        },
        timeout);
    return found;
}

bool waitUntilUnmapped(const XSession& session, WindowId window, std::chrono::milliseconds timeout) {
    // isViewable is also false when the attributes cannot be read, so a destroyed window ends the
    // wait just as an unmapped one does.
    return waitUntil([&] { return !isViewable(session, window); }, timeout);
}

std::string describeWindows(const XSession& session) {
    std::ostringstream out;
    for (const WindowId w : clientWindows(session)) {
        out << hex(w) << " pid " << windowPid(session, w) << " '" << windowTitle(session, w) << "' ";
        // A window may go away after the list was read; its line then lacks the geometry but the
        // others are still described.
        if (const auto at = windowGeometry(session, w)) out << *at;
        out << (isViewable(session, w) ? " mapped" : " not mapped") << '\n';
    }
    return out.str();
}

std::vector<WindowId> trayIconsOfPid(const XSession& session, pid_t pid) {
    std::vector<WindowId> icons;
    Display* x = session.x();
    const Window root = DefaultRootWindow(x);
    const Atom embedInfo = atom(session, "_XEMBED_INFO");
    // Depth-first through the whole tree: the tray reparents icons into windows of its own.
    std::vector<Window> pending{root};
    XSync(x, False);
    while (!pending.empty()) {
        const Window w = pending.back();
        pending.pop_back();
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // Windows can disappear during the walk. A failed query drops that branch and goes on with
        // the rest.
        if (!XQueryTree(x, w, &rootReturn, &parent, &children, &count)) continue;
        for (unsigned int i = 0; i < count; ++i) pending.push_back(children[i]);
        if (children != nullptr) XFree(children);
        // The root and its direct children are searched through but not reported: a docked icon
        // lies inside a window of the tray, so it is at least two levels below the root.
        if (w == root || parent == root) continue;
        if (windowPid(session, w) != pid) continue;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // The call succeeds even when the property is absent and then leaves type at None, so both
        // are checked. The presence of the property is what counts; its contents are not looked
        // at.
        const bool embedded = XGetWindowProperty(x, w, embedInfo, 0, 2, False, AnyPropertyType, &type, &format,
                                                 &items, &after, &data) == Success &&
                              type != None;
        if (data != nullptr) XFree(data);
        if (embedded) icons.push_back(w);
    }
    return icons;
}

std::optional<WindowId> waitForTrayIcon(const XSession& session, pid_t pid, std::chrono::milliseconds timeout) {
    std::optional<WindowId> found;
    waitUntil(
        [&] {
            // An icon can be embedded before it is mapped, so being in the tree is not enough.
            for (const WindowId w : trayIconsOfPid(session, pid))
                if (isViewable(session, w)) return (found = w).has_value();
            return false;
        },
        timeout, 50ms);
    return found;
}

std::vector<WindowId> popupWindows(const XSession& session) {
    Display* x = session.x();
    XSync(x, False);
    Window rootReturn = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> popups;
    // Asks for the root's direct children, which Xlib lists from bottom to top; the result keeps
    // that order.
    if (!XQueryTree(x, DefaultRootWindow(x), &rootReturn, &parent, &children, &count)) return popups;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Programs may keep the window of a closed menu for later use, so the override flag alone
        // would report menus nobody sees.
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            popups.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return popups;
}

bool isViewable(const XSession& session, WindowId window) {
    XWindowAttributes attributes;
    XSync(session.x(), False);
    // IsViewable requires the ancestors to be mapped as well: a window inside a hidden frame gives
    // false.
    return XGetWindowAttributes(session.x(), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::string windowTitle(const XSession& session, WindowId window) {
    std::string title = testing::textProperty(session.x(), window, atom(session, "_NET_WM_NAME"), atom(session, "UTF8_STRING"));
    // The older property may be stored in one of several text types, hence AnyPropertyType. It is
    // asked when the UTF-8 name is missing or empty.
    if (title.empty()) title = testing::textProperty(session.x(), window, XA_WM_NAME, AnyPropertyType);
    return title;
}

pid_t windowPid(const XSession& session, WindowId window) { return testing::windowPid(session.x(), window); }

std::optional<Rect> windowGeometry(const XSession& session, WindowId window) {
    XWindowAttributes attributes;
    XSync(session.x(), False);
    if (XGetWindowAttributes(session.x(), window, &attributes) == 0) return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    // Once a window manager has put the window into a frame, the x and y in its attributes are
    // relative to that frame. Translating the window's own corner (0, 0) gives the place on the
    // root whatever the nesting.
    if (!XTranslateCoordinates(session.x(), window, DefaultRootWindow(session.x()), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Rect{x, y, attributes.width, attributes.height};
}

std::array<long, 4> frameExtents(const XSession& session, WindowId window) {
    const auto e = testing::longProperty(session.x(), window, atom(session, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    // A missing property or one of another length counts as no frame.
    if (e.size() != 4) return {0, 0, 0, 0};
    return {static_cast<long>(e[0]), static_cast<long>(e[1]), static_cast<long>(e[2]), static_cast<long>(e[3])};
}

std::vector<std::string> windowTypes(const XSession& session, WindowId window) {
    std::vector<std::string> names;
    for (const unsigned long a : testing::longProperty(session.x(), window, atom(session, "_NET_WM_WINDOW_TYPE"), XA_ATOM)) {
        char* name = XGetAtomName(session.x(), a);
        // The name is null for an atom the server does not know, which is skipped. Xlib allocates
        // the string, so it is copied before it is freed.
        if (name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::vector<std::string> windowStates(const XSession& session, WindowId window) {
    std::vector<std::string> names;
    // Empty both when no state is set and when the property is absent, so it does not prove that
    // the window is managed.
    for (const unsigned long a : testing::longProperty(session.x(), window, atom(session, "_NET_WM_STATE"), XA_ATOM)) {
        char* name = XGetAtomName(session.x(), a);
        if (name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

WindowId transientFor(const XSession& session, WindowId window) {
    Window owner = None;
    // The status decides, since a window without the hint leaves no owner to report.
    return XGetTransientForHint(session.x(), window, &owner) ? owner : 0;
}

bool closeWindow(const XSession& session, WindowId window) {
    // With -i the argument is taken as an id instead of a title. Success means that the request
    // was sent, not that the window has closed; waitUntilUnmapped tells that.
    return session.run({"wmctrl", "-i", "-c", hex(window)}).ok();
}

bool click(const XSession& session, WindowId window, int x, int y, int button) {
    // Read at the time of the click, so a window that has moved is hit where it now is. For a
    // window at (100, 50) and the point (10, 5), the pointer goes to (111, 56) and then to (110,
    // 55).
    const auto at = windowGeometry(session, window);
    if (!at) return false;
    // "mousemove --sync" waits for a motion event, which never comes when the
    // pointer already is on the target; step off it first.
    session.run({"xdotool", "mousemove", std::to_string(at->x + x + 1), std::to_string(at->y + y + 1)});
    // Moving and clicking in one command keeps the press behind the arrival of the pointer. The
    // result comes from this run alone.
    return session
        .run({"xdotool", "mousemove", "--sync", std::to_string(at->x + x), std::to_string(at->y + y), "click",
              std::to_string(button)})
        .ok();
}

bool clickAt(const XSession& session, int x, int y, int button) {
    // The same step aside as in click: (40, 30) is approached from (41, 31).
    session.run({"xdotool", "mousemove", std::to_string(x + 1), std::to_string(y + 1)});
    return session
        .run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", std::to_string(button)})
        .ok();
}

bool drag(const XSession& session, WindowId window, int x, int y, int dx, int dy, int button) {
    const auto at = windowGeometry(session, window);
    if (!at) return false;
    const std::string fromX = std::to_string(at->x + x), fromY = std::to_string(at->y + y);
    // One pixel sideways is enough to make the synchronised move a real motion.
    session.run({"xdotool", "mousemove", std::to_string(at->x + x + 1), fromY});
    // One command carries the whole gesture. The stop halfway gives the program a motion with the
    // button held before the final one, and the pauses give it time to take in each stage. With dx
    // 40 and dy -11 the halfway point is (20, -5) from the start, as the division drops the
    // fraction; the end point is exact.
    return session
        .run({"xdotool", "mousemove", "--sync", fromX, fromY, "mousedown", std::to_string(button), "sleep", "0.2",
              "mousemove", std::to_string(at->x + x + dx / 2), std::to_string(at->y + y + dy / 2), "sleep", "0.1",
              "mousemove", std::to_string(at->x + x + dx), std::to_string(at->y + y + dy), "sleep", "0.2",
              "mouseup", std::to_string(button)})
        .ok();
}

// --sync holds the key back until the focus has arrived, and --clearmodifiers lifts modifiers that
// are down so that they do not alter the key. The window must be viewable, as X gives the focus to
// no other.
bool pressKey(const XSession& session, WindowId window, const std::string& key) {
    // Focus is set directly rather than asked of the window manager, whose
    // focus-stealing rules may refuse a window that did not ask for it.
    return session.run({"xdotool", "windowfocus", "--sync", hex(window), "key", "--clearmodifiers", key}).ok();
}

QImage grabRect(const XSession& session, const Rect& area) {
    Display* x = session.x();
    const int screenWidth = DisplayWidth(x, DefaultScreen(x));
    const int screenHeight = DisplayHeight(x, DefaultScreen(x));
    // XGetImage fails as a whole when the rectangle leaves the root, so it is clipped first. The
    // picture can thus be smaller than asked, with its origin at the clipped corner: x -10 and
    // width 50 give 40 columns starting at screen column 0.
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, screenWidth), bottom = std::min(area.y + area.height, screenHeight);
    if (right <= left || bottom <= top) return {};
    XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    // Each channel is scaled from its mask to 8 bits, so depth 16 works like 24.
    struct Channel {
        // The channel's bits in a pixel value, their distance from bit 0, and the largest value
        // they can hold.
        unsigned long mask;
        int shift = 0;
        unsigned long max = 1;
        // In a 16-bit pixel with red mask 0xF800, shift is 11 and max is 31, so a stored 16
        // becomes 16 * 255 / 31 = 131 and 31 becomes 255.
        int operator()(unsigned long p) const { return static_cast<int>(((p & mask) >> shift) * 255 / max); }
    };
    auto channelOf = [](unsigned long mask) {
        Channel c{mask};
        // Without a set bit the loop below would have nothing to stop at. A max of 1 keeps the
        // division defined, and the channel reads as 0.
        if (mask == 0) return Channel{0, 0, 1};
        while (((mask >> c.shift) & 1) == 0) ++c.shift;
        c.max = mask >> c.shift;
        return c;
    };
    const Channel red = channelOf(image->red_mask), green = channelOf(image->green_mask),
                  blue = channelOf(image->blue_mask);
    QImage result(image->width, image->height, QImage::Format_RGB32);
    for (int row = 0; row < image->height; ++row) {
        // Format_RGB32 holds one QRgb per pixel, so a row can be filled as an array.
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int column = 0; column < image->width; ++column) {
            const unsigned long p = XGetPixel(image, column, row);
            line[column] = qRgb(red(p), green(p), blue(p));
        }
    }
    // Releases the pixels together with the structure; result has its own.
    XDestroyImage(image);
    return result;
}

QImage grabRoot(const XSession& session) {
    Display* x = session.x();
    return grabRect(session, Rect{0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))});
}

QImage grabWindow(const XSession& session, WindowId window) {
    const auto at = windowGeometry(session, window);
    // The pixels are the root's, so a window lying above this one appears in the picture, and
    // parts beyond the screen are cut off.
    return at ? grabRect(session, *at) : QImage();
}

QRgb rootPixel(const XSession& session, int x, int y) {
    const QImage pixel = grabRect(session, Rect{x, y, 1, 1});
    // 0 stands for a point off the screen and differs from black, which is 0xff000000.
    return pixel.isNull() ? 0 : pixel.pixel(0, 0);
}

std::filesystem::path saveScreenshot(const XSession& session, const QImage& image, const std::string& name) {
    // A second picture of the same name replaces the first, so names should differ within a
    // session.
    const std::filesystem::path file = session.folder() / (name + ".png");
    return image.save(QString::fromStdString(file.string()), "PNG") ? file : std::filesystem::path();
}

}  // namespace murvo::e2e
