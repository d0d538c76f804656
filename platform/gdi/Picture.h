#pragma once

// A picture object as the host hands it to a control: a bitmap, an icon, or
// a cursor (an icon with a hot spot). Copies share one picture; the drawing
// object behind it lives as long as the last copy.

#include "platform/gdi/Gdi.h"

#include <QPoint>
#include <QString>

#include <memory>

namespace murvo::platform::gdi {

class Picture {
public:
    enum class Kind { None, Bitmap, Icon, Cursor };

    Picture() = default;  // none

    // A picture of the given kind holding image; none for a null image or
    // Kind::None.
    static Picture fromImage(const QImage& image, Kind kind, QPoint hotSpot = {});
    // Reads a picture file: .ico is an icon; .cur a cursor with the hot spot
    // from its header; .xpm a cursor when its header gives a hot spot, else a
    // bitmap; anything else Qt reads (BMP, JPEG, GIF, PNG) a bitmap. None
    // when the file cannot be read.
    static Picture load(const QString& path);

    Kind kind() const;
    bool isNone() const { return !data_; }
    // An icon or cursor: what a pointer image may be.
    bool isIconLike() const { return kind() == Kind::Icon || kind() == Kind::Cursor; }
    QSize size() const;
    QImage image() const;
    QPoint hotSpot() const;
    // The drawing object, owned by the picture: a bitmap for Kind::Bitmap,
    // an icon for Kind::Icon and Kind::Cursor; null handles otherwise.
    Bitmap bitmap() const;
    Icon icon() const;

    // Two pictures are equal when they are the same picture (or both none).
    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

}  // namespace murvo::platform::gdi
