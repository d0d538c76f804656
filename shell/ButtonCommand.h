#pragma once

#include "button/XPButton.h"
#include "platform/Controls.h"

namespace murvo::shell {

// One of the window's own buttons as the flows drive it.
class ButtonCommand final : public platform::CommandButton {
public:
    explicit ButtonCommand(button::XPButton& button) : button_(button) {}

    bool enabled() const override { return button_.isEnabled(); }
    void setEnabled(bool on) override { button_.setEnabled(on); }
    void focusIfShown() override {
        if (button_.isVisible()) button_.setFocus();
    }

private:
    button::XPButton& button_;
};

}  // namespace murvo::shell
