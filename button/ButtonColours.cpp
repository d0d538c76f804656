#include "button/ButtonColours.h"

#include "platform/Screen.h"

#include <algorithm>

namespace murvo::button {

using platform::roundHalfEven;

Color translateColour(Color code, const platform::gdi::SystemColors& system) {
    if (code & 0x80000000u) return system.color(int(code & 0xFF));
    return code;
}

Color shiftColour(Color c, int& d, bool scaleBlue, bool avoidExtremes, bool invert) {
    const double g = double(c & 0xFF00) / 255.0;
    const double b = double(c & 0xFF0000) / 65280.0;
    auto compute = [&](long long delta) {
        long long red = (c & 0xFF) + delta;
        long long green = roundHalfEven(g + delta);
        long long blue;
        if (scaleBlue) {
            const long long blue0 = roundHalfEven(b);
            blue = blue0 + (delta * blue0) / 192;
        } else {
            blue = roundHalfEven(b + delta);
        }
        red = std::clamp(red, 0LL, 255LL);
        green = std::clamp(green, 0LL, 255LL);
        blue = std::clamp(blue, 0LL, 255LL);
        if (invert) {
            red = 255 - red;
            green = 255 - green;
            blue = 255 - blue;
        }
        return Color(red + green * 256 + blue * 65536);
    };
    Color result = compute(d);
    auto extreme = [&result] { return result == 0 || result == 0xFFFFFF; };
    if (!avoidExtremes || !extreme()) return result;
    // The delta turns round once (a zero delta becomes 64, then -64). A delta
    // whose both signs land on an extreme (possible from 128 on) keeps the
    // second result instead of flipping for ever.
    const bool fromZero = d == 0;
    d = fromZero ? 64 : -d;
    result = compute(d);
    if (fromZero && extreme()) {
        d = -64;
        result = compute(d);
    }
    return result;
}

ButtonPalette derivePalette(int style, Color backColour, Color hoverBackColour,
                            const platform::gdi::SystemColors& system) {
    ButtonPalette p;
    p.face = p.dark = translateColour(backColour, system);
    p.hoverFace = translateColour(hoverBackColour, system);
    switch (style) {
    case 7:
        p.face = shifted(p.face, 31);
        p.dark = shifted(0x808080, -16);
        p.hoverFace = shifted(p.hoverFace, 31);
        p.light = shifted(0x808080, 16, true);
        break;
    case 2:
        p.face = shifted(p.face, 48, true);
        p.hoverFace = shifted(p.hoverFace, 48, true);
        p.dark = shifted(p.face, -32, true);
        p.light = shifted(0xFFFFFF, -32, true);
        break;
    case 3:
        p.dark = shifted(0x808080, 12);
        p.light = shifted(p.dark, 31);
        break;
    default:
        p.light = shifted(0xFFFFFF, -32);
        break;
    }
    return p;
}

}  // namespace murvo::button
