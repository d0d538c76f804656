#pragma once

// Files as the tests look at them and lay them out: whole, byte for byte.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

namespace murvo::testing {

// The bytes of a file; absent when it cannot be read.
inline QByteArray contents(const QString& path, const QByteArray& absent = {}) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : absent;
}

// A picture of one colour, opaque.
inline QImage solidPicture(QColor colour, QSize size = {64, 48}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace murvo::testing
