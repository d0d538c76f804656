#pragma once

// The measurements and colours the window's pictures share. The window copies
// its pictures pixel for pixel, drawing only the opaque ones, so every
// picture here is either opaque or fully transparent per pixel; soft edges are
// mixed in advance with what lies behind them on the window.

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

namespace murvo::art {

// The skin: a whole window frame at its smallest size.
constexpr int kSkinWidth = 271;
constexpr int kSkinHeight = 218;
// The title bar is as tall as the top-right slice (rows 0..28); the top
// slices are 40 rows, the rest of them a soft shadow and then nothing.
constexpr int kTitleHeight = 29;
// The status strip fills the last 24 rows, below the window's bottom row of
// buttons and behind the status line.
constexpr int kStripHeight = 24;
constexpr int kStripTop = kSkinHeight - kStripHeight;
// Opaque columns of each side border, counted from the outer edge.
constexpr int kBorderWidth = 4;

// Where the window puts its minimise and close areas, in skin pixels: the
// hover pictures cover exactly these boxes, so the skin's own glyphs sit in
// them at the same place.
constexpr QRect kMinimiseBox(229, 5, 16, 16);
constexpr QRect kCloseBox(250, 5, 16, 16);
// The program icon's place on the title bar.
constexpr QRect kIconBox(7, 5, 16, 16);

// The window outline for a w x h window: two rectangles and four corner
// ellipses; a pixel is in an ellipse when its centre lies strictly inside.
bool insideOutline(int x, int y, int w, int h);

QColor titleColour(int row);            // row 0..kTitleHeight-1 of the title bar
QColor stripColour(int row);            // row 0..kStripHeight-1 of the status strip
QColor borderColour(int fromEdge);      // column 0..kBorderWidth-1 from the outer edge
QColor edgeColour(int skinRow);         // the one-pixel outline round the window
// The two rows of shadow under the title bar, then none (invalid colour).
QColor shadowColour(int rowBelowTitle);

// painted with every pixel whose alpha is below minAlpha made transparent and
// every other one mixed over behind(x, y) and made opaque.
QImage flatten(const QImage& painted, const std::function<QColor(int x, int y)>& behind, int minAlpha);

// A transparent premultiplied canvas to paint on.
QImage newLayer(int width, int height);

}  // namespace murvo::art
