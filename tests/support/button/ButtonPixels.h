#pragma once

// Reading what a button drew: colours as text for readable failures, the
// face its window shows, a small surface to paint on, and the pointer.

#include "button/ButtonColours.h"
#include "button/OffscreenSurface.h"

#include <QPoint>

#include <string>

class QWidget;

namespace murvo::button {
class XPButton;
}

namespace murvo::button::test {

// "RRGGBB"-style hex of a colour code as stored (blue in the high byte).
std::string hex(Colour colour);

// The pixel of the face as last presented to the button's window.
Colour shownPixel(XPButton& button, int x, int y);

// An offscreen surface of width x height filled with one colour.
struct PixelSurface {
    OffscreenSurface surface;
    PixelSurface(int width, int height, Colour fill);
    gdi::Dc dc() const { return surface.dc(); }
    Colour at(int x, int y) const { return gdi::getPixel(surface.dc(), x, y); }
};

// Puts the pointer on a point of a widget; the platform reports the move.
void pointAt(QWidget* widget, QPoint local);
// Puts the pointer far from any window of the tests.
void pointAway();

}  // namespace murvo::button::test
