/*
 * Ties a check box to the registry value that starts the program at login. A read compares the
 * stored value with the form's ExePath and sets the box from the result. A mouse release on the
 * box writes the value and then reads it back, so the box ends up showing the registry and not the
 * click. ExePath therefore has to be set before the first read.
 */
#include "StartWithSystem.h"

#include "Module1.h"
#include "frmMain.h"

namespace murvo::app {

namespace {

using platform::registry::HKEY_LOCAL_MACHINE;

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

void showEntry(frmMain& form) { form.controls.Check1->setValue(runEntryNames(form.ExePath) ? 1 : 0); }

}  // namespace

QString runEntryText(const QString& exePath) {
    QString text = trimSpaces(exePath);
    // A 20-character path gains 235 NULs here; a 300-character one skips this and loses its last
    // 45 below.
    if (text.size() < kRunEntryLength) text += QString(kRunEntryLength - text.size(), QChar(u'\0'));
    return text.left(kRunEntryLength);
}

bool runEntryNames(const QString& exePath) {
    QString stored = RegFetchValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(kRunKey), QString::fromLatin1(kRunValue))
                         .toString();
    // The stored text may carry the NUL padding, and a padded 255-character text would not equal a
    // shorter path.
    stored.remove(QChar(u'\0'));
    return stored == exePath;
}

void readStartWithSystem(frmMain& form) { showEntry(form); }

void Check1_Click(frmMain& form) {
    // Moving the focus into a window that is not shown yet does nothing.
    form.controls.XPButton1->setFocus(Qt::OtherFocusReason);
}

void Check1_MouseUp(frmMain& form, const platform::MouseUpArgs& args) {
    platform::CheckBox& box = *form.controls.Check1;
    // A button pressed on the box can be released elsewhere, even at negative coordinates; such a
    // release writes nothing.
    if (args.x < 0 || args.y < 0 || args.x > box.width() || args.y > box.height()) return;
    const QString runKey = QString::fromLatin1(kRunKey);
    const QString text = box.value() == 1 ? runEntryText(form.ExePath) : QString();
    RegEnsureKey(HKEY_LOCAL_MACHINE, runKey);
    RegStoreValue(HKEY_LOCAL_MACHINE, runKey, QString::fromLatin1(kRunValue), text, 1);
    // A write that failed (no rights, a read-only folder) must not leave the
    // box claiming a state that was not stored.
    showEntry(form);
}

void wireStartWithSystem(frmMain& form) {
    form.controls.Check1->onClick = [&form] { Check1_Click(form); };
    form.controls.Check1->onMouseUp = [&form](const platform::MouseUpArgs& args) { Check1_MouseUp(form, args); };
}

}  // namespace murvo::app
