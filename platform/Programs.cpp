#include "Programs.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace murvo::platform {

namespace {

const std::vector<DisplaySettingsProgram>& knownPrograms() {
    static const std::vector<DisplaySettingsProgram> programs = {
        {"gnome", {"gnome-control-center", "display"}},
        {"unity", {"gnome-control-center", "display"}},
        {"budgie", {"gnome-control-center", "display"}},
        {"kde", {"systemsettings", "kcm_kscreen"}},
        {"xfce", {"xfce4-display-settings"}},
        {"x-cinnamon", {"cinnamon-settings", "display"}},
        {"cinnamon", {"cinnamon-settings", "display"}},
        {"mate", {"mate-display-properties"}},
        {"lxqt", {"lxqt-config-monitor"}},
        {"", {"arandr"}},
    };
    return programs;
}

}  // namespace

std::vector<QStringList> displaySettingsCandidates(const QString& currentDesktop) {
    std::vector<QStringList> ordered;
    auto addOnce = [&](const QStringList& argv) {
        if (std::find(ordered.begin(), ordered.end(), argv) == ordered.end()) ordered.push_back(argv);
    };
    for (const QString& desktop : currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const DisplaySettingsProgram& p : knownPrograms())
            if (desktop == QLatin1String(p.desktop)) addOnce(p.argv);
    for (const DisplaySettingsProgram& p : knownPrograms()) addOnce(p.argv);
    return ordered;
}

bool DesktopPrograms::start(const QString& commandLine, int) {
    // Every program starts detached and keeps its own window; the style has
    // no equivalent for another program's window here.
    std::vector<QStringList> candidates;
    if (commandLine == kDisplayPropertiesCommand)
        candidates = displaySettingsCandidates(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    else
        candidates.push_back(QProcess::splitCommand(commandLine));
    for (const QStringList& argv : candidates) {
        if (argv.isEmpty()) continue;
        const QString program = QStandardPaths::findExecutable(argv.front());
        if (program.isEmpty()) continue;
        if (QProcess::startDetached(program, argv.mid(1))) return true;
    }
    return false;
}

bool DesktopPrograms::open(const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }

}  // namespace murvo::platform
