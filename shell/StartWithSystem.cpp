#include "StartWithSystem.h"

#include "platform/registry/RegistryValues.h"

namespace murvo::shell {

namespace {

namespace reg = platform::registry;

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

}  // namespace

QString runEntryText(const QString& exePath) {
    QString text = trimSpaces(exePath);
    if (text.size() < kRunEntryLength) text += QString(kRunEntryLength - text.size(), QChar(u'\0'));
    return text.left(kRunEntryLength);
}

bool runEntryNames(const QString& exePath) {
    QString stored =
        reg::fetchValue(reg::HKEY_LOCAL_MACHINE, QString::fromLatin1(kRunKey), QString::fromLatin1(kRunValue))
            .toString();
    stored.remove(QChar(u'\0'));
    return stored == exePath;
}

StartWithSystem::StartWithSystem(platform::CheckBox& box, QWidget& okButton, QString exePath)
    : box_(box), okButton_(okButton), exePath_(std::move(exePath)) {
    // Moving the focus into a window that is not shown yet does nothing.
    box_.onClick = [this] { okButton_.setFocus(Qt::OtherFocusReason); };
    box_.onMouseUp = [this](const platform::MouseUpArgs& args) { released(args); };
}

void StartWithSystem::showEntry() { box_.setValue(runEntryNames(exePath_) ? 1 : 0); }

void StartWithSystem::released(const platform::MouseUpArgs& args) {
    if (args.x < 0 || args.y < 0 || args.x > box_.width() || args.y > box_.height()) return;
    const QString runKey = QString::fromLatin1(kRunKey);
    const QString text = box_.value() == 1 ? runEntryText(exePath_) : QString();
    reg::ensureKey(reg::HKEY_LOCAL_MACHINE, runKey);
    reg::storeValue(reg::HKEY_LOCAL_MACHINE, runKey, QString::fromLatin1(kRunValue), text, 1);
    // A write that failed (no rights, a read-only folder) must not leave the
    // box claiming a state that was not stored.
    showEntry();
}

}  // namespace murvo::shell
