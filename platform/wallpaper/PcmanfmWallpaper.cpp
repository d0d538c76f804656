/*
 * Sets the wallpaper by running the file manager that already draws the desktop. missingDesktop()
 * searches the session's command lines for it and remembers its profile and start mode; show()
 * relies on both to decide whether a mode must go along with the picture, so the search has to
 * come first. Where no picture is wanted, plainPicture() supplies one filled with the desktop
 * colour.
 */
#include "platform/wallpaper/PcmanfmWallpaper.h"

#include "platform/wallpaper/SessionDetection.h"

#include <QSettings>
#include <QStandardPaths>

namespace murvo::platform::wallpaper {

std::unique_ptr<PcmanfmWallpaper> PcmanfmWallpaper::lxqt(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                                                         QColor desktopColour, std::function<QSize()> screenSize,
                                                         Processes processes) {
    return std::make_unique<PcmanfmWallpaper>(QStringLiteral("lxqt"), QStringLiteral("pcmanfm-qt"), std::move(runner),
                                              std::move(copies), desktopColour, std::move(screenSize),
                                              std::move(processes));
}

std::unique_ptr<PcmanfmWallpaper> PcmanfmWallpaper::lxde(std::shared_ptr<CommandRunner> runner, WallpaperCopies copies,
                                                         QColor desktopColour, std::function<QSize()> screenSize,
                                                         Processes processes) {
    return std::make_unique<PcmanfmWallpaper>(QStringLiteral("lxde"), QStringLiteral("pcmanfm"), std::move(runner),
                                              std::move(copies), desktopColour, std::move(screenSize),
                                              std::move(processes));
}

namespace {

const QString kDesktopOption = QStringLiteral("--desktop");

// The --profile (-p) of a pcmanfm command line; "default" without one.
QString profileOf(const QStringList& argv) {
    // Starts at 1 because argv[0] is the program itself. The first match wins, and a trailing
    // --profile without a value is passed over, which leaves "default".
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString& arg = argv[i];
        if (arg.startsWith(QLatin1String("--profile="))) return arg.mid(10);
        if ((arg == QLatin1String("--profile") || arg == QLatin1String("-p")) && i + 1 < argv.size())
            return argv[i + 1];
    }
    return QStringLiteral("default");
}

// The --wallpaper-mode a pcmanfm-qt command line gives; empty without one.
QString modeOf(const QStringList& argv) {
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString& arg = argv[i];
        // The prefix is 17 characters long, so "--wallpaper-mode=Stretch" yields "stretch"; lower
        // case lets show() compare with "none" directly.
        if (arg.startsWith(QLatin1String("--wallpaper-mode="))) return arg.mid(17).toLower();
        if (arg == QLatin1String("--wallpaper-mode") && i + 1 < argv.size()) return argv[i + 1].toLower();
    }
    return {};
}

}  // namespace

QString PcmanfmWallpaper::storedQtMode(const QString& profile) {
    const QString file = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                QStringLiteral("pcmanfm-qt/%1/settings.conf").arg(profile));
    // With no settings file the answer is "none", which makes show() ask for "stretch".
    if (file.isEmpty()) return QStringLiteral("none");
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QStringLiteral("Desktop/WallpaperMode"), QStringLiteral("none"))
        .toString()
        .trimmed()
        .toLower();
}

QString PcmanfmWallpaper::missingDesktop() {
    // An unset processes_ function counts as an empty session, so the desktop is reported as
    // missing.
    const std::vector<QStringList> running = processes_ ? processes_() : std::vector<QStringList>();
    for (const QStringList& argv : running) {
        // Each command line is tested alone, so the profile and mode come from the very process
        // that matched. They are read again on every call, which follows a desktop restarted with
        // other options.
        if (runsProgram({argv}, tool(), kDesktopOption)) {
            profile_ = profileOf(argv);
            startMode_ = modeOf(argv);
            return {};
        }
    }
    return tool() + QLatin1Char(' ') + kDesktopOption;
}

bool PcmanfmWallpaper::show(const QString& file) {
    // The copies are absolute paths, so the file can never be read as an option.
    QStringList argv{tool(), QStringLiteral("--set-wallpaper"), file};
    // A mode given when the desktop started is the one it shows.
    const QString mode = startMode_.isEmpty() ? storedQtMode(profile_) : startMode_;
    // "none" would leave the new picture invisible. For "pcmanfm" the mode never matters, since
    // the option is added for pcmanfm-qt alone.
    if (tool() == QLatin1String("pcmanfm-qt") && mode == QLatin1String("none")) {
        argv << QStringLiteral("--wallpaper-mode") << QStringLiteral("stretch");
    }
    return runner().run(argv).succeeded();
}

QImage PcmanfmWallpaper::plainPicture() const {
    // A missing function or an empty size falls back to 1024 by 768, so the image is never null
    // and counts as a picture to show.
    const QSize size = screenSize_ ? screenSize_() : QSize();
    QImage plain(size.isEmpty() ? QSize(1024, 768) : size, QImage::Format_RGB32);
    plain.fill(colour_);
    return plain;
}

}  // namespace murvo::platform::wallpaper
