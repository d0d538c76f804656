#pragma once

// The object table behind the handles of Gdi.h, shared by the files of the
// raster layer. Not for use outside platform/gdi.

#include "platform/gdi/Gdi.h"

#include <QFont>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace murvo::platform::gdi::detail {

struct PenData {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = 0;
};

struct BrushData {
    bool hollow = false;
    Colour colour = 0;
};

struct FontData {
    LogFont description;
    QFont font;
};

struct BitmapData {
    // Format_RGB32; monochrome bitmaps hold 0xFF000000 and 0xFFFFFFFF only.
    // Its device pixel ratio is the bitmap's scale (see Target).
    QImage image;
    bool monochrome = false;
    std::uint32_t selectedIn = 0;  // the context it is selected into, 0 for none
};

struct RgnData {
    QRegion region;
};

struct IconData {
    QImage image;  // Format_ARGB32
};

struct DcData {
    Window window;  // set for window contexts
    Pen pen;
    Brush brush;
    Font font;
    Bitmap bitmap;  // memory contexts only
    Colour textColour = 0;
    Colour bkColour = 0xFFFFFF;
    BkMode bkMode = BkMode::Opaque;
    std::optional<QRegion> clip;
    Point position;
};

using ObjectData = std::variant<PenData, BrushData, FontData, BitmapData, RgnData, IconData, DcData>;

// Creates an object and returns its new id.
std::uint32_t add(ObjectData data, bool stock = false);
// The data of an id; nullptr for an unknown id.
ObjectData* data(std::uint32_t id);
// The object of an id if it is of type T; nullptr otherwise.
template <typename T>
T* find(std::uint32_t id) {
    ObjectData* d = data(id);
    return d ? std::get_if<T>(d) : nullptr;
}
bool isStock(std::uint32_t id);
// Removes an object from the table.
void remove(std::uint32_t id);

// Scaled surfaces: an image whose device pixel ratio k is above 1 holds
// k times the pixels of its logical size. Every call still works in logical
// pixels by the rules of Gdi.h; logical pixel x covers the physical pixels
// [physical(x), physical(x + 1)), so at ratio 1 each logical pixel is its
// own physical pixel and at ratio 2 a 2 x 2 block. Text alone is drawn at
// the physical size (QPainter scales by the image's ratio).
inline int physical(int v, qreal scale) { return scale == 1 ? v : int(std::floor(v * scale + 1e-9)); }
// The logical size of an image: its pixels divided by its ratio.
inline QSize logicalSize(const QImage& image) {
    const qreal k = image.devicePixelRatio();
    if (k == 1) return image.size();
    return QSize(int(std::floor(image.width() / k + 1e-9)), int(std::floor(image.height() / k + 1e-9)));
}
// An image of a logical size at a ratio (below 1 counts as 1).
QImage scaledBlank(QSize logical, qreal scale, QRgb pixel);

// Where a context draws: its image, whether it is monochrome, its ratio, and
// the clip (target bounds intersected with the context's clip region, in
// logical pixels).
struct Target {
    QImage* image = nullptr;
    bool monochrome = false;
    qreal scale = 1;
    QRegion clip;
    explicit operator bool() const { return image != nullptr; }
};
Target targetOf(DcData& dc);

// The physical pixels of a logical rectangle, inside the image.
inline QRect physicalRect(const Target& t, const QRect& r) {
    if (t.scale == 1) return r;
    const QRect p(QPoint(physical(r.left(), t.scale), physical(r.top(), t.scale)),
                  QPoint(physical(r.right() + 1, t.scale) - 1, physical(r.bottom() + 1, t.scale) - 1));
    return p & t.image->rect();
}

// The physical pixel that samples a logical position: start plus offset
// logical pixels (offset >= 0 within the surface), the same place within
// its block. At ratio 1 it is start + floor(offset).
inline int samplePixel(int start, double offset, qreal scale) {
    const int whole = int(offset);
    if (scale == 1) return start + whole;
    const int v = start + whole;
    const int first = physical(v, scale), count = physical(v + 1, scale) - first;
    return first + std::min(count - 1, int((offset - whole) * count));
}

// The surface image of a window, resized to the widget first; nullptr when
// the window is gone.
QImage* windowImage(Window window);

// Pixel values in the target's own form.
inline QRgb toPixel(Colour c, bool monochrome) {
    if (monochrome) return redOf(c) + greenOf(c) + blueOf(c) >= 384 ? 0xFFFFFFFF : 0xFF000000;
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
inline Colour fromPixel(QRgb p) { return rgb(qRed(p), qGreen(p), qBlue(p)); }

// Writes one logical pixel if the clip allows it.
inline void plot(Target& t, int x, int y, QRgb pixel) {
    if (!t.clip.contains(QPoint(x, y))) return;
    if (t.scale == 1) {
        t.image->setPixel(x, y, pixel);
        return;
    }
    const QRect p = physicalRect(t, QRect(x, y, 1, 1));
    for (int py = p.top(); py <= p.bottom(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(t.image->scanLine(py));
        std::fill(line + p.left(), line + p.right() + 1, pixel);
    }
}
// The colour of a logical pixel: the first of its block.
inline QRgb pixelAt(const Target& t, int x, int y) {
    return t.image->pixel(physical(x, t.scale), physical(y, t.scale));
}
// Fills every clipped pixel of a region.
void fill(Target& t, const QRegion& area, QRgb pixel);

// The pixel regions of the shapes of rules 5 and 6 of Gdi.h.
QRegion polygonPixels(std::span<const Point> points, FillMode mode);
QRegion ellipsePixels(int left, int top, int right, int bottom);

}  // namespace murvo::platform::gdi::detail
