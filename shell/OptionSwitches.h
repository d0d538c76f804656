#pragma once

// The option switches: auto-run, the title line and the calendar. A switch
// takes effect at once; it is stored only when the mouse is released on its
// box.

#include "Settings.h"
#include "compose/Composer.h"
#include "platform/Controls.h"

namespace murvo::shell {

struct SwitchControls {
    platform::CheckBox& autoRun;
    platform::CheckBox& title;
    platform::CheckBox& calendar;
    platform::TextBox& titleText;
    platform::CommandButton& applyButton;
    platform::CommandButton& okButton;
};

class OptionSwitches {
public:
    // Takes over the boxes' handlers; the title and calendar switches compose
    // the selected entry again.
    OptionSwitches(SwitchControls controls, Settings& settings, compose::Composer& composer);

    // Start-up: each switch and the title text as stored, each a step of its own.
    void restore();
    // Whether start-up ends by applying and minimising.
    bool autoRun() const { return autoRun_ == 1; }

private:
    void titleSwitched();
    void calendarSwitched();
    void saveOnRelease(platform::CheckBox& box, const NumberSetting& setting, const platform::MouseUpArgs& at);

    SwitchControls controls_;
    Settings& settings_;
    compose::Composer& composer_;
    std::int16_t autoRun_ = 0;
};

}  // namespace murvo::shell
