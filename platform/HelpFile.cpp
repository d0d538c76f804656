#include "HelpFile.h"

#include "FileNames.h"

#include <QDesktopServices>
#include <QUrl>

namespace murvo::platform {

bool HelpFile::open() const {
    if (path_.isEmpty() || !isPlainFile(path_)) return false;
    // The path's bytes percent-encoded as they are, so a folder whose name is
    // no UTF-8 still names the help file.
    return QDesktopServices::openUrl(
        QUrl::fromEncoded("file://" + fileNameToBytes(path_).toPercentEncoding("/"), QUrl::StrictMode));
}

}  // namespace murvo::platform
