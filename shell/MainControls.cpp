#include "MainControls.h"

#include "ControlTable.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/gdi/SystemColors.h"
#include "platform/host/StoredDescription.h"
#include "resources/MainButtons.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>

#include <memory>
#include <vector>

namespace murvo::shell {

namespace {

// The hosts of the window's buttons with what they hand to them. Made a
// child of the window after the buttons, so that it goes after them.
class ButtonHosts final : public QObject {
public:
    explicit ButtonHosts(const platform::Screen& screen)
        : screen_(screen), messages_(QCoreApplication::applicationName()),
          stored_(platform::readStoredDescription(resources::mainButtonsDescription())) {}

    // A button on form at rect, loaded from its stored settings.
    button::XPButton* make(const QString& name, QWidget* form, const platform::TwipsRect& rect) {
        hosts_.push_back(std::make_unique<platform::ControlHost>(form, name, messages_, screen_, colors_));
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
    platform::gdi::PaletteSystemColors colors_;
    QMap<QString, platform::PropertyBag> stored_;
    std::vector<std::unique_ptr<platform::ControlHost>> hosts_;
};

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
        box->setBackColor(parent->palette().color(QPalette::Window));
        return box;
    }
    case ControlKind::ListBox: return new platform::ListBox(parent);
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

template <typename T>
T* find(const QHash<QString, QWidget*>& made, const char* name) {
    return static_cast<T*>(made.value(QString::fromLatin1(name)));
}

}  // namespace

MainControls buildMainControls(QWidget* form, const platform::Screen& screen) {
    const double statusWidth = QFontMetrics(form->font()).horizontalAdvance(statusText()) * screen.twipsPerPixelX();
    const double W = screen.pixelsX(kWindowWidthTwips) * screen.twipsPerPixelX();
    const double H = screen.pixelsY(kWindowHeightTwips) * screen.twipsPerPixelY();

    auto* buttons = new ButtonHosts(screen);
    QHash<QString, QWidget*> made;
    for (const ControlSpec& row : controlTable(W, H, statusWidth)) {
        QWidget* parent = row.container.isEmpty() ? form : made.value(row.container);
        QWidget* widget = make(row, parent, *buttons);
        widget->setObjectName(row.name);
        widget->setToolTip(row.toolTip);
        widget->setEnabled(row.enabled);
        platform::placeInTwips(widget, screen, row.rect);
        made.insert(row.name, widget);
    }

    buttons->setParent(form);

    const QStringList order = tabOrder();
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(made.value(order[i - 1]), made.value(order[i]));

    MainControls c;
    c.IMBar = find<platform::Label>(made, "IMBar");
    c.Immin = find<platform::Label>(made, "Immin");
    c.Imclose = find<platform::Label>(made, "Imclose");
    c.PicA = find<platform::PictureBox>(made, "PicA");
    c.PicB = find<platform::PictureBox>(made, "PicB");
    c.List1 = find<platform::ListBox>(made, "List1");
    c.XPButton1 = find<button::XPButton>(made, "XPButton1");
    c.XPButton2 = find<button::XPButton>(made, "XPButton2");
    c.XPButton3 = find<button::XPButton>(made, "XPButton3");
    c.XPButton4 = find<button::XPButton>(made, "XPButton4");
    c.XPButton5 = find<button::XPButton>(made, "XPButton5");
    c.XPButton6 = find<button::XPButton>(made, "XPButton6");
    c.XPButton7 = find<button::XPButton>(made, "XPButton7");
    c.XPButton8 = find<button::XPButton>(made, "XPButton8");
    c.XPButton9 = find<button::XPButton>(made, "XPButton9");
    c.Check1 = find<platform::CheckBox>(made, "Check1");
    c.Check2 = find<platform::CheckBox>(made, "Check2");
    c.Check3 = find<platform::CheckBox>(made, "Check3");
    c.Check4 = find<platform::CheckBox>(made, "Check4");
    c.Label3 = find<platform::Label>(made, "Label3");
    c.Label4 = find<platform::Label>(made, "Label4");
    c.Combo2 = find<platform::ComboBox>(made, "Combo2");
    c.Combo3 = find<platform::ComboBox>(made, "Combo3");
    c.Text1 = find<platform::TextBox>(made, "Text1");
    c.LbBR = find<platform::Label>(made, "LbBR");
    return c;
}

}  // namespace murvo::shell
