// The window's own frame: the back buffer it repaints from, the layout pass,
// the rounded outline, dragging, the title-bar image buttons and the
// always-on-top switch.

#include "frmMain.h"

#include "platform/WindowManagement.h"
#include "platform/gdi/Gdi.h"
#include "resources/art/Art.h"
#include "shell/ControlTable.h"
#include "shell/FramePainting.h"
#include "shell/WindowOutline.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace murvo::app {

namespace {

// The title-bar image buttons take their own mouse events: a press on them
// is no drag of the window.
class TitleButtonEvents final : public QObject {
public:
    TitleButtonEvents(QObject* parent, shell::TitleButton& look, std::function<void()> changed,
                      std::function<void()> click)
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
        default:
            return false;
        }
    }

private:
    shell::TitleButton& look_;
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

QPixmap lookOf(const shell::TitleButton& look, const QImage& hover, const QImage& pressed) {
    switch (look.picture()) {
    case shell::TitleButton::Picture::Hover: return QPixmap::fromImage(hover);
    case shell::TitleButton::Picture::Pressed: return QPixmap::fromImage(pressed);
    default: return QPixmap();
    }
}

}  // namespace

void frmMain::wireFrame() {
    resources::initArt();
    art_.skin = builtIn(":/art/skin.png", "png");
    art_.icon = builtIn(":/art/icon16.png", "png");
    minPictures_ = {builtIn(":/art/min_hover.png", "png"), builtIn(":/art/min_pressed.png", "png")};
    closePictures_ = {builtIn(":/art/close_hover.png", "png"), builtIn(":/art/close_pressed.png", "png")};
    controls.PicA->setImage(builtIn(":/art/monitor.png", "png"));
    // From pixmaps: a file name would have the icon look for an icon engine
    // plugin first.
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(art_.icon));
    icon.addPixmap(QPixmap::fromImage(builtIn(":/art/icon32.png", "png")));
    if (!icon.isNull()) setWindowIcon(icon);

    const QPixmap hand = QPixmap::fromImage(builtIn(":/murvo/frmMain/hand.xpm", "xpm"));
    if (!hand.isNull()) {
        controls.Immin->setCursor(QCursor(hand, 6, 0));
        controls.Imclose->setCursor(QCursor(hand, 6, 0));
        controls.LbBR->setCursor(QCursor(hand, 6, 2));
    }

    setMouseTracking(true);
    controls.IMBar->setMouseTracking(true);
    for (QLabel* image : {static_cast<QLabel*>(controls.Immin), static_cast<QLabel*>(controls.Imclose)}) {
        image->setMouseTracking(true);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    controls.Immin->installEventFilter(new TitleButtonEvents(
        this, minLook_, [this] { controls.Immin->setPixmap(lookOf(minLook_, minPictures_[0], minPictures_[1])); },
        [this] { Immin_Click(); }));
    controls.Imclose->installEventFilter(new TitleButtonEvents(
        this, closeLook_,
        [this] { controls.Imclose->setPixmap(lookOf(closeLook_, closePictures_[0], closePictures_[1])); },
        [this] { Imclose_Click(); }));
}

void frmMain::resetTitleButtons() {
    closeLook_.resetHover();
    controls.Imclose->setPixmap(lookOf(closeLook_, closePictures_[0], closePictures_[1]));
    minLook_.resetHover();
    controls.Immin->setPixmap(lookOf(minLook_, minPictures_[0], minPictures_[1]));
}

void frmMain::Form_Resize() {
    const platform::Screen& screen = services_.screen;
    const double W = width() * screen.twipsPerPixelX();
    const double H = height() * screen.twipsPerPixelY();
    guardedStep([&] {
        platform::Label& status = *controls.LbBR;
        status.adjustSize();
        const double statusWidth = status.width() * screen.twipsPerPixelX();
        platform::placeInTwips(&status, screen,
                               {W - statusWidth - shell::kStatusRightMargin, H - 180 - shell::kStatusBottomMargin,
                                statusWidth, 180});
        QPalette palette = status.palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        status.setPalette(palette);
    });
    guardedStep([&] { platform::placeInTwips(controls.IMBar, screen, {720, 0, W - 675, 375}); });
    guardedStep([&] { platform::placeInTwips(controls.Immin, screen, {W - 630, 75, 255, 240}); });
    guardedStep([&] { platform::placeInTwips(controls.Imclose, screen, {W - 315, 75, 255, 240}); });
    guardedStep([&] {
        backBuffer_ = QImage(size(), QImage::Format_RGB32);
        backBuffer_.fill(Qt::white);
        shell::paintFrame(backBuffer_, screen.twipsPerPixelX(), art_, windowTitle(), font());
        update();
    });
    guardedStep([&] { RMe(); });
    guardedStep([&] { placeWindow(); });
}

void frmMain::RMe() {
    // The outline follows the window's own pixels, so it fits at any dpi.
    platform::gdi::setWindowRgn(platform::gdi::windowOf(this), shell::windowOutline(width(), height()));
}

void frmMain::SetAlwaysOnTopMode(QWidget* hWnd, bool onTop) { platform::setStaysOnTop(hWnd, onTop); }

void frmMain::paintEvent(QPaintEvent*) {
    if (backBuffer_.isNull()) return;
    QPainter(this).drawImage(0, 0, backBuffer_);
}

void frmMain::mousePressEvent(QMouseEvent* event) {
    // Presses on the background, the title strip and the previews arrive
    // here (those controls take none themselves): the left button alone drags.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) return;
    platform::startSystemMove(this);
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    QWidget* under = childAt(event->position().toPoint());
    if (under == nullptr || under == controls.IMBar) resetTitleButtons();
}

}  // namespace murvo::app
