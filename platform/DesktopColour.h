#pragma once

#include <QColor>

namespace murvo::platform {

// The desktop's plain colour (system colour 1): what shows where there is no
// wallpaper, and the background of the composition. Linux desktops have no
// such system colour, so the program keeps the classic one.
inline QColor desktopColour() { return QColor(58, 110, 165); }

}  // namespace murvo::platform
