#pragma once

// The system colours by their Windows index (button face 15, button text 18,
// ...), which colour codes 0x800000nn name.

#include "platform/gdi/Gdi.h"

namespace murvo::platform::gdi {

inline constexpr int kButtonFace = 15;
inline constexpr int kButtonText = 18;

class SystemColours {
public:
    virtual ~SystemColours() = default;
    // The current RGB value of system colour index; 0 (black) for an index
    // outside 0 to 30.
    virtual Colour colour(int index) const = 0;
};

// The colours of the application's Qt palette: button face is the palette's
// button colour, button text its button text colour, and so on.
class PaletteSystemColours final : public SystemColours {
public:
    Colour colour(int index) const override;
};

// The fixed colours of the classic desktop the control was designed on
// (button face 236, 233, 216; button text black), for tests.
class FixedSystemColours final : public SystemColours {
public:
    Colour colour(int index) const override;
};

}  // namespace murvo::platform::gdi
