#include "WindowFrame.h"

#include "ControlTable.h"
#include "WindowOutline.h"
#include "platform/GuardedStep.h"
#include "platform/WindowManagement.h"
#include "platform/gdi/Gdi.h"
#include "resources/MainButtons.h"
#include "resources/art/Art.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace murvo::shell {

namespace {

// The title-bar image buttons take their own mouse events: a press on them
// is no drag of the window.
class TitleButtonEvents final : public QObject {
public:
    TitleButtonEvents(QObject* parent, TitleButton& look, std::function<void()> changed, std::function<void()> click)
        : QObject(parent), look_(look), changed_(std::move(changed)), click_(std::move(click)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseMove:
            look_.mouseMove();
            changed_();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            look_.mouseDown();
            changed_();
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            look_.mouseUp();
            changed_();
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) click_();
            return true;
        }
        default: return false;
        }
    }

private:
    TitleButton& look_;
    std::function<void()> changed_;
    std::function<void()> click_;
};

// A picture built into the program, read as the format its name gives.
// Guessing the format would ask every image plugin, loading each, whether it
// knows the file.
QImage builtIn(const char* path, const char* format) {
    QImageReader reader(QString::fromLatin1(path), format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap lookOf(const TitleButton& look, const QImage& hover, const QImage& pressed) {
    switch (look.picture()) {
    case TitleButton::Picture::Hover: return QPixmap::fromImage(hover);
    case TitleButton::Picture::Pressed: return QPixmap::fromImage(pressed);
    default: return QPixmap();
    }
}

}  // namespace

WindowFrame::WindowFrame(QWidget& window, const MainControls& controls, const platform::Screen& screen)
    : window_(window), controls_(controls), screen_(screen) {
    loadArt();
}

void WindowFrame::loadArt() {
    resources::initArt();
    art_.skin = builtIn(":/art/skin.png", "png");
    art_.icon = builtIn(":/art/icon16.png", "png");
    minimisePictures_ = {builtIn(":/art/min_hover.png", "png"), builtIn(":/art/min_pressed.png", "png")};
    closePictures_ = {builtIn(":/art/close_hover.png", "png"), builtIn(":/art/close_pressed.png", "png")};
    controls_.monitor->setImage(builtIn(":/art/monitor.png", "png"));
    // From pixmaps: a file name would have the icon look for an icon engine
    // plugin first.
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(art_.icon));
    icon.addPixmap(QPixmap::fromImage(builtIn(":/art/icon32.png", "png")));
    if (!icon.isNull()) window_.setWindowIcon(icon);

    const QPixmap hand = QPixmap::fromImage(builtIn(resources::kHandPointer, "xpm"));
    if (!hand.isNull()) {
        controls_.minimiseImage->setCursor(QCursor(hand, 6, 0));
        controls_.closeImage->setCursor(QCursor(hand, 6, 0));
        controls_.statusLine->setCursor(QCursor(hand, 6, 2));
    }

    window_.setMouseTracking(true);
    controls_.titleBar->setMouseTracking(true);
    for (QLabel* image : {static_cast<QLabel*>(controls_.minimiseImage), static_cast<QLabel*>(controls_.closeImage)}) {
        image->setMouseTracking(true);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    controls_.minimiseImage->installEventFilter(new TitleButtonEvents(
        &window_, minimiseLook_,
        [this] {
            controls_.minimiseImage->setPixmap(lookOf(minimiseLook_, minimisePictures_[0], minimisePictures_[1]));
        },
        [this] {
            if (onMinimise) onMinimise();
        }));
    controls_.closeImage->installEventFilter(new TitleButtonEvents(
        &window_, closeLook_,
        [this] { controls_.closeImage->setPixmap(lookOf(closeLook_, closePictures_[0], closePictures_[1])); },
        [this] {
            if (onClose) onClose();
        }));
}

void WindowFrame::resetTitleButtons() {
    closeLook_.resetHover();
    controls_.closeImage->setPixmap(lookOf(closeLook_, closePictures_[0], closePictures_[1]));
    minimiseLook_.resetHover();
    controls_.minimiseImage->setPixmap(lookOf(minimiseLook_, minimisePictures_[0], minimisePictures_[1]));
}

void WindowFrame::layOut() {
    using platform::guardedStep;
    const double W = window_.width() * screen_.twipsPerPixelX();
    const double H = window_.height() * screen_.twipsPerPixelY();
    guardedStep([&] {
        platform::Label& status = *controls_.statusLine;
        status.adjustSize();
        const double statusWidth = status.width() * screen_.twipsPerPixelX();
        platform::placeInTwips(&status, screen_,
                               {W - statusWidth - kStatusRightMargin, H - 180 - kStatusBottomMargin, statusWidth, 180});
        QPalette palette = status.palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        status.setPalette(palette);
    });
    guardedStep([&] { platform::placeInTwips(controls_.titleBar, screen_, {720, 0, W - 675, 375}); });
    guardedStep([&] { platform::placeInTwips(controls_.minimiseImage, screen_, {W - 630, 75, 255, 240}); });
    guardedStep([&] { platform::placeInTwips(controls_.closeImage, screen_, {W - 315, 75, 255, 240}); });
    guardedStep([&] {
        // The screen's pixels, so that the caption is drawn at its physical
        // size; the frame is laid out in the window's own pixels all the same.
        const qreal ratio = std::max<qreal>(1, window_.devicePixelRatioF());
        backBuffer_ = QImage(int(std::ceil(window_.width() * ratio - 1e-9)),
                             int(std::ceil(window_.height() * ratio - 1e-9)), QImage::Format_RGB32);
        backBuffer_.setDevicePixelRatio(ratio);
        backBuffer_.fill(Qt::white);
        paintFrame(backBuffer_, screen_.twipsPerPixelX(), art_, window_.windowTitle(), window_.font());
        window_.update();
    });
    guardedStep([&] { cutOutline(); });
    guardedStep([&] { place(); });
}

void WindowFrame::cutOutline() {
    // The outline follows the window's own pixels, so it fits at any dpi.
    platform::gdi::setWindowRgn(platform::gdi::windowOf(&window_), windowOutline(window_.width(), window_.height()));
}

void WindowFrame::keepOnTop(bool onTop) { platform::setStaysOnTop(&window_, onTop); }

void WindowFrame::rememberPosition() {
    position_.x = int(platform::roundHalfEven(window_.x() * screen_.twipsPerPixelX()));
    position_.y = int(platform::roundHalfEven(window_.y() * screen_.twipsPerPixelY()));
}

void WindowFrame::place() {
    const double width = window_.width() * screen_.twipsPerPixelX();
    const double height = window_.height() * screen_.twipsPerPixelY();
    position_ = placeWindow(position_.x, position_.y, screen_.widthTwips(), screen_.heightTwips(), width, height);
    window_.move(screen_.pixelsX(position_.x), screen_.pixelsY(position_.y));
}

void WindowFrame::paint() const {
    if (backBuffer_.isNull()) return;
    QPainter(&window_).drawImage(0, 0, backBuffer_);
}

void WindowFrame::mousePressed(QMouseEvent* event) {
    // Presses on the background, the title strip and the previews arrive
    // here (those controls take none themselves): the left button alone drags.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) return;
    platform::startSystemMove(&window_);
}

void WindowFrame::mouseMoved(QMouseEvent* event) {
    QWidget* under = window_.childAt(event->position().toPoint());
    if (under == nullptr || under == controls_.titleBar) resetTitleButtons();
}

}  // namespace murvo::shell
