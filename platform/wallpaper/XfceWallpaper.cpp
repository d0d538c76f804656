#include "platform/wallpaper/XfceWallpaper.h"

#include "platform/wallpaper/SessionDetection.h"

#include <QRegularExpression>

namespace murvo::platform::wallpaper {

namespace {

const QString kChannel = QStringLiteral("xfce4-desktop");
const QString kLastImage = QStringLiteral("/last-image");

// The file of the monitor xfconf calls name: its output's own picture, else file.
QString fileOf(const QString& name, const QString& file, const std::vector<MonitorPicture>& monitors) {
    for (const MonitorPicture& m : monitors) {
        if (!m.monitor.output.isEmpty() && m.monitor.output == name) return m.file;
    }
    return file;
}

}  // namespace

QString XfceWallpaper::missingDesktop() {
    const QString desktop = QStringLiteral("xfdesktop");
    return processes_ && runsProgram(processes_(), desktop) ? QString() : desktop;
}

int XfceWallpaper::workspaceCount() {
    const CommandOutcome count = runner().run({tool(), QStringLiteral("-c"), QStringLiteral("xfwm4"), QStringLiteral("-p"),
                                               QStringLiteral("/general/workspace_count")});
    bool ok = false;
    const int n = QString::fromUtf8(count.output).trimmed().toInt(&ok);
    return count.succeeded() && ok && n > 0 ? n : 1;
}

bool XfceWallpaper::assign(const QString& file, const std::vector<MonitorPicture>& each) {
    const CommandOutcome listing = runner().run({tool(), QStringLiteral("-c"), kChannel, QStringLiteral("-l")});
    if (!listing.succeeded()) return false;

    QStringList existing;
    QStringList monitors;
    static const QRegularExpression monitor(QStringLiteral("^/backdrop/screen0/monitor([^/]+)/"));
    for (const QString& line : QString::fromUtf8(listing.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString property = line.trimmed();
        if (property.endsWith(kLastImage)) existing << property;
        const QRegularExpressionMatch m = monitor.match(property);
        if (m.hasMatch() && !monitors.contains(m.captured(1))) monitors << m.captured(1);
    }

    bool any = false;
    if (!existing.isEmpty()) {
        for (const QString& property : existing) {
            const QRegularExpressionMatch m = monitor.match(property);
            const QString shown = m.hasMatch() ? fileOf(m.captured(1), file, each) : file;
            any |= runner()
                       .run({tool(), QStringLiteral("-c"), kChannel, QStringLiteral("-p"), property, QStringLiteral("-s"),
                             shown})
                       .succeeded();
        }
        return any;
    }

    QStringList outputs = outputs_ ? outputs_() : QStringList();
    for (const MonitorPicture& m : each) outputs << m.monitor.output;
    for (const QString& output : outputs) {
        if (!output.isEmpty() && !monitors.contains(output)) monitors << output;
    }
    const int workspaces = monitors.isEmpty() ? 0 : workspaceCount();
    for (const QString& name : monitors) {
        for (int w = 0; w < workspaces; ++w) {
            const QString property =
                QStringLiteral("/backdrop/screen0/monitor%1/workspace%2").arg(name).arg(w) + kLastImage;
            any |= runner()
                       .run({tool(), QStringLiteral("-c"), kChannel, QStringLiteral("-p"), property, QStringLiteral("-n"),
                             QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"),
                             fileOf(name, file, each)})
                       .succeeded();
        }
    }
    return any;
}

}  // namespace murvo::platform::wallpaper
