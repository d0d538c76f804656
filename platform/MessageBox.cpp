#include "MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace murvo::platform {

namespace {

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    int escapeResult;
};

ButtonSet buttonsFor(int style) {
    switch (style & 7) {
    case mb::OkCancel:
        return {{{QMessageBox::Ok, mb::Ok}, {QMessageBox::Cancel, mb::Cancel}}, mb::Cancel};
    case mb::YesNoCancel:
        return {{{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}},
                mb::Cancel};
    case mb::YesNo:
        return {{{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}}, mb::No};
    default:
        return {{{QMessageBox::Ok, mb::Ok}}, mb::Ok};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
    case mb::Critical: return QMessageBox::Critical;
    case mb::Question: return QMessageBox::Question;
    case mb::Exclamation: return QMessageBox::Warning;
    case mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtMessageBox::show(const QString& text, int style, const QString& caption, QWidget* owner) {
    QMessageBox box(owner);
    box.setText(text);
    box.setIcon(iconFor(style));
    box.setWindowTitle(caption.isEmpty() ? title_ : caption);
    const ButtonSet set = buttonsFor(style);
    std::vector<QAbstractButton*> made;
    for (const auto& [standard, result] : set.buttons) made.push_back(box.addButton(standard));
    const size_t defaultIndex = (style & mb::DefaultButton3) ? 2 : (style & mb::DefaultButton2) ? 1 : 0;
    if (defaultIndex < made.size()) box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex]));
    if (!owner) {
        // A box of no window (the second start's notice) sits over nothing of
        // ours: above every window and focused, it is never hidden under an
        // always-on-top window of another program.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return set.buttons[i].second;
    return set.escapeResult;
}

int ScriptedMessageBox::show(const QString& text, int style, const QString& caption, QWidget*) {
    shown_.push_back({text, style, caption});
    if (whileShown) whileShown();
    if (shown_.size() <= answers_.size()) return answers_[shown_.size() - 1];
    return buttonsFor(style).buttons.front().second;
}

}  // namespace murvo::platform
