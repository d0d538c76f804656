/*
 * Assembles a picture of the whole window from the skin, icon, glyph and monitor pictures.
 * Positions are mostly in twips, 15 to a pixel, and px turns them into pixels. paintMock copies
 * the frame slices first, then the icon and hover pictures, then draws text and controls with one
 * painter, and last paints the desktop colour outside the outline. The order matters because later
 * steps cover earlier ones, and the sketch helpers leave their pen and brush set on the shared
 * painter.
 */
#include "scripts/art/Art.h"
#include "scripts/art/Frame.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QStringList>

#include <cmath>

namespace murvo::art {
namespace {

constexpr int kW = 6435, kH = 5190;  // the window, twips
// The skin in twips, 4065 x 3270; the window above comes to 429 x 346 pixels.
constexpr int kPW = kSkinWidth * 15, kPH = kSkinHeight * 15;

int px(int twips) { return int(std::lround(twips / 15.0)); }

// One step of the frame painting: a source rectangle stretched nearest-pixel
// over a destination rectangle, both in twips; transparent pixels skipped.
void slice(QImage& window, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh) {
    // Edges are rounded rather than sizes, so slices sharing an edge meet exactly. The icon, from
    // 100 to 340 twips across, lands on columns 7 to 22, sixteen wide.
    const int x0 = px(dx), y0 = px(dy), x1 = px(dx + dw), y1 = px(dy + dh);
    const int u0 = px(sx), v0 = px(sy), u1 = px(sx + sw), v1 = px(sy + sh);
    for (int y = std::max(0, y0); y < std::min(window.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(window.width(), x1); ++x) {
            // Measured from the unclipped x0, so a slice running past the window keeps its
            // stretch. The half pixel samples at the target pixel's centre and keeps u below u1.
            const int u = u0 + int((x - x0 + 0.5) * (u1 - u0) / (x1 - x0));
            const int v = v0 + int((y - y0 + 0.5) * (v1 - v0) / (y1 - y0));
            const QRgb s = src.pixel(u, v);
            if (qAlpha(s) != 0) window.setPixel(x, y, s | 0xff000000u);
        }
}

void sketchButton(QPainter& p, int left, int top, const QString& text, bool bold = false) {
    // The button covers 57 x 25 pixels; the half-pixel inset keeps the one-pixel outline within
    // them.
    const QRectF r(px(left) + 0.5, px(top) + 0.5, px(855) - 1, px(375) - 1);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(0xfd, 0xfd, 0xfd));
    face.setColorAt(1, QColor(0xdc, 0xe3, 0xec));
    p.setBrush(face);
    p.setPen(QColor(0x6f, 0x8b, 0xb0));
    p.drawRoundedRect(r, 3, 3);
    QFont f = p.font();
    f.setBold(bold);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, text);
    // The painter is shared, so bold must not carry over to the next text.
    f.setBold(false);
    p.setFont(f);
}

void sketchCheck(QPainter& p, int left, int top, const QString& text, bool on) {
    const QRect box(px(left), px(top) + 2, 13, 13);
    p.setPen(QColor(0x1c, 0x51, 0x80));
    p.setBrush(Qt::white);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle each way, so 12 x 12
    // here gives the 13 x 13 box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (on) {
        p.setPen(QPen(QColor(0x21, 0xa1, 0x21), 2));
        p.drawPolyline(QPolygonF({QPointF(box.left() + 3, box.top() + 6.5), QPointF(box.left() + 5.5, box.top() + 9),
                                  QPointF(box.left() + 10, box.top() + 3.5)}));
    }
    p.setPen(Qt::black);
    p.drawText(QPoint(box.right() + 5, box.bottom() - 1), text);
}

void sketchControls(QPainter& p) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    p.setFont(font);

    // The preview: the monitor with a little landscape on its screen.
    const QImage monitor = paintMonitor();
    // The monitor goes to (12, 36). The preview below is offset by (11, 15) and measures 152 x
    // 112, which must stay equal to kScreen in Monitor.cpp or the bezel no longer fits it.
    const QPoint picA(px(180), px(540));
    p.drawImage(picA, monitor);
    const QRect picB(picA + QPoint(px(165), px(225)), QSize(px(2280), px(1680)));
    QLinearGradient sky(picB.topLeft(), picB.bottomLeft());
    sky.setColorAt(0, QColor(0xf2, 0x8a, 0x5b));
    sky.setColorAt(0.6, QColor(0xf8, 0xc9, 0x8a));
    sky.setColorAt(1, QColor(0x3b, 0x4a, 0x6b));
    p.fillRect(picB, sky);
    QPainterPath hills;
    hills.moveTo(picB.left(), picB.bottom() - 30);
    hills.cubicTo(picB.left() + 50, picB.bottom() - 70, picB.left() + 90, picB.bottom() - 20, picB.right() + 1,
                  picB.bottom() - 50);
    // right() and bottom() of a QRect name the last pixel, so + 1 reaches the true edge. fillPath
    // closes the shape itself.
    hills.lineTo(picB.right() + 1, picB.bottom() + 1);
    hills.lineTo(picB.left(), picB.bottom() + 1);
    p.fillPath(hills, QColor(0x35, 0x2f, 0x4c));

    const QRect list(px(3000), px(555), px(3255), px(2010));
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.setBrush(Qt::white);
    p.drawRect(list.adjusted(0, 0, -1, -1));
    const QStringList names = {QStringLiteral("落日群山.jpg"), QStringLiteral("极光雪岭.jpg"),
                               QStringLiteral("月光海面.gif"), QStringLiteral("流光幻影.gif"),
                               QStringLiteral("沙丘夕照.bmp"), QStringLiteral("雾林晨光.bmp")};
    for (int i = 0; i < names.size(); ++i) {
        const QRect row(list.left() + 2, list.top() + 2 + i * 16, list.width() - 4, 16);
        if (i == 0) p.fillRect(row, QColor(0x33, 0x99, 0xff));
        p.setPen(i == 0 ? Qt::white : Qt::black);
        p.drawText(row.adjusted(3, 0, 0, 0), Qt::AlignVCenter, names[i]);
    }

    sketchButton(p, 3120, 2610, QStringLiteral("添 加"));
    sketchButton(p, 4200, 2610, QStringLiteral("删 除"));
    sketchButton(p, 5280, 2610, QStringLiteral("重 置"));
    sketchCheck(p, 180, 3135, QStringLiteral("程序随系统启动"), true);
    sketchCheck(p, 1920, 3135, QStringLiteral("显示日历"), false);
    sketchCheck(p, 180, 3585, QStringLiteral("启动后自动运行"), false);
    sketchCheck(p, 1965, 3585, QStringLiteral("标题文字(≤55字)"), true);
    p.setPen(Qt::black);
    // The label's 16 rows start at 210 and the combo's 20 rows at 208, so both are centred on 218;
    // the second pair is centred on 248 in the same way.
    p.drawText(QRect(px(4080), px(3180) - 2, px(1170), 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("墙纸变换间隔:"));
    p.drawText(QRect(px(4080), px(3630) - 2, px(1170), 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("墙纸变换方式:"));
    for (const auto& [top, text] : {std::pair{3120, QStringLiteral("30 分钟")}, std::pair{3570, QStringLiteral("顺序")}}) {
        const QRect combo(px(5280), px(top), px(975), px(300));
        p.setPen(QColor(0x7f, 0x9d, 0xb9));
        p.setBrush(Qt::white);
        p.drawRect(combo.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(combo.adjusted(4, 0, -14, 0), Qt::AlignVCenter, text);
        p.drawText(combo.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("▾"));
    }
    const QRect text(px(240), px(3960), px(5970), px(285));
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    // The white fill is the brush left over from the combo loop.
    p.drawRect(text.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(text.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("在此输入文字"));
    sketchButton(p, 240, 4350, QStringLiteral("系 统"));
    sketchButton(p, 1200, 4350, QStringLiteral("帮 助"));
    sketchButton(p, 2160, 4350, QStringLiteral("主 页"));
    sketchButton(p, 3120, 4350, QStringLiteral("搜 索"));
    sketchButton(p, 4380, 4350, QStringLiteral("应 用"));
    sketchButton(p, 5340, 4350, QStringLiteral("确 定"), true);

    // The status line, right-aligned 120 twips from the right edge.
    p.setPen(Qt::white);
    const QString notice = QStringLiteral("Murvo 墙纸管理 · 访问主页");
    // The measured width sets the left end so that the text stops 8 pixels short of the right
    // edge. Its rows 329 to 340 lie in the strip, which starts at row 322.
    const int width = p.fontMetrics().horizontalAdvance(notice);
    p.drawText(QRect(px(kW) - px(120) - width, px(kH) - px(180) - px(75), width, px(180)), Qt::AlignVCenter, notice);
}

}  // namespace

QImage paintMock(bool hover) {
    const QImage skin = paintSkin();
    QImage window(px(kW), px(kH), QImage::Format_ARGB32);
    window.fill(Qt::white);
    // Eight plain columns of the title bar, stretched across. The target is wider than what is
    // left of the window, and slice clips the excess.
    slice(window, 420, 0, kW, 600, skin, 420, 0, 120, 600);
    slice(window, 420, kH - 600, kW, 600, skin, 420, kPH - 600, 120, 600);
    // The sides stretch two skin rows, 59 and 60, over the full height. They also run over the
    // ends of the title bar and strip, so the corner slices have to follow.
    slice(window, 0, 0, 200, kH, skin, 0, 880, 200, 40);
    slice(window, kW - 200, 0, 200, kH, skin, kPW - 200, 880, 200, 40);
    slice(window, 0, 0, 450, 600, skin, 0, 0, 450, 600);
    slice(window, 0, kH - 600, 450, 600, skin, 0, kPH - 600, 450, 600);
    slice(window, kW - 1665, 0, 1665, 435, skin, kPW - 1665, 0, 1665, 435);
    slice(window, kW - 1665, kH - 525, 1665, 525, skin, kPW - 1665, kPH - 525, 1665, 525);
    const QImage icon = paintIcon(16);
    slice(window, 100, 80, 240, 240, icon, 0, 0, 240, 240);
    if (hover) {
        // 630 twips is 42 pixels, the distance of kMinimiseBox from the skin's right edge (271 -
        // 229); the close box is 21 away. These must follow the top-right slice, which would cover
        // them.
        slice(window, kW - 630, 75, 240, 240, paintGlyphPicture(Glyph::Minimise, Look::Hover), 0, 0, 240, 240);
        slice(window, kW - 315, 75, 240, 240, paintGlyphPicture(Glyph::Close, Look::Hover), 0, 0, 240, 240);
    }
    {
        // This scope ends the painter before pixels are set directly. The loop after it is needed
        // because slice skipped the transparent corner pixels, which still hold what the bands and
        // sides left there.
        QPainter p(&window);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPoint(px(420), px(100) + p.fontMetrics().ascent()), QStringLiteral("Murvo 1.0.0"));
        sketchControls(p);
    }
    // Outside the outline the desktop shows.
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (!insideOutline(x, y, window.width(), window.height())) window.setPixel(x, y, qRgb(0x4a, 0x63, 0x78));
    return window;
}

}  // namespace murvo::art
