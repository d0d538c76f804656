/*
 * Reads painted pixels back as comparable colours and moves the pointer for tests.
 */
#include "ButtonPixels.h"

#include "button/XPButton.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <cstdio>

namespace murvo::button::test {

// Pure red gives 0000FF.
std::string hex(Colour colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

Colour shownPixel(XPButton& button, int x, int y) {
    const QRgb p = gdi::windowSurface(gdi::windowOf(&button)).pixel(x, y);
    // QRgb has red where Colour has blue, so the channels are repacked.
    return gdi::rgb(qRed(p), qGreen(p), qBlue(p));
}

PixelSurface::PixelSurface(int width, int height, Colour fill) {
    surface.prepare({}, width, height);
    surface.drawRectangle(fill, 0, 0, width, height);
}

void pointAt(QWidget* widget, QPoint local) {
    QCursor::setPos(widget->mapToGlobal(local));
    // Handles the pending events, so widgets can react before the caller looks.
    QApplication::processEvents();
}

void pointAway() {
    QCursor::setPos(2000, 2000);
    QApplication::processEvents();
}

}  // namespace murvo::button::test
