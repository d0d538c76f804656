#pragma once

#include <QString>

namespace murvo::resources {

// The main window's stored description of its nine command buttons
// XPButton1 to XPButton9 (their saved settings, with the hand pointer).
QString mainButtonsDescription();

}  // namespace murvo::resources
