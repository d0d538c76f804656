/*
 * Notes each key press that reaches it as an installed event filter, then passes it on or swallows
 * it.
 */
#include "KeyPresses.h"

#include <QKeyEvent>

namespace murvo::button::test {

bool KeyPresses::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    seen.push_back({quint32(key->key()), key->nativeScanCode(), key->nativeVirtualKey(), quint32(key->count())});
    return swallow_;
}

}  // namespace murvo::button::test
