/*
 * Turns the rows of the control table into live widgets inside the window and hands back typed
 * handles to them. buildMainControls measures the status text, asks for the rows, makes and places
 * each widget, then links the Tab order and fills the handles by name. The make function picks the
 * widget class for a row's kind and passes buttons on to ButtonHosts, which supplies the host each
 * one is built on. Widgets are found again through a map keyed by row name, so names must be
 * unique.
 */
#include "MainControls.h"

#include "ControlTable.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/gdi/SystemColours.h"
#include "platform/host/StoredDescription.h"
#include "resources/MainButtons.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QMap>

#include <memory>
#include <vector>

namespace murvo::shell {

namespace {

// The hosts of the window's buttons with what they hand to them, a child of
// the window. Buttons and hosts may go in either order: a host that goes
// first detaches its button.
class ButtonHosts final : public QObject {
public:
    // The stored description is read once here and shared by all the buttons, which pick out their
    // own properties by name.
    explicit ButtonHosts(const platform::Screen& screen)
        : screen_(screen),
          messages_(QCoreApplication::applicationName()),
          stored_(platform::readStoredDescription(resources::mainButtonsDescription())) {}

    // A button on window at rect, loaded from its stored settings.
    button::XPButton* make(const QString& name, QWidget* window, const platform::TwipsRect& rect) {
        // The button is built on a reference to its host. Holding hosts by pointer keeps that
        // reference good when the vector grows and moves its elements.
        hosts_.push_back(std::make_unique<platform::ControlHost>(window, name, messages_, screen_, colours_));
        auto* b = new button::XPButton(*hosts_.back());
        // Placed before loading, so that the load lays it out at its own size
        // and the first show has nothing to redo.
        platform::placeInTwips(b, screen_, rect);
        b->readProperties(stored_.value(name));
        return b;
    }

private:
    const platform::Screen& screen_;
    platform::QtMessageBox messages_;
    platform::gdi::PaletteSystemColours colours_;
    QMap<QString, platform::PropertyBag> stored_;
    // Declared last, so the hosts are destroyed before the message box and colours they were
    // given.
    std::vector<std::unique_ptr<platform::ControlHost>> hosts_;
};

// Returns null for a kind without a case, and the caller uses the result untested, so a new
// ControlKind needs a case here.
QWidget* make(const ControlSpec& row, QWidget* parent, ButtonHosts& buttons) {
    switch (row.kind) {
    case ControlKind::Image:
    case ControlKind::Label: {
        auto* label = new platform::Label(parent);
        label->setText(row.text);
        if (row.kind == ControlKind::Label) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        return label;
    }
    case ControlKind::PictureBox: {
        auto* box = new platform::PictureBox(parent);
        box->setFocusPolicy(Qt::StrongFocus);
        box->setBackColour(parent->palette().color(QPalette::Window));
        return box;
    }
    case ControlKind::ListBox: return new platform::ListBox(parent);
    // Buttons take their name and rectangle from the row; their stored properties are loaded by
    // that name.
    case ControlKind::Button: return buttons.make(row.name, parent, row.rect);
    case ControlKind::CheckBox: {
        auto* box = new platform::CheckBox(parent);
        box->setText(row.text);
        box->setValue(row.value);
        // Buttons paint their background with the Button role by default.
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, Qt::white);
        box->setPalette(palette);
        return box;
    }
    case ControlKind::ComboBox: {
        auto* combo = new platform::ComboBox(parent);
        for (const QString& entry : row.entries) combo->addItem(entry);
        // Qt selects the first entry added to an empty combo box; -1 leaves nothing chosen until a
        // value is set.
        combo->setCurrentIndex(-1);
        return combo;
    }
    case ControlKind::TextBox: {
        auto* text = new platform::TextBox(parent);
        if (row.maxLength > 0) text->setMaxLength(row.maxLength);
        text->setText(row.text);
        return text;
    }
    }
    return nullptr;
}

}  // namespace

MainControls buildMainControls(QWidget* window, const platform::Screen& screen) {
    // The advance is in pixels and the table wants twips: 200 pixels at 15 twips each give 3000.
    const double statusWidth = QFontMetrics(window->font()).horizontalAdvance(statusText()) * screen.twipsPerPixelX();
    const double W = screen.pixelsX(kWindowWidthTwips) * screen.twipsPerPixelX();
    const double H = screen.pixelsY(kWindowHeightTwips) * screen.twipsPerPixelY();

    auto* buttons = new ButtonHosts(screen);
    QHash<QString, QWidget*> made;
    const std::vector<ControlSpec> rows = controlTable(W, H, statusWidth);
    for (const ControlSpec& row : rows) {
        // An unknown container name yields a null parent, so the container's row must already have
        // been made.
        QWidget* parent = row.container.isEmpty() ? window : made.value(row.container);
        QWidget* widget = make(row, parent, *buttons);
        widget->setObjectName(row.name);
        widget->setToolTip(row.toolTip);
        // Set after a button has loaded its stored properties, so the table's enabled state has
        // the last word.
        widget->setEnabled(row.enabled);
        platform::placeInTwips(widget, screen, row.rect);
        made.insert(row.name, widget);
    }

    // From here the window owns the hosts and deletes them with itself.
    buttons->setParent(window);

    const QStringList order = tabOrder();
    // Qt links the Tab order in pairs, and the chain holds when each call starts from the widget
    // the last one ended on: first to second, second to third. The widgets must all exist by now.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(made.value(order[i - 1]), made.value(order[i]));

    MainControls controls;
    for (const ControlSpec& row : rows) row.bind(controls, made.value(row.name));
    return controls;
}

}  // namespace murvo::shell
