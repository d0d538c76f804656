/*
 * Connects three check boxes to the settings and the composer. A click updates the composer,
 * recomposes the selected entry and enables the apply button, or for auto-run just moves the
 * focus; a mouse release writes the box's value to the settings. restore goes the other way at
 * start-up, from settings to boxes and composer.
 */
#include "OptionSwitches.h"

#include "platform/GuardedStep.h"

namespace murvo::shell {

using platform::guardedStep;

OptionSwitches::OptionSwitches(SwitchControls controls, Settings& settings, compose::Composer& composer)
    : controls_(controls), settings_(settings), composer_(composer) {
    // The handlers capture this, so the object must stay at its address for as long as the boxes
    // can call them.
    controls_.autoRun.onClick = [this] { controls_.okButton.focusIfShown(); };
    controls_.title.onClick = [this] { titleSwitched(); };
    controls_.calendar.onClick = [this] { calendarSwitched(); };
    controls_.autoRun.onMouseUp = [this](const platform::MouseUpArgs& at) {
        saveOnRelease(controls_.autoRun, keys::autoRun, at);
    };
    controls_.title.onMouseUp = [this](const platform::MouseUpArgs& at) {
        saveOnRelease(controls_.title, keys::titleShown, at);
    };
    controls_.calendar.onMouseUp = [this](const platform::MouseUpArgs& at) {
        saveOnRelease(controls_.calendar, keys::calendarShown, at);
    };
}

void OptionSwitches::restore() {
    guardedStep([&] {
        // The cast loses nothing: the setting is declared with 16 bits, and a stored number
        // outside that range reads as its default.
        autoRun_ = std::int16_t(settings_.read(keys::autoRun));
        controls_.autoRun.setValue(autoRun_);
    });
    guardedStep([&] {
        const int shown = settings_.read(keys::titleShown);
        composer_.setTitleShown(shown == 1);
        controls_.title.setValue(shown);
    });
    guardedStep([&] {
        const int shown = settings_.read(keys::calendarShown);
        composer_.setCalendarShown(shown == 1);
        controls_.calendar.setValue(shown);
    });
    guardedStep([&] { controls_.titleText.setText(settings_.read(keys::titleText)); });
}

void OptionSwitches::titleSwitched() {
    const int value = controls_.title.value();
    // The title can be edited only while its switch is on; any value but 1 counts as off.
    controls_.titleText.setEnabled(value == 1);
    composer_.setTitleShown(value == 1);
    composer_.composeSelected();
    controls_.applyButton.setEnabled(true);
}

void OptionSwitches::calendarSwitched() {
    composer_.setCalendarShown(controls_.calendar.value() == 1);
    composer_.composeSelected();
    controls_.applyButton.setEnabled(true);
}

void OptionSwitches::saveOnRelease(platform::CheckBox& box, const NumberSetting& setting,
                                   const platform::MouseUpArgs& at) {
    // A release outside the box stores nothing. The edges count as inside, so x equal to the width
    // still saves.
    if (at.x < 0 || at.y < 0 || at.x > box.width() || at.y > box.height()) return;
    guardedStep([&] { settings_.save(setting, box.value()); });
}

}  // namespace murvo::shell
