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

}  // namespace murvo::platform::wallpaper
