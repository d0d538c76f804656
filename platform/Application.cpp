#include "Application.h"

#include "FileNames.h"
#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace murvo::platform {

QString Application::caption() const {
    return QStringLiteral("%1 %2.%3.%4").arg(title).arg(major).arg(minor).arg(revision);
}

QString programFolderFrom(const QString& folder) {
    if (folder.endsWith(QLatin1Char('/'))) return folder.left(folder.size() - 1);
    return folder;
}

Application Application::forProgramFile(const QString& programFile) {
    const QFileInfo info(programFile);
    Application app;
    // QFileInfo::path() of "/murvo" is "/", which the folder rule turns into "".
    app.folder = programFolderFrom(info.path());
    app.programFile = app.folder + QLatin1Char('/') + info.fileName();
    app.workFolder = app.folder + QStringLiteral("/TEMP");
    app.major = kVersionMajor;
    app.minor = kVersionMinor;
    app.revision = kVersionRevision;
    return app;
}

Application Application::running() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The path's bytes kept exactly: a program folder whose name is no UTF-8
    // must still name that folder, not a sibling made up of stand-ins.
    if (!error) return forProgramFile(fileNameFromBytes(QByteArray::fromStdString(self.native())));
    return forProgramFile(QCoreApplication::applicationFilePath());
}

}  // namespace murvo::platform
