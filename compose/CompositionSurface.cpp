#include "CompositionSurface.h"

#include "PictureLoader.h"
#include "platform/DesktopColour.h"
#include "platform/Screen.h"

#include <QFont>
#include <QColorSpace>
#include <QFontMetrics>
#include <QPainter>

namespace murvo::compose {

using platform::roundHalfEven;

void CompositionSurface::setSize(QSize pixels, double twipsPerPixel) {
    image_ = QImage(pixels, QImage::Format_RGB32);
    twipsPerPixel_ = twipsPerPixel;
    clear();
}

void CompositionSurface::clear() { cleared_ = true; }

void CompositionSurface::fillIfCleared() const {
    if (!cleared_) return;
    cleared_ = false;
    image_.fill(platform::desktopColour());
}

void CompositionSurface::stretch(const QImage& picture) {
    if (picture.isNull() || image_.isNull()) return;
    // An opaque picture covers every pixel; one with transparency shows the
    // desktop colour through.
    if (picture.hasAlphaChannel())
        fillIfCleared();
    else
        cleared_ = false;
    if (picture.size() == image_.size()) {
        // A picture made for this surface becomes it without a copy when it
        // differs in nothing but its pixels (its own copy, if the caller
        // keeps one, is made only once either is drawn on).
        if (picture.format() == image_.format() && picture.dotsPerMeterX() == image_.dotsPerMeterX() &&
            picture.dotsPerMeterY() == image_.dotsPerMeterY() &&
            picture.devicePixelRatio() == image_.devicePixelRatio() && picture.colorSpace() == image_.colorSpace() &&
            picture.textKeys().isEmpty() && image_.textKeys().isEmpty()) {
            image_ = picture;
            return;
        }
        QPainter(&image_).drawImage(0, 0, picture);
        return;
    }
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(image_.rect(), picture, picture.rect());
}

bool CompositionSurface::stretchPictureFile(const QString& path) {
    if (image_.isNull()) return false;
    const std::optional<LoadedPicture> picture = loadPicture(path, image_.size(), &image_);
    if (!picture) {
        clear();
        return false;
    }
    stretch(picture->image);
    return true;
}

QImage CompositionSurface::preview(QSize previewSize) const {
    if (cleared_ && !previewSize.isEmpty() && !image_.isNull()) {
        QImage plain(previewSize, QImage::Format_RGB32);
        plain.fill(platform::desktopColour());
        return plain;
    }
    return previewOf(image(), previewSize);
}

void CompositionSurface::drawText(const QString& text, double xTwips, double yTwips, const QColor& colour) {
    if (text.isEmpty() || image_.isNull()) return;
    fillIfCleared();
    QFont font(QStringLiteral("Arial"));
    // 18 point is 360 twips.
    font.setPixelSize(int(roundHalfEven(360.0 / twipsPerPixel_)));
    font.setBold(true);
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    const int x = int(roundHalfEven(xTwips / twipsPerPixel_));
    const int y = int(roundHalfEven(yTwips / twipsPerPixel_));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

QImage previewOf(const QImage& composition, QSize previewSize) {
    if (composition.isNull() || previewSize.isEmpty()) return QImage();
    return composition.scaled(previewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace murvo::compose
