#include "platform/gdi/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>

#include <algorithm>

namespace murvo::platform::gdi {

struct Picture::Data {
    Kind kind = Kind::None;
    QImage image;
    QPoint hotSpot;
    Bitmap bitmap;
    Icon icon;
    ~Data() {
        deleteObject(bitmap);
        deleteObject(icon);
    }
};

namespace {

// The hot spot of the first image of a .cur file: its directory entry holds
// it in bytes 4 to 7 (x, y, little-endian), after the 6-byte header.
QPoint curHotSpot(const QByteArray& bytes) {
    if (bytes.size() < 6 + 16) return {};
    auto word = [&bytes](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    return {word(6 + 4), word(6 + 6)};
}

// The values line of an XPM header: width height colours chars [x_hot y_hot],
// the first quoted text made of four or six numbers. Read by hand: a pattern
// would bring in the regular-expression engine for this one line.
bool xpmHotSpot(const QByteArray& bytes, QPoint* hotSpot) {
    const auto isNumber = [](const QByteArray& word) {
        return !word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (qsizetype open = bytes.indexOf('"'); open >= 0; open = bytes.indexOf('"', open + 1)) {
        const qsizetype close = bytes.indexOf('"', open + 1);
        if (close < 0) return false;
        const QList<QByteArray> words = bytes.mid(open + 1, close - open - 1).simplified().split(' ');
        if ((words.size() != 4 && words.size() != 6) || !std::all_of(words.cbegin(), words.cend(), isNumber)) continue;
        if (words.size() == 4) return false;
        *hotSpot = QPoint(words[4].toInt(), words[5].toInt());
        return true;
    }
    return false;
}

// The picture in bytes read as the named format only. Guessing the format
// would ask every image plugin, loading each, whether it knows the bytes.
QImage readAs(const QByteArray& bytes, const QByteArray& format) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (format.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

Picture Picture::fromImage(const QImage& image, Kind kind, QPoint hotSpot) {
    Picture p;
    if (image.isNull() || kind == Kind::None) return p;
    auto d = std::make_shared<Data>();
    d->kind = kind;
    d->image = image.convertToFormat(QImage::Format_ARGB32);
    d->hotSpot = hotSpot;
    if (kind == Kind::Bitmap) d->bitmap = createBitmapFromImage(d->image);
    else d->icon = createIconFromImage(d->image);
    p.data_ = std::move(d);
    return p;
}

Picture Picture::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The format the name gives first; a misnamed file is still recognised by its content.
    QImage image = readAs(bytes, suffix == "cur" ? QByteArray("ico") : suffix.toLatin1());
    if (image.isNull() && !image.loadFromData(bytes)) return {};
    if (suffix == "ico") return fromImage(image, Kind::Icon);
    if (suffix == "cur") return fromImage(image, Kind::Cursor, curHotSpot(bytes));
    QPoint hotSpot;
    if (suffix == "xpm" && xpmHotSpot(bytes, &hotSpot)) return fromImage(image, Kind::Cursor, hotSpot);
    return fromImage(image, Kind::Bitmap);
}

Picture::Kind Picture::kind() const { return data_ ? data_->kind : Kind::None; }
QSize Picture::size() const { return data_ ? data_->image.size() : QSize(); }
QImage Picture::image() const { return data_ ? data_->image : QImage(); }
QPoint Picture::hotSpot() const { return data_ ? data_->hotSpot : QPoint(); }
Bitmap Picture::bitmap() const { return data_ ? data_->bitmap : Bitmap{}; }
Icon Picture::icon() const { return data_ ? data_->icon : Icon{}; }

}  // namespace murvo::platform::gdi
