#include "platform/wallpaper/PlasmaWallpaper.h"

#include "platform/wallpaper/Literals.h"

namespace murvo::platform::wallpaper {

namespace {

QString forEveryDesktop(const QString& body) {
    return QStringLiteral("var all = desktops();\n"
                          "for (var i = 0; i < all.length; i++) {\n"
                          "    var d = all[i];\n") +
           body + QStringLiteral("}\n");
}

}  // namespace

QString PlasmaWallpaper::pictureScript(const QString& file) {
    return forEveryDesktop(QStringLiteral("    d.wallpaperPlugin = \"org.kde.image\";\n"
                                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                                          "    d.writeConfig(\"Image\", ") +
                           javascriptString(fileUri(file)) + QStringLiteral(");\n"));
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
