#pragma once

#include <QString>

namespace murvo::platform {

// Loads the toolkit's own Simplified-Chinese texts (message-box buttons, the
// file dialog) whatever the session's locale: the program's interface is
// Chinese, so the standard parts around it must be too. Call once, after the
// application object and before any window. False when the translation is not
// installed; the toolkit's English texts then stay.
bool loadStandardTexts();

// The reason, for the user, why the system refused a file operation with
// errorNumber: the common ones (not found, permission denied, no space,
// read-only, name too long) in Chinese, any other as the system words it.
QString systemReason(int errorNumber);

}  // namespace murvo::platform
