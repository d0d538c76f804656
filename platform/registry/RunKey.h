#pragma once

// The Run key, SOFTWARE\Microsoft\Windows\CurrentVersion\Run of either hive,
// names the programs that start when the user logs in. Each of its values is
// realised as the user's autostart entry of the same name (Autostart.h): a
// REG_SZ value whose text (up to its first NUL) is a program path enables the
// entry for that program; any other value (the empty text, a number) removes
// the entry. The registry keeps the value's bytes; the entry is its effect.

#include "platform/registry/RegistryFile.h"

namespace murvo::platform::registry::runkey {

// True when path below hive is the Run key (names compared without case).
bool isRunKey(HKEY hive, const QStringList& path);

// The program a Run value starts: its text up to the first NUL for a REG_SZ
// value, otherwise (and for no value) the empty text.
QString programOf(const RegValue* value);

// Makes the autostart entry name match value (null: no value). Returns
// ERROR_SUCCESS; ERROR_INVALID_PARAMETER for a name that cannot be an entry's
// file name; ERROR_BAD_PATHNAME for a program that is not an absolute path or
// that no session manager could start; ERROR_ACCESS_DENIED when the entry
// cannot be written or removed. On failure the entry is as it was, as far as
// the file system allows.
LSTATUS realise(const QString& name, const RegValue* value);

// False when value names a program but its autostart entry is no longer the
// one realise() wrote (removed or edited outside the program): the value then
// has no effect at login.
bool inEffect(const QString& name, const RegValue& value);

}  // namespace murvo::platform::registry::runkey
