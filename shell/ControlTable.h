#pragma once

// Every visible control of the main window: its name, kind, place and size in
// twips, text, tooltip and initial state, and the keyboard (Tab) order.

#include "MainControls.h"
#include "platform/Controls.h"

#include <QString>
#include <QStringList>

#include <type_traits>
#include <vector>

namespace murvo::shell {

enum class ControlKind { Image, PictureBox, ListBox, Button, CheckBox, Label, ComboBox, TextBox };

// Fills the handle of one role in MainControls with the control made for a row.
using ControlBinding = void (*)(MainControls&, QWidget*);

template <auto kMember>
void bindTo(MainControls& controls, QWidget* widget) {
    using Handle = std::remove_reference_t<decltype(controls.*kMember)>;
    controls.*kMember = static_cast<Handle>(widget);
}

struct ControlSpec {
    QString name;
    ControlKind kind;
    platform::TwipsRect rect;  // relative to the container (PicB lies inside PicA)
    QString text;              // caption or initial text
    QString toolTip;
    bool enabled = true;
    int value = 0;        // check boxes: 1 = ticked
    bool bold = false;    // bold caption
    QString container;    // empty: the window itself
    QStringList entries;  // list entries fixed in the window (Combo3)
    int maxLength = 0;    // text boxes: at most this many characters; 0 = no limit
    int tabStop = 0;      // place in the keyboard (Tab) order, from 1; 0 = none
    ControlBinding bind = nullptr;
};

// The main window's own name.
inline constexpr const char* kWindowName = "frmMain";

// Window size in twips.
inline constexpr double kWindowWidthTwips = 6435;
inline constexpr double kWindowHeightTwips = 5190;
// The status line's right and bottom margins in twips.
inline constexpr double kStatusRightMargin = 120;
inline constexpr double kStatusBottomMargin = 75;

// The controls for a window of W x H twips, in the window's top-to-bottom
// order. The status line's width is its text's width, which only its font can
// tell; statusWidthTwips is that width.
std::vector<ControlSpec> controlTable(double W, double H, double statusWidthTwips);

// The names in keyboard (Tab) order, as the table numbers them.
QStringList tabOrder();

// The status line's text and address.
QString statusText();

}  // namespace murvo::shell
