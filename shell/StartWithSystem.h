#pragma once

// "程序随系统启动": whether the system's Run entry starts this program at
// login. The entry itself is the only record of the choice.

#include "platform/Controls.h"

#include <QString>
#include <QWidget>

namespace murvo::shell {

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

class StartWithSystem {
public:
    // Takes over the box's handlers; a change of its value moves the focus to
    // okButton.
    StartWithSystem(platform::CheckBox& box, QWidget& okButton, QString exePath);

    // Ticks the box when the entry names the program, else clears it.
    void showEntry();

private:
    // A mouse button released over the box: writes the entry for the box's
    // value when the release lies on the box, then shows what the entry holds.
    void released(const platform::MouseUpArgs& args);

    platform::CheckBox& box_;
    QWidget& okButton_;
    QString exePath_;
};

}  // namespace murvo::shell
