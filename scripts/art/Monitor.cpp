/*
 * Paints a monitor on a stand with an empty dark screen, for the preview to be laid over. The
 * parts go onto one transparent layer from back to front: stand, body, screen. Each covers the
 * joint of the one before, so the order must be kept. The finished layer is flattened against
 * white to give hard alpha.
 */
#include "scripts/art/Art.h"
#include "scripts/art/Frame.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace murvo::art {
namespace {

constexpr int kWidth = 177, kHeight = 159;
// The preview lies over this area; the bezel frames it exactly.
constexpr QRect kScreen(11, 15, 152, 112);
// Equal bezels left, right and above; a deeper chin below.
constexpr QRectF kBody(0, 4, 174, 134);
// The neck starts one unit above the body's lower edge at 138 and ends one unit inside the base,
// so no gap shows at either joint.
constexpr double kNeckTop = 137, kBaseTop = 149;

void paintStand(QPainter& p) {
    const double cx = kBody.center().x();
    QRadialGradient shadow(QPointF(cx, 156.5), 50);
    // The shadow peaks at alpha 70, which is why paintMonitor flattens with a limit of 6; the 64
    // used for the small icon and glyphs would cut nearly all of it away.
    shadow.setColorAt(0, QColor(40, 60, 90, 70));
    shadow.setColorAt(1, QColor(40, 60, 90, 0));
    p.save();
    // Moving the centre to the origin first squashes the circle in place, to a half-height of 6.
    // Scaling alone would also pull its centre from 156.5 up to about 19.
    p.translate(cx, 156.5);
    p.scale(1.0, 0.12);
    p.translate(-cx, -156.5);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(cx, 156.5), 50, 50);
    p.restore();

    QPainterPath neck;
    neck.moveTo(cx - 11, kNeckTop);
    neck.lineTo(cx + 11, kNeckTop);
    neck.lineTo(cx + 14, kBaseTop + 1);
    neck.lineTo(cx - 14, kBaseTop + 1);
    neck.closeSubpath();
    QLinearGradient metal(cx - 14, 0, cx + 14, 0);
    metal.setColorAt(0, QColor(0x9c, 0xa4, 0xaf));
    metal.setColorAt(0.45, QColor(0xdc, 0xe1, 0xe7));
    metal.setColorAt(1, QColor(0x8d, 0x95, 0xa0));
    p.fillPath(neck, metal);
    // The neck darkens where it leaves the body.
    QLinearGradient throat(0, kNeckTop, 0, kNeckTop + 5);
    throat.setColorAt(0, QColor(20, 25, 32, 120));
    throat.setColorAt(1, QColor(20, 25, 32, 0));
    p.fillPath(neck, throat);

    QPainterPath base;
    base.addRoundedRect(QRectF(cx - 42, kBaseTop, 84, 7), 3.5, 3.5);
    QLinearGradient plate(0, kBaseTop, 0, kBaseTop + 7);
    plate.setColorAt(0, QColor(0xee, 0xf1, 0xf4));
    plate.setColorAt(0.5, QColor(0xc9, 0xcf, 0xd6));
    plate.setColorAt(1, QColor(0x96, 0x9e, 0xa9));
    p.fillPath(base, plate);
    p.strokePath(base, QPen(QColor(0x7d, 0x86, 0x92), 0.8));
}

void paintBody(QPainter& p) {
    QPainterPath body;
    // Inset by half the pen's width, so the outline stays within kBody.
    body.addRoundedRect(kBody.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    QLinearGradient bezel(0, kBody.top(), 0, kBody.bottom());
    bezel.setColorAt(0, QColor(0x47, 0x4e, 0x58));
    bezel.setColorAt(0.15, QColor(0x33, 0x39, 0x42));
    bezel.setColorAt(1, QColor(0x22, 0x26, 0x2c));
    p.fillPath(body, bezel);
    p.strokePath(body, QPen(QColor(0x15, 0x18, 0x1c), 1.0));

    // A thin light line inside the top edge, like a polished rim.
    QPainterPath rim;
    // One unit further in with a radius one smaller, so the rim runs parallel to the outline.
    rim.addRoundedRect(kBody.adjusted(1.5, 1.5, -1.5, -1.5), 5.5, 5.5);
    QLinearGradient shine(0, kBody.top(), 0, kBody.top() + 30);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.strokePath(rim, QPen(QBrush(shine), 1.0));

    // A small power light on the chin.
    const double chinTop = kScreen.bottom() + 2, chinBottom = kBody.bottom() - 2;
    // kScreen is a QRect, whose bottom() is the last row, 126, while kBody's is the true edge,
    // 138. The chin limits are thus 128 and 136, and the light sits at (158, 132.5).
    const QPointF light(kScreen.right() - 4, (chinTop + chinBottom) / 2 + 0.5);
    QRadialGradient glow(light, 3);
    glow.setColorAt(0, QColor(0x6c, 0xd0, 0xff, 220));
    glow.setColorAt(1, QColor(0x6c, 0xd0, 0xff, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(light, 3, 3);
    p.setBrush(QColor(0xb8, 0xec, 0xff));
    p.drawEllipse(light, 0.9, 0.9);
}

void paintScreen(QPainter& p) {
    // The panel's black edge just outside the preview, then dark glass under it.
    p.fillRect(QRect(kScreen.adjusted(-1, -1, 1, 1)), QColor(0x0b, 0x0d, 0x10));
    // The glass leaves a one-pixel ring of the black fill showing.
    QLinearGradient glass(kScreen.topLeft(), kScreen.bottomRight());
    glass.setColorAt(0, QColor(0x1f, 0x2b, 0x3a));
    glass.setColorAt(0.5, QColor(0x12, 0x19, 0x23));
    glass.setColorAt(1, QColor(0x0c, 0x11, 0x18));
    p.fillRect(kScreen, glass);
}

}  // namespace

QImage paintMonitor() {
    QImage layer = newLayer(kWidth, kHeight);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        paintStand(p);
        paintBody(p);
        // The screen has whole-pixel edges that must meet the preview exactly, so smoothing is
        // switched off.
        p.setRenderHint(QPainter::Antialiasing, false);
        paintScreen(p);
    }
    // The monitor stands on the white window.
    return flatten(layer, [](int, int) { return QColor(255, 255, 255); }, 6);
}

}  // namespace murvo::art
