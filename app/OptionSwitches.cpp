// The option switches: auto-run, title text and calendar. A switch takes
// effect at once; it is stored only when the mouse is released on its box.

#include "frmMain.h"

namespace murvo::app {

// Click and mouse release are wired apart: the click handlers apply a change, while the release
// handlers pair each box with the settings key it is saved under.
void frmMain::wireOptionSwitches() {
    controls.Check2->onClick = [this] { Check2_Click(); };
    controls.Check3->onClick = [this] { Check3_Click(); };
    controls.Check4->onClick = [this] { Check4_Click(); };
    controls.Check2->onMouseUp = [this](const platform::MouseUpArgs& at) {
        saveSwitchOnRelease(*controls.Check2, keys::RunFormmin, at);
    };
    controls.Check3->onMouseUp = [this](const platform::MouseUpArgs& at) {
        saveSwitchOnRelease(*controls.Check3, keys::PrintTXT, at);
    };
    controls.Check4->onMouseUp = [this](const platform::MouseUpArgs& at) {
        saveSwitchOnRelease(*controls.Check4, keys::PrintRL, at);
    };
}

// Each setting has a guarded step of its own, and the fields are filled before their boxes are
// set.
void frmMain::readOptionSwitches() {
    guardedStep([&] {
        AutoRunFlag = std::int16_t(settings_.readNumber(keys::RunFormmin, defaults::RunFormmin));
        controls.Check2->setValue(AutoRunFlag);
    });
    guardedStep([&] {
        TitleTextOn = settings_.readNumber(keys::PrintTXT, defaults::PrintTXT);
        controls.Check3->setValue(TitleTextOn);
    });
    guardedStep([&] {
        CalendarOn = settings_.readNumber(keys::PrintRL, defaults::PrintRL);
        controls.Check4->setValue(CalendarOn);
    });
    guardedStep([&] { controls.Text1->setText(settings_.readText(keys::PrintTXTStr, defaults::PrintTXTStr)); });
}

// Leaves AutoRunFlag alone and just moves the focus away, provided the button is visible to take
// it.
void frmMain::Check2_Click() {
    if (controls.XPButton1->isVisible()) controls.XPButton1->setFocus();
}

// The title text can be edited only while the box's value is 1. TitleTextOn is updated before
// List1_Click runs, so that call already finds the new choice.
void frmMain::Check3_Click() {
    const int value = controls.Check3->value();
    controls.Text1->setEnabled(value == 1);
    TitleTextOn = value;
    List1_Click();
    controls.XPButton3->setEnabled(true);
}

void frmMain::Check4_Click() {
    CalendarOn = controls.Check4->value();
    List1_Click();
    controls.XPButton3->setEnabled(true);
}

// A release outside the box saves nothing. The edges count as inside: with a width of 100, x = 100
// saves and x = 101 does not.
void frmMain::saveSwitchOnRelease(platform::CheckBox& box, const SettingKey& key, const platform::MouseUpArgs& at) {
    if (at.x < 0 || at.y < 0 || at.x > box.width() || at.y > box.height()) return;
    guardedStep([&] { settings_.saveNumber(key, box.value()); });
}

}  // namespace murvo::app
