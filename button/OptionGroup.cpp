/*
 * Keeps the option buttons of one container exclusive through a list of window handles stored on
 * that container. The four public functions all run optionStep(), which finds the container,
 * switches the others off if this button is on, and then takes the requested step. Slots run from
 * 1 to the count without gaps, which the loops rely on.
 */
#include "button/OptionGroup.h"

#include "button/XPButton.h"

namespace murvo::button {

namespace {

enum class Step { Clear, Join, Leave, Query };

constexpr const char* kCount = "qb_OptCount";
constexpr qint64 kMostButtons = 32767;

QByteArray slot(qint64 i) { return "qb_Obj" + QByteArray::number(i); }

XPButton* listed(gdi::Window container, qint64 i) {
    const auto id = std::uint32_t(gdi::windowProp(container, slot(i).constData()));
    // The handle is looked up anew at each use; one that no longer leads to an XPButton gives
    // null, and callers skip it.
    return qobject_cast<XPButton*>(gdi::widgetOf(gdi::Window{id}));
}

bool optionStep(XPButton& button, Step step) {
    bool ok = false;
    const gdi::Window container{button.containerHandleText().toUInt(&ok)};
    if (!ok || !gdi::widgetOf(container)) return false;
    const qint64 n = gdi::windowProp(container, kCount, 0);
    const qint64 self = qint64(button.windowHandle());

    if (n > 0 && button.value()) {
        for (qint64 i = 1; i <= n; ++i) {
            // The button's own slot is passed over, or it would switch itself off.
            if (gdi::windowProp(container, slot(i).constData()) == self) continue;
            if (XPButton* other = listed(container, i)) other->setValue(false);
        }
    }

    switch (step) {
    case Step::Join:
        // Joining appends without looking for an earlier entry, and leaving removes one entry, so
        // a button should join once.
        if (n >= kMostButtons) return false;
        gdi::setWindowProp(container, kCount, n + 1);
        gdi::setWindowProp(container, slot(n + 1).constData(), self);
        return false;
    case Step::Leave: {
        qint64 at = 0;
        for (qint64 i = 1; i <= n && at == 0; ++i)
            if (gdi::windowProp(container, slot(i).constData()) == self) at = i;
        if (at == 0) return false;
        // With four listed and the second leaving, slots 3 and 4 are copied to 2 and 3, slot 4 is
        // removed and the count becomes 3.
        for (qint64 i = at; i < n; ++i)
            gdi::setWindowProp(container, slot(i).constData(), gdi::windowProp(container, slot(i + 1).constData()));
        gdi::removeWindowProp(container, slot(n).constData());
        if (n - 1 == 0) gdi::removeWindowProp(container, kCount);
        else gdi::setWindowProp(container, kCount, n - 1);
        return false;
    }
    case Step::Query:
        for (qint64 i = 1; i <= n; ++i) {
            if (XPButton* other = listed(container, i); other && other->value()) return true;
        }
        return false;
    default: return false;
    }
}

}  // namespace

void clearOtherOptions(XPButton& button) { optionStep(button, Step::Clear); }
void joinOptionGroup(XPButton& button) { optionStep(button, Step::Join); }
void leaveOptionGroup(XPButton& button) { optionStep(button, Step::Leave); }
bool optionGroupHasSelection(XPButton& button) { return optionStep(button, Step::Query); }

}  // namespace murvo::button
