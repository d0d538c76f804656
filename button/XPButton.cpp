#include "button/XPButton.h"

#include "button/ButtonOutline.h"
#include "button/ButtonPicture.h"
#include "button/OptionGroup.h"
#include "platform/Screen.h"

#include <QEvent>
#include <QPainter>

namespace murvo::button {

XPButton::XPButton(platform::ControlHost& host)
    : QWidget(host.container()), host_(host), surface_(host.systemColors()) {
    setObjectName(host.name());
    window_ = gdi::windowOf(this);
    windowDc_ = gdi::getWindowDc(window_);
    host_.attach(this);
    QWidget::setFont(host.font());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

XPButton::~XPButton() {
    // A destroyed option button must not stay listed in its group.
    if (mode_ == ModeOption) optionToggle(*this, option::Leave);
    if (ellipseClip_) {
        gdi::selectClipRgn(surface_.dc(), {});
        gdi::deleteObject(ellipseClip_);
    }
    surface_.release();
    gdi::deleteDc(windowDc_);
}

void XPButton::refresh() { redraw(); }

void XPButton::delayDrawing(bool delay) {
    drawingDelayed_ = delay;
    if (!delay) refresh();
}

void XPButton::redraw() {
    if (drawingDelayed_) return;
    // No face painter yet: the surface is shown as the last drawing left it.
    surface_.present(windowDc_, width(), height());
    if (!painting_) update();
}

void XPButton::resizeProcedure() {
    if (drawingDelayed_) return;
    buildButtonRegion();
    surface_.dropBitmap();
    if (surface_.prepare(windowDc_, width(), height())) refreshResources("Font");
    relayout();
    refresh();
}

void XPButton::buildButtonRegion() {
    leftCutWidth_ = 0;
    faceRight_ = width();
    if (ellipseClip_) {
        gdi::selectClipRgn(surface_.dc(), {});
        gdi::deleteObject(ellipseClip_);
        ellipseClip_ = {};
    }
    if (buttonShape_ >= ShapeLeftSlant && buttonShape_ <= ShapeParallelogram) {
        const int w = slantedWidth(width(), height());
        if (w != width()) {
            // Delayed, so that the resize this causes does nothing.
            delayDrawing(true);
            resize(w, height());
            faceRight_ = width();
            drawingDelayed_ = false;
        }
    }
    const Outline outline = buildOutline(buttonShape_, buttonStyle_, enabled(), width(), height());
    leftCutWidth_ = outline.leftCut;
    faceRight_ = outline.faceRight;
    ellipseClip_ = outline.ellipseClip;
    gdi::setWindowRgn(window_, outline.window);
}

void XPButton::refreshResources(const QString& which) {
    if (which.compare("Font", Qt::CaseInsensitive) == 0) {
        surface_.selectFont(logFont());
    } else if (which.compare("Picture", Qt::CaseInsensitive) == 0) {
        pictureWidth_ = pictureHeight_ = 0;
        if (picture_.kind() == gdi::Picture::Kind::Bitmap) {
            pictureKind_ = 0;
            const QSize size = gdi::bitmapSize(picture_.bitmap());
            pictureWidth_ = size.width();
            pictureHeight_ = size.height();
        } else if (!picture_.isNone()) {
            pictureKind_ = 1;
            gdi::Bitmap colour, mask;
            if (gdi::iconInfo(picture_.icon(), &colour, &mask)) {
                const QSize size = gdi::bitmapSize(colour);
                pictureWidth_ = size.width();
                pictureHeight_ = size.height();
                gdi::deleteObject(colour);
                gdi::deleteObject(mask);
            }
        }
    } else if (which.compare("BackColor", Qt::CaseInsensitive) == 0) {
        palette_ = derivePalette(buttonStyle_, backColor_, hoverBackColor_, host_.systemColors());
    }
}

gdi::LogFont XPButton::logFont() const {
    const QFont f = font();
    const double perPixel = host_.screen().twipsPerPixelY();
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * perPixel / 20.0;
    gdi::LogFont d;
    d.height = -int(platform::roundHalfEven(points * 20.0 / perPixel));
    d.weight = f.weight();
    d.italic = f.italic();
    d.underline = f.underline();
    d.strikeOut = f.strikeOut();
    d.charSet = 1;
    d.faceName = f.family().left(31);
    return d;
}

QSize XPButton::measureCaption(const QString& text, int width, int height) {
    Rect r{0, 0, width, height};
    gdi::drawText(surface_.dc(), text, &r, gdi::dt::CalcRect | gdi::dt::WordBreak);
    return {r.width(), r.height()};
}

FaceExtents XPButton::layoutCaptionAndPicture(bool relayout) {
    const FaceExtents face = faceExtents(buttonShape_, width(), leftCutWidth_, faceRight_);
    if (!relayout) return face;
    LayoutInput in;
    in.W = width();
    in.H = height();
    in.buttonShape = buttonShape_;
    in.leftCut = leftCutWidth_;
    in.faceRight = faceRight_;
    in.caption = caption_;
    in.captionAlign = captionAlign_;
    in.captionStyle = captionStyle_;
    in.pictureAlign = pictureAlign_;
    in.picturePixels = picturePixels_;
    in.hasPicture = pictureWidth_ + pictureHeight_ > 0;
    in.previousPictureRect = pictureRect_;
    const Layout layout = button::layoutCaptionAndPicture(
        in, [this](const QString& text, int w, int h) { return measureCaption(text, w, h); });
    captionRect_ = layout.caption;
    pictureRect_ = layout.picture;
    return face;
}

void XPButton::drawPicture(Rect rect, int faceWidth, int faceLeft) {
    PictureOnFace p;
    p.surface = surface_.dc();
    p.W = width();
    p.H = height();
    p.enabled = enabled();
    p.picture = picture_;
    p.pictureWidth = pictureWidth_;
    p.pictureHeight = pictureHeight_;
    p.picturePixels = picturePixels_;
    p.pictureRect = pictureRect_;
    button::drawPicture(p, rect, faceWidth, faceLeft, host_.systemColors());
}

void XPButton::resizeEvent(QResizeEvent*) { resizeProcedure(); }

void XPButton::paintEvent(QPaintEvent*) {
    // The host's paint request: drawn now, and not asked for again.
    drawingDelayed_ = false;
    painting_ = true;
    redraw();
    painting_ = false;
    QPainter painter(this);
    painter.drawImage(0, 0, gdi::windowSurface(window_));
}

void XPButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Enabling through QWidget::setEnabled has the property's effects too;
    // a change of the container's state alone leaves the control's own.
    if (event->type() != QEvent::EnabledChange || enabled() == ownEnabled_) return;
    ownEnabled_ = enabled();
    if (!loadingEnabled_) applyEnabled();
}

}  // namespace murvo::button
