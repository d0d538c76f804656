#pragma once

// The object table behind the handles of Gdi.h, shared by the files of the
// raster layer. Not for use outside platform/gdi.

#include "platform/gdi/Gdi.h"

#include <QFont>
#include <QPointer>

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
    QImage image;  // Format_RGB32; monochrome bitmaps hold 0xFF000000 and 0xFFFFFFFF only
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

// Where a context draws: its image, whether it is monochrome, and the clip
// (target bounds intersected with the context's clip region).
struct Target {
    QImage* image = nullptr;
    bool monochrome = false;
    QRegion clip;
    explicit operator bool() const { return image != nullptr; }
};
Target targetOf(DcData& dc);

// The surface image of a window, resized to the widget first; nullptr when
// the window is gone.
QImage* windowImage(Window window);

// Pixel values in the target's own form.
inline QRgb toPixel(Colour c, bool monochrome) {
    if (monochrome) return redOf(c) + greenOf(c) + blueOf(c) >= 384 ? 0xFFFFFFFF : 0xFF000000;
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
inline Colour fromPixel(QRgb p) { return rgb(qRed(p), qGreen(p), qBlue(p)); }

// Writes one pixel if the clip allows it.
inline void plot(Target& t, int x, int y, QRgb pixel) {
    if (t.clip.contains(QPoint(x, y))) t.image->setPixel(x, y, pixel);
}
// Fills every clipped pixel of a region.
void fill(Target& t, const QRegion& area, QRgb pixel);

// The pixel regions of the shapes of rules 5 and 6 of Gdi.h.
QRegion polygonPixels(std::span<const Point> points, FillMode mode);
QRegion ellipsePixels(int left, int top, int right, int bottom);

}  // namespace murvo::platform::gdi::detail
