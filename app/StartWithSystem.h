#pragma once

// "程序随系统启动" (Check1): whether the system's Run entry starts this
// program at login. The entry itself is the only record of the choice.

#include "platform/Controls.h"

#include <QString>

namespace murvo::app {

class frmMain;

// Where the entry lives: HKEY_LOCAL_MACHINE, this key, this value name.
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "murvo";
// Stored program paths are padded with NULs to, or cut at, this many characters.
inline constexpr int kRunEntryLength = 255;

// The text stored for exePath: trimmed of surrounding spaces, padded with NULs
// to 255 characters and cut to 255.
QString runEntryText(const QString& exePath);

// True when the entry names exePath exactly (NULs removed, case counts).
bool runEntryNames(const QString& exePath);

// Start-up: ticks Check1 when the entry names ExePath, else clears it.
void readStartWithSystem(frmMain& form);

// Check1's value changed: the focus goes to the OK button.
void Check1_Click(frmMain& form);

// A mouse button released over Check1: writes the entry for the box's value
// when the release lies on the box, then shows what the entry holds.
void Check1_MouseUp(frmMain& form, const platform::MouseUpArgs& args);

// Hooks Check1's handlers up.
void wireStartWithSystem(frmMain& form);

}  // namespace murvo::app
