#pragma once

// A window's stored description: the saved settings of each of its
// controls, by control name, as the host hands them to the controls when the
// window is loaded.
//
// The file is JSON: {"controls": {"<name>": {"<key>": value, ...}, ...}}.
// A value is a number, a boolean or a text; {"font": {"name", "size" (points),
// "weight", "italic", "underline", "strikeout", "charset"}} is a font object
// and {"picture": "<file>"} a picture object, its file relative to the
// description's folder.

#include "platform/host/PropertyBag.h"

#include <QMap>
#include <QString>

namespace murvo::platform {

// The settings of every control in the description at path; an empty map
// when the file cannot be read or is not such a description. A picture whose
// file cannot be read is stored as none.
QMap<QString, PropertyBag> readStoredDescription(const QString& path);

}  // namespace murvo::platform
