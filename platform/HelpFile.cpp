#include "HelpFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace murvo::platform {

bool HelpFile::open() const {
    if (path_.isEmpty() || !QFileInfo(path_).isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path_));
}

}  // namespace murvo::platform
