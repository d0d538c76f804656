#pragma once

#include <QString>

namespace murvo::platform::wallpaper {

// A local path as a file:// URI with every character outside the URI's
// unreserved set percent-encoded (UTF-8), so "#", "?" and "%" in a name stay
// part of the path.
QString fileUri(const QString& path);

// text as a GVariant text-format string literal, as gsettings parses it:
// single quotes, with backslash, quote and control characters escaped.
QString gvariantString(const QString& text);

// text as a JavaScript string literal in double quotes; everything outside
// printable ASCII, and the quotes and backslash, written as escapes, so the
// script stays ASCII whatever the text holds.
QString javascriptString(const QString& text);

// text as one word of a sway command that sway hands on unchanged: sway
// splits its commands on blanks, ";" and ",", strips quotes and then expands
// a file name as a shell would ($HOME, `...`, *), so every ASCII character
// but letters, digits and "/._-" gets a backslash. Empty when text holds a
// control character, which no sway command can carry.
QString swayWord(const QString& text);

}  // namespace murvo::platform::wallpaper
