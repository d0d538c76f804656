/*
 * Answers a Windows system colour index with an RGB value, either from the application's Qt
 * palette or from a constant table that does not depend on the desktop. Both sources cover indices
 * 0 to 30 and return 0 for others, so a black result does not tell a bad index from a colour that
 * is black. Neither keeps any state between calls.
 */
#include "platform/gdi/SystemColours.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace murvo::platform::gdi {

namespace {

// The alpha of the palette colour is dropped.
Colour fromQColour(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

}  // namespace

Colour PaletteSystemColours::colour(int index) const {
    // Read anew on each call, so a changed palette shows at the next call; a caller that stores
    // the result keeps the old colour.
    const QPalette p = QGuiApplication::palette();
    auto active = [&p](QPalette::ColorRole role) { return fromQColour(p.color(QPalette::Active, role)); };
    auto inactive = [&p](QPalette::ColorRole role) { return fromQColour(p.color(QPalette::Inactive, role)); };
    switch (index) {
    case 0: return active(QPalette::Button);           // scroll bar
    case 1: return active(QPalette::Dark);             // desktop
    case 2: return active(QPalette::Highlight);        // active caption
    case 3: return inactive(QPalette::Highlight);      // inactive caption
    // Base goes with the Text role of indices 7 and 8, a pair that Qt palettes keep readable
    // together.
    case 4: return active(QPalette::Base);             // menu
    case 5: return active(QPalette::Base);             // window
    case 6: return active(QPalette::Shadow);           // window frame
    case 7: return active(QPalette::Text);             // menu text
    case 8: return active(QPalette::Text);             // window text
    case 9: return active(QPalette::HighlightedText);  // caption text
    // Shares the result of case 11.
    case 10:                                            // active border
    case 11: return active(QPalette::Button);          // inactive border
    case 12: return active(QPalette::Mid);             // application workspace
    case 13: return active(QPalette::Highlight);
    case 14: return active(QPalette::HighlightedText);
    case kButtonFace: return active(QPalette::Button);
    case 16: return active(QPalette::Dark);            // button shadow
    // Taken from the disabled group, where the palette keeps its greyed text.
    case 17: return fromQColour(p.color(QPalette::Disabled, QPalette::Text));  // grey text
    case kButtonText: return active(QPalette::ButtonText);
    case 19: return inactive(QPalette::HighlightedText);  // inactive caption text
    case 20: return active(QPalette::Light);           // button highlight
    case 21: return active(QPalette::Shadow);          // dark shadow
    case 22: return active(QPalette::Midlight);        // light
    // The tooltip's text comes before its background, as in the fixed table: 23 is black, 24 is
    // 255, 255, 225.
    case 23: return active(QPalette::ToolTipText);
    case 24: return active(QPalette::ToolTipBase);
    case 25: return active(QPalette::Mid);
    case 26: return active(QPalette::Link);            // hot-tracked item
    // The same colours as captions 2 and 3, so a gradient between a caption colour and its partner
    // is flat with this source.
    case 27: return active(QPalette::Highlight);       // caption gradients
    case 28: return inactive(QPalette::Highlight);
    case 29: return active(QPalette::Highlight);       // menu highlight
    case 30: return active(QPalette::Window);          // menu bar
    default: return 0;
    }
}

Colour FixedSystemColours::colour(int index) const {
    // The position is the index, five to a row: the fourth row starts at 15, button face.
    // Inserting or removing an entry shifts all later colours, and an entry too few would silently
    // leave black at the end.
    static constexpr std::array<Colour, 31> table = {
        rgb(212, 208, 200), rgb(0, 78, 152),     rgb(0, 84, 227),    rgb(122, 150, 223), rgb(255, 255, 255),
        rgb(255, 255, 255), rgb(0, 0, 0),        rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(255, 255, 255),
        rgb(212, 208, 200), rgb(212, 208, 200),  rgb(128, 128, 128), rgb(49, 106, 197),  rgb(255, 255, 255),
        rgb(236, 233, 216), rgb(172, 168, 153),  rgb(172, 168, 153), rgb(0, 0, 0),       rgb(216, 228, 248),
        rgb(255, 255, 255), rgb(113, 111, 100),  rgb(241, 239, 226), rgb(0, 0, 0),       rgb(255, 255, 225),
        rgb(181, 181, 181), rgb(0, 0, 128),      rgb(61, 149, 255),  rgb(157, 185, 235), rgb(49, 106, 197),
        rgb(236, 233, 216)};
    // Both bounds are checked before the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < int(table.size()) ? table[std::size_t(index)] : 0;
}

}  // namespace murvo::platform::gdi
