#pragma once

#include <QString>

namespace murvo::button {

// The access key of a caption: the character after its last "&" that is not
// part of a "&&" pair (which stands for a literal "&"). Empty when there is
// no such "&" or it ends the caption.
QString accessKeyOf(const QString& caption);

// The caption as it is measured and drawn: every "||" becomes a line break
// (CR LF).
QString captionText(const QString& caption);

}  // namespace murvo::button
