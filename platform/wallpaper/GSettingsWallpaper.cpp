#include "platform/wallpaper/GSettingsWallpaper.h"

#include "platform/wallpaper/Literals.h"

namespace murvo::platform::wallpaper {

GSettingsWallpaper::Desktop GSettingsWallpaper::gnome() {
    return {QStringLiteral("gnome"),
            QStringLiteral("org.gnome.desktop.background"),
            {{QStringLiteral("picture-uri")}, {QStringLiteral("picture-uri-dark"), true, false}}};
}

GSettingsWallpaper::Desktop GSettingsWallpaper::cinnamon() {
    return {QStringLiteral("cinnamon"), QStringLiteral("org.cinnamon.desktop.background"),
            {{QStringLiteral("picture-uri")}}};
}

GSettingsWallpaper::Desktop GSettingsWallpaper::mate() {
    return {QStringLiteral("mate"), QStringLiteral("org.mate.background"), {{QStringLiteral("picture-filename"), false}}};
}

bool GSettingsWallpaper::show(const QString& file) {
    if (!assign(file)) return false;
    const QString options = QStringLiteral("picture-options");
    const CommandOutcome style = runner().run({tool(), QStringLiteral("get"), desktop_.schema, options});
    if (!style.succeeded() || QString::fromUtf8(style.output).trimmed() != QLatin1String("'none'")) return true;
    return runner()
        .run({tool(), QStringLiteral("set"), desktop_.schema, options, gvariantString(QStringLiteral("zoom"))})
        .succeeded();
}

bool GSettingsWallpaper::assign(const QString& file) {
    for (const Key& key : desktop_.keys) {
        const QString value = file.isEmpty() ? QString() : key.uri ? fileUri(file) : file;
        // The value is a GVariant literal: gsettings would take a bare text
        // that happens to parse as another value (or starts with a quote) wrongly.
        const bool done = runner()
                              .run({tool(), QStringLiteral("set"), desktop_.schema, key.name, gvariantString(value)})
                              .succeeded();
        // Without the main key nothing changed: stop before the others point at
        // a copy that is about to be removed.
        if (key.required && !done) return false;
    }
    return true;
}

}  // namespace murvo::platform::wallpaper
