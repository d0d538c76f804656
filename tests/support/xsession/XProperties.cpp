/*
 * Reads X window properties into standard containers. longProperty() and textProperty() fetch the
 * raw data, check its format, copy it and free Xlib's buffer; windowPid() and rootPixmap() look up
 * the atom and interpret the items.
 */
#include "support/xsession/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace murvo::testing {

std::vector<unsigned long> longProperty(Display* x, unsigned long window, unsigned long property,
                                        unsigned long type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    // The length counts 32-bit units, so at most 65536 items are read.
    if (XGetWindowProperty(x, window, property, 0, 1 << 16, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib stores each 32-bit item in a long, which takes 8 bytes on 64-bit Linux; stepping by
        // 4 would split the items.
        const auto* items = reinterpret_cast<unsigned long*>(data);
        result.assign(items, items + count);
    }
    // Xlib may return a buffer even when the checks above fail, so it is freed either way.
    if (data != nullptr) XFree(data);
    return result;
}

std::string textProperty(Display* x, unsigned long window, unsigned long property, unsigned long type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(x, window, property, 0, 1 << 16, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8)
        result.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    return result;
}

pid_t windowPid(Display* x, unsigned long window) {
    const auto pid = longProperty(x, window, XInternAtom(x, "_NET_WM_PID", False), XA_CARDINAL);
    return pid.empty() ? 0 : static_cast<pid_t>(pid.front());
}

unsigned long rootPixmap(Display* x, const char* property) {
    const auto id = longProperty(x, DefaultRootWindow(x), XInternAtom(x, property, False), XA_PIXMAP);
    return id.size() == 1 ? id.front() : 0;
}

}  // namespace murvo::testing
