#pragma once

// The registry routines: a value written or read through an open key, a key
// made sure of, and a value stored or fetched by its full path. They use the
// registry's result codes as they come and report nothing else.

#include "Registry.h"

#include <QString>
#include <QVariant>

namespace murvo::platform::registry {

// Writes value as valueName of key. Type 1 (REG_SZ): value as text, with a
// data length equal to its number of characters and no NUL appended. Type 4
// (REG_DWORD): value as a 32-bit number, its 4 bytes (a value that is no such
// number writes nothing and gives ERROR_INVALID_PARAMETER). Any other type
// writes nothing. Returns the registry call's result code, 0 for a type that
// writes nothing.
LSTATUS writeValue(HKEY key, const QString& valueName, int type, const QVariant& value);

// Reads valueName of key into value: asks for the type and size first (value
// stays empty if that fails); type 1 as text of that many bytes, type 4 as a
// 32-bit number; value stays empty when the read fails. Returns the result
// code of the last registry call, -1 for any other type (value empty).
LSTATUS readValue(HKEY key, const QString& valueName, QVariant& value);

// Creates keyPath below root (or opens it when it exists), non-volatile with
// all access, then closes it.
void ensureKey(HKEY root, const QString& keyPath);

// Opens keyPath below root, writes the value with writeValue and closes the
// key. When the key cannot be opened nothing is written.
void storeValue(HKEY root, const QString& keyPath, const QString& valueName, const QVariant& value, int type);

// Opens keyPath below root, reads the value with readValue and closes the
// key. Returns the value read, or an empty value.
QVariant fetchValue(HKEY root, const QString& keyPath, const QString& valueName);

}  // namespace murvo::platform::registry
