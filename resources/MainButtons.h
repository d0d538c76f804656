#pragma once

#include <QString>

namespace murvo::resources {

// The main window's stored description of its nine command buttons
// XPButton1 to XPButton9 (their saved settings, with the hand pointer).
QString mainButtonsDescription();

// The hand pointer of the title-bar images and the status line.
inline constexpr const char* kHandPointer = ":/murvo/frmMain/hand.xpm";

}  // namespace murvo::resources
