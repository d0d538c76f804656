#pragma once

// The button's colour routines: system colour codes to RGB, the channel
// shift that all its shades come from, and the palette derived from its
// back colours for each face style.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemColours.h"

namespace murvo::button {

using platform::gdi::Colour;

inline constexpr Colour kSystemButtonFace = 0x8000000F;
inline constexpr Colour kSystemButtonText = 0x80000012;

// A system colour code (0x800000nn, negative as a 32-bit number) gives the
// current RGB value of system colour nn; any other value is returned as it is.
Colour translateColour(Colour code, const platform::gdi::SystemColours& system);

// Shifts each channel of colour by delta: red directly, green and blue read
// with a 256/255 scale; with scaleBlue the blue channel moves in proportion
// to itself (delta x blue / 192); channels are clamped to 0..255 and, with
// invert, inverted. With avoidExtremes a result of pure black or white is
// computed again with the delta negated (64 for a delta of 0), and delta
// holds the delta finally used.
Colour shiftColour(Colour colour, int& delta, bool scaleBlue = false, bool avoidExtremes = false, bool invert = false);
// The same for a delta the caller does not need back.
inline Colour shifted(Colour colour, int delta, bool scaleBlue = false) { return shiftColour(colour, delta, scaleBlue); }

struct ButtonPalette {
    Colour face = 0;       // the face colour
    Colour dark = 0;       // the shadow colour
    Colour light = 0;      // the highlight colour
    Colour hoverFace = 0;  // the face colour while hovered
};

// The palette of a face style from the back and hover back colours (either
// may be a system colour code).
ButtonPalette derivePalette(int buttonStyle, Colour backColour, Colour hoverBackColour,
                            const platform::gdi::SystemColours& system);

}  // namespace murvo::button
