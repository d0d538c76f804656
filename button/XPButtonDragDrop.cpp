// Qt's drag-and-drop on XPButton's window, passed on to the host as the
// control's six drag-and-drop events with the same arguments.
#include "button/XPButton.h"

#include "platform/gdi/WindowInput.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace murvo::button {

namespace {

constexpr qint16 kEnter = 0, kLeave = 1, kOver = 2;

// Data of a drag started on the button: a format the host declared without
// its bytes is asked for (setData) when a target first reads it.
class DragData final : public QMimeData {
public:
    explicit DragData(XPButton& source) : source_(&source) {}

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        QVariant stored = QMimeData::retrieveData(format, type);
        if (source_ && !asking_ && formats().contains(format) && stored.toByteArray().isEmpty()) {
            asking_ = true;
            emit source_->setData(const_cast<DragData*>(this), format);
            asking_ = false;
            stored = QMimeData::retrieveData(format, type);
        }
        return stored;
    }

private:
    QPointer<XPButton> source_;
    mutable bool asking_ = false;
};

}  // namespace

void XPButton::drag(Qt::DropActions allowedEffects) {
    if (!raises()) return;
    auto* data = new DragData(*this);
    emit startDrag(data, qint32(allowedEffects.toInt()));
    if (data->formats().isEmpty()) {
        // Nothing to drag: the drag ends at once.
        delete data;
        emit dragComplete(qint32(Qt::IgnoreAction));
        return;
    }
    QPointer<XPButton> self(this);
    QPointer<QDrag> running = new QDrag(this);
    running->setMimeData(data);
    connect(running, &QDrag::actionChanged, this,
            [this](Qt::DropAction effect) { emit giveFeedback(qint32(effect), true); });
    const Qt::DropAction effect = running->exec(allowedEffects);
    if (!self) return;
    emit dragComplete(qint32(effect));
    if (running) running->deleteLater();
}

void XPButton::dragEnterEvent(QDragEnterEvent* event) {
    // The control reads no effect back from the host: what is offered is taken.
    event->acceptProposedAction();
    const QPointF at = event->position();
    emit dragOver(event->mimeData(), qint32(event->dropAction()), qint16(gdi::mouseButtonsOf(event->buttons())),
                  qint16(gdi::shiftStateOf(event->modifiers())), float(at.x()), float(at.y()), kEnter);
}

void XPButton::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
    const QPointF at = event->position();
    emit dragOver(event->mimeData(), qint32(event->dropAction()), qint16(gdi::mouseButtonsOf(event->buttons())),
                  qint16(gdi::shiftStateOf(event->modifiers())), float(at.x()), float(at.y()), kOver);
}

void XPButton::dragLeaveEvent(QDragLeaveEvent*) {
    const QPointF at = mapFromGlobal(QPointF(gdi::cursorPos()));
    emit dragOver(nullptr, qint32(Qt::IgnoreAction), qint16(gdi::mouseButtonsOf(QGuiApplication::mouseButtons())),
                  qint16(gdi::shiftStateOf(QGuiApplication::keyboardModifiers())), float(at.x()), float(at.y()),
                  kLeave);
}

void XPButton::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    const QPointF at = event->position();
    emit dragDrop(event->mimeData(), qint32(event->dropAction()), qint16(gdi::mouseButtonsOf(event->buttons())),
                  qint16(gdi::shiftStateOf(event->modifiers())), float(at.x()), float(at.y()));
}

}  // namespace murvo::button
