#include "scripts/art/Art.h"
#include "scripts/art/Frame.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace murvo::art {
namespace {

struct Colours {
    QColor top, bottom, mark;
};

Colours coloursOf(Glyph glyph, Look look) {
    if (glyph == Glyph::Minimise)
        return look == Look::Hover
                   ? Colours{QColor(0x9a, 0xd2, 0xfc), QColor(0x62, 0xad, 0xf0), QColor(255, 255, 255)}
                   : Colours{QColor(0x2a, 0x68, 0xba), QColor(0x1b, 0x4f, 0x96), QColor(0xe4, 0xf0, 0xfc)};
    return look == Look::Hover ? Colours{QColor(0xff, 0x72, 0x4c), QColor(0xea, 0x41, 0x24), QColor(255, 255, 255)}
                               : Colours{QColor(0xa8, 0x22, 0x1a), QColor(0x82, 0x14, 0x10), QColor(0xf6, 0xcd, 0xc6)};
}

}  // namespace

void paintGlyphMark(QPainter& p, Glyph glyph, const QColor& colour) {
    p.save();
    if (glyph == Glyph::Minimise) {
        p.fillRect(QRectF(4, 8, 8, 2), colour);
    } else {
        // Ends on pixel corners keep the diagonals' own pixels solid.
        QPen pen(colour, 1.5, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    p.restore();
}

QImage paintGlyphPicture(Glyph glyph, Look look, int scale) {
    const Colours c = coloursOf(glyph, look);
    QImage tile = newLayer(16 * scale, 16 * scale);
    {
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, 16, 16), 3.5, 3.5);
        QLinearGradient fill(0, 0, 0, 16);
        fill.setColorAt(0, c.top);
        fill.setColorAt(1, c.bottom);
        p.fillPath(shape, fill);
        // A faint light rim along the top edge.
        p.setClipPath(shape);
        p.setPen(QPen(QColor(255, 255, 255, look == Look::Hover ? 90 : 40), 1));
        p.drawLine(QPointF(3, 0.5), QPointF(13, 0.5));
    }
    // The picture always sits on the title bar, so its soft rim is mixed with
    // the title bar's colour at the same rows.
    const int firstRow = glyph == Glyph::Minimise ? kMinimiseBox.y() : kCloseBox.y();
    QImage picture = flatten(
        tile, [firstRow, scale](int, int y) { return titleColour(firstRow + y / scale); }, 64);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintGlyphMark(p, glyph, c.mark);
    return picture;
}

}  // namespace murvo::art
