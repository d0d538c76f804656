#pragma once

// Reading window properties the way the window manager and the programs
// under test publish them.

#include <string>
#include <vector>

#include <sys/types.h>

typedef struct _XDisplay Display;

namespace murvo::testing {

// The items of a 32-bit property of window (X hands them out as longs); empty
// when it is absent or of another type or format.
std::vector<unsigned long> longProperty(Display* x, unsigned long window, unsigned long property,
                                        unsigned long type);
// The bytes of an 8-bit property; empty when absent.
std::string textProperty(Display* x, unsigned long window, unsigned long property, unsigned long type);
// The pixmap a root-window property such as _XROOTPMAP_ID names, as the
// wallpaper setters publish it (one PIXMAP item); 0 when none.
unsigned long rootPixmap(Display* x, const char* property);
// The pid a window's program put in _NET_WM_PID; 0 when none.
pid_t windowPid(Display* x, unsigned long window);

}  // namespace murvo::testing
