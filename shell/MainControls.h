#pragma once

#include "button/XPButton.h"
#include "platform/Controls.h"

#include <QWidget>

namespace murvo::platform {
class Screen;
}

namespace murvo::shell {

// The main window's controls, by their names. The window owns them (they are
// its Qt children); these are non-owning handles.
struct MainControls {
    platform::Label* IMBar = nullptr;
    platform::Label* Immin = nullptr;
    platform::Label* Imclose = nullptr;
    platform::PictureBox* PicA = nullptr;
    platform::PictureBox* PicB = nullptr;
    platform::ListBox* List1 = nullptr;
    button::XPButton* XPButton1 = nullptr;
    button::XPButton* XPButton2 = nullptr;
    button::XPButton* XPButton3 = nullptr;
    button::XPButton* XPButton4 = nullptr;
    button::XPButton* XPButton5 = nullptr;
    button::XPButton* XPButton6 = nullptr;
    button::XPButton* XPButton7 = nullptr;
    button::XPButton* XPButton8 = nullptr;
    button::XPButton* XPButton9 = nullptr;
    platform::CheckBox* Check1 = nullptr;
    platform::CheckBox* Check2 = nullptr;
    platform::CheckBox* Check3 = nullptr;
    platform::CheckBox* Check4 = nullptr;
    platform::Label* Label3 = nullptr;
    platform::Label* Label4 = nullptr;
    platform::ComboBox* Combo2 = nullptr;
    platform::ComboBox* Combo3 = nullptr;
    platform::TextBox* Text1 = nullptr;
    platform::Label* LbBR = nullptr;
};

// Creates every visible control of the control table inside form, placed in
// twips of screen, with its text, tooltip, initial state and the Tab order.
// The command buttons are XPButton controls loaded from the window's stored
// description; their hosts live as long as the window.
MainControls buildMainControls(QWidget* form, const platform::Screen& screen);

}  // namespace murvo::shell
