/*
 * Passes the signals of Qt widgets on to plain callbacks, each of which may be left unset. Where
 * Qt signals a change made from code just like the user's, as for CheckBox and TextBox, the
 * setters rely on that signal; ListBox and ComboBox call the handler from setListIndex themselves.
 * Either way the handler runs inside the setter, so one that sets its own control again re-enters
 * it.
 */
#include "Controls.h"

#include "Screen.h"

#include <QMouseEvent>
#include <QPainter>

namespace murvo::platform {

void placeInTwips(QWidget* widget, const Screen& screen, const TwipsRect& rect) {
    widget->setGeometry(screen.pixelsX(rect.left), screen.pixelsY(rect.top), screen.pixelsX(rect.width),
                        screen.pixelsY(rect.height));
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current row: focus alone moves the current row
    // without selecting anything.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!settingFromCode_ && onClick) onClick();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (onDblClick) onDblClick();
    });
}

void ListBox::clear() {
    // Qt reports the loss of a selection through itemSelectionChanged; the flag keeps that from
    // reaching onClick.
    settingFromCode_ = true;
    QListWidget::clear();
    settingFromCode_ = false;
}

void ListBox::addItem(const QString& text) {
    settingFromCode_ = true;
    QListWidget::addItem(text);
    settingFromCode_ = false;
}

int ListBox::listIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

bool ListBox::setListIndex(int position) {
    if (position < -1 || position >= count()) return false;
    settingFromCode_ = true;
    if (position < 0) {
        clearSelection();
        // clearSelection leaves the current row where it was, so it is reset separately.
        setCurrentRow(-1);
    } else {
        setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    }
    settingFromCode_ = false;
    // Called by hand while the signal was muted: choosing the entry already selected sends no
    // signal but still has to run the handler, and any other choice would run it twice. The flag
    // is down again by now, so selection changes made inside the handler are reported as usual.
    if (onClick) onClick();
    return true;
}

QString ListBox::list(int position) const {
    const QListWidgetItem* entry = item(position);
    return entry ? entry->text() : QString();
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // activated is sent for the user's choice, even of the same entry, but not for
    // setCurrentIndex; that is why setListIndex calls onClick itself.
    connect(this, &QComboBox::activated, this, [this] {
        if (onClick) onClick();
    });
}

bool ComboBox::setListIndex(int position) {
    if (position < -1 || position >= count()) return false;
    setCurrentIndex(position);
    if (onClick) onClick();
    return true;
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    setTristate(false);
    connect(this, &QCheckBox::stateChanged, this, [this] {
        if (onClick) onClick();
    });
}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

bool CheckBox::setValue(int value) {
    // stateChanged is sent only for a new state, so setting the value already held returns true
    // without running onClick.
    switch (value) {
    case 0: setCheckState(Qt::Unchecked); return true;
    case 1: setCheckState(Qt::Checked); return true;
    case 2: setCheckState(Qt::PartiallyChecked); return true;
    default: return false;
    }
}

void CheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // The toggle (and so onClick) happens first; the release handler then sees
    // the new value.
    QCheckBox::mouseReleaseEvent(event);
    // Reached for any button and also when nothing was toggled, such as a release outside the box.
    const QPoint at = event->position().toPoint();
    if (onMouseUp) onMouseUp({event->button(), event->modifiers(), at.x(), at.y()});
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange) onChange();
    });
}

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureBox::setBackColour(const QColor& colour) {
    backColour_ = colour;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A default QColor is invalid, so nothing is filled until a colour has been set.
    if (backColour_.isValid()) painter.fillRect(rect(), backColour_);
    // Drawn from the top-left corner without scaling to the box.
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

Timer::Timer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (onTick) onTick();
    });
}

void Timer::setEnabled(bool on) {
    // Starting a running timer begins its interval anew, so repeated enabling would keep putting
    // off the next tick.
    if (on == timer_.isActive()) return;
    if (on)
        timer_.start();
    else
        timer_.stop();
}

}  // namespace murvo::platform
