#include "Application.h"

#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace murvo::platform {

QString Application::caption() const {
    return QStringLiteral("%1 %2.%3.%4").arg(Title).arg(Major).arg(Minor).arg(Revision);
}

QString appPathFromFolder(const QString& folder) {
    if (folder.endsWith(QLatin1Char('/'))) return folder.left(folder.size() - 1);
    return folder;
}

Application Application::forProgramFile(const QString& programFile) {
    const QFileInfo info(programFile);
    Application app;
    // QFileInfo::path() of "/murvo" is "/", which the folder rule turns into "".
    app.AppPath = appPathFromFolder(info.path());
    app.ExePath = app.AppPath + QLatin1Char('/') + info.fileName();
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    return app;
}

Application Application::running() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return forProgramFile(QString::fromStdString(self.string()));
    return forProgramFile(QCoreApplication::applicationFilePath());
}

}  // namespace murvo::platform
