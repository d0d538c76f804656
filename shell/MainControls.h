#pragma once

#include "button/XPButton.h"
#include "platform/Controls.h"

#include <QWidget>

namespace murvo::platform {
class Screen;
}

namespace murvo::shell {

// The main window's controls by role. The window owns them (they are its Qt
// children); these are non-owning handles. Each control's stored name is in
// the control table.
struct MainControls {
    platform::Label* titleBar = nullptr;
    platform::Label* minimiseImage = nullptr;
    platform::Label* closeImage = nullptr;
    platform::PictureBox* monitor = nullptr;  // the monitor picture around the preview
    platform::PictureBox* preview = nullptr;
    platform::ListBox* wallpaperList = nullptr;
    button::XPButton* okButton = nullptr;
    button::XPButton* displayPropertiesButton = nullptr;
    button::XPButton* applyButton = nullptr;
    button::XPButton* addButton = nullptr;
    button::XPButton* deleteButton = nullptr;
    button::XPButton* resetButton = nullptr;
    button::XPButton* webSearchButton = nullptr;
    button::XPButton* homePageButton = nullptr;
    button::XPButton* quickHelpButton = nullptr;
    platform::CheckBox* startWithSystem = nullptr;
    platform::CheckBox* autoRunSwitch = nullptr;
    platform::CheckBox* titleSwitch = nullptr;
    platform::CheckBox* calendarSwitch = nullptr;
    platform::Label* intervalLabel = nullptr;
    platform::Label* orderLabel = nullptr;
    platform::ComboBox* intervalChoice = nullptr;
    platform::ComboBox* orderChoice = nullptr;
    platform::TextBox* titleText = nullptr;
    platform::Label* statusLine = nullptr;
};

// Creates every visible control of the control table inside window, placed in
// twips of screen, with its name, text, tooltip, initial state and the Tab
// order. The command buttons are XPButton controls loaded from the window's
// stored description; their hosts live as long as the window.
MainControls buildMainControls(QWidget* window, const platform::Screen& screen);

}  // namespace murvo::shell
