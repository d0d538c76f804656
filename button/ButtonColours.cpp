/*
 * Turns the button's back colours into the shades of a face style. derivePalette() first resolves
 * system colour codes and then gets its shades from shiftColour(), which splits a colour into red
 * in the low byte, green and blue, moves each channel and joins them again.
 */
#include "button/ButtonColours.h"

#include "button/ButtonValues.h"
#include "platform/Screen.h"

#include <algorithm>

namespace murvo::button {

using platform::roundHalfEven;

Colour translateColour(Colour code, const platform::gdi::SystemColours& system) {
    // The top bit marks a system colour and the low byte is its index: 0x8000000F asks for colour
    // 15.
    if (code & 0x80000000u) return system.colour(int(code & 0xFF));
    return code;
}

Colour shiftColour(Colour colour, int& delta, bool scaleBlue, bool avoidExtremes, bool invert) {
    // Dividing by 255 instead of 256 reads green and blue slightly high: 128 becomes 32768 / 255 =
    // 128.50, so even a delta of 0 gives 129.
    const double greenIn = double(colour & 0xFF00) / 255.0;
    const double blueIn = double(colour & 0xFF0000) / 65280.0;
    auto compute = [&](long long by) {
        long long red = (colour & 0xFF) + by;
        long long green = roundHalfEven(greenIn + by);
        long long blue;
        if (scaleBlue) {
            const long long blueStart = roundHalfEven(blueIn);
            // Integer division truncates towards zero. A blue of 128 is read as 129, and a delta
            // of 48 adds 6192 / 192 = 32, giving 161; a blue of 0 never moves.
            blue = blueStart + (by * blueStart) / 192;
        } else {
            blue = roundHalfEven(blueIn + by);
        }
        red = std::clamp(red, 0LL, 255LL);
        green = std::clamp(green, 0LL, 255LL);
        blue = std::clamp(blue, 0LL, 255LL);
        if (invert) {
            red = 255 - red;
            green = 255 - green;
            blue = 255 - blue;
        }
        return Colour(red + green * 256 + blue * 65536);
    };
    Colour result = compute(delta);
    auto extreme = [&result] { return result == 0 || result == 0xFFFFFF; };
    if (!avoidExtremes || !extreme()) return result;
    // The delta turns round once (a zero delta becomes 64, then -64). A delta
    // whose both signs land on an extreme (possible from 128 on) keeps the
    // second result instead of flipping for ever.
    const bool fromZero = delta == 0;
    delta = fromZero ? 64 : -delta;
    result = compute(delta);
    // White with a delta of 0 is still white at 64, so -64 is tried; black already settles at 64.
    if (fromZero && extreme()) {
        delta = -64;
        result = compute(delta);
    }
    return result;
}

ButtonPalette derivePalette(int style, Colour backColour, Colour hoverBackColour,
                            const platform::gdi::SystemColours& system) {
    constexpr Colour kWhite = 0xFFFFFF, kGrey = 0x808080;
    ButtonPalette palette;
    palette.face = palette.dark = translateColour(backColour, system);
    palette.hoverFace = translateColour(hoverBackColour, system);
    switch (style) {
    case StyleSoft:
        palette.face = shifted(palette.face, 31);
        palette.dark = shifted(kGrey, -16);
        palette.hoverFace = shifted(palette.hoverFace, 31);
        palette.light = shifted(kGrey, 16, true);
        break;
    case StyleRounded:
        palette.face = shifted(palette.face, 48, true);
        palette.hoverFace = shifted(palette.hoverFace, 48, true);
        // Starts from the face as already lightened above, so the order of these lines matters.
        palette.dark = shifted(palette.face, -32, true);
        // Scaled blue falls further than red here: 256 - 42 = 214 against 223.
        palette.light = shifted(kWhite, -32, true);
        break;
    case StyleEtched:
        palette.dark = shifted(kGrey, 12);
        // Builds on the dark shade just set: red goes from 128 to 140 and then to 171.
        palette.light = shifted(palette.dark, 31);
        break;
    default:
        // The other styles keep face, dark and hoverFace at the plain back colours.
        palette.light = shifted(kWhite, -32);
        break;
    }
    return palette;
}

}  // namespace murvo::button
