/*
 * Changes the wallpaper by composing a JavaScript text and handing it to plasmashell over D-Bus.
 * Each script is a loop over the shell's desktops, with a body for one picture, for a picture per
 * monitor or for the plain colour. File paths become URIs first and JavaScript literals second, so
 * no character in a name can end the string early.
 */
#include "platform/wallpaper/PlasmaWallpaper.h"

#include "platform/wallpaper/Literals.h"

#include <algorithm>

namespace murvo::platform::wallpaper {

namespace {

// The body runs once per desktop with d as the current one, and must end in a newline because the
// closing brace follows directly.
QString forEveryDesktop(const QString& body) {
    return QStringLiteral("var all = desktops();\n"
                          "for (var i = 0; i < all.length; i++) {\n"
                          "    var d = all[i];\n") +
           body + QStringLiteral("}\n");
}

}  // namespace

QString PlasmaWallpaper::pictureScript(const QString& file) {
    // writeConfig() writes to the current group, so the group has to be chosen first.
    return forEveryDesktop(QStringLiteral("    d.wallpaperPlugin = \"org.kde.image\";\n"
                                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                                          "    d.writeConfig(\"Image\", ") +
                           javascriptString(fileUri(file)) + QStringLiteral(");\n"));
}

QString PlasmaWallpaper::pictureScript(const QString& file, const std::vector<MonitorPicture>& monitors) {
    // This also holds for an empty list, so without monitors the short script is used.
    if (std::all_of(monitors.begin(), monitors.end(), [&](const MonitorPicture& m) { return m.file == file; }))
        return pictureScript(file);
    QString places = QStringLiteral("var places = [\n");
    for (const MonitorPicture& m : monitors) {
        // Both arg() calls finish before the URI is appended; otherwise a "%20" in it could be
        // taken for a placeholder.
        places += QStringLiteral("    [%1, %2, ").arg(m.monitor.pixels.x()).arg(m.monitor.pixels.y()) +
                  javascriptString(fileUri(m.file)) + QStringLiteral("],\n");
    }
    places += QStringLiteral("];\n");
    // Each desktop starts from the primary file and takes another when its screen's top left
    // corner matches a row: a monitor at 1920, 0 gets the row starting [1920, 0. A desktop without
    // a screen, or at an unlisted corner, keeps the primary file.
    return places + forEveryDesktop(QStringLiteral("    var image = ") + javascriptString(fileUri(file)) +
                                    QStringLiteral(";\n"
                                                   "    if (d.screen >= 0) {\n"
                                                   "        var g = screenGeometry(d.screen);\n"
                                                   "        for (var m = 0; m < places.length; m++) {\n"
                                                   "            if (g.x == places[m][0] && g.y == places[m][1]) image = places[m][2];\n"
                                                   "        }\n"
                                                   "    }\n"
                                                   "    d.wallpaperPlugin = \"org.kde.image\";\n"
                                                   "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                                                   "    d.writeConfig(\"Image\", image);\n"));
}

QString PlasmaWallpaper::plainColourScript() {
    // The colour plugin shows the colour the user chose for it.
    return forEveryDesktop(QStringLiteral("    d.wallpaperPlugin = \"org.kde.color\";\n"));
}

bool PlasmaWallpaper::evaluate(const QString& script) {
    // --print-reply waits for the answer, so a refused script shows in the exit code.
    return runner()
        .run({tool(), QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--type=method_call"),
              QStringLiteral("--dest=org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
              QStringLiteral("org.kde.PlasmaShell.evaluateScript"), QStringLiteral("string:") + script})
        .succeeded();
}

}  // namespace murvo::platform::wallpaper
