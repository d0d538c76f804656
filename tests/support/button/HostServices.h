#pragma once

#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/gdi/SystemColours.h"

namespace murvo::button::test {

// What a test hands a control host: a scripted message box, a 1024 x 768
// screen at 96 dpi (15 twips a pixel) and the fixed system colours.
struct HostServices {
    platform::ScriptedMessageBox messages;
    platform::FixedScreen screen{QSize(1024, 768)};
    platform::gdi::FixedSystemColours colours;
};

}  // namespace murvo::button::test
