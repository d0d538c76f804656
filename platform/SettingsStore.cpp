#include "SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace murvo::platform {

QString IniSettingsStore::fileFor(const QString& application) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Murvo/") +
           application + QStringLiteral(".ini");
}

QString IniSettingsStore::read(const QString& application, const QString& section, const QString& key,
                               const QString& defaultText) const {
    const QSettings ini(fileFor(application), QSettings::IniFormat);
    const QVariant value = ini.value(section + QLatin1Char('/') + key);
    if (!value.isValid()) return defaultText;
    return value.toString();
}

void IniSettingsStore::save(const QString& application, const QString& section, const QString& key,
                            const QString& text) {
    const QString file = fileFor(application);
    QDir().mkpath(QFileInfo(file).path());
    // QSettings writes through QSaveFile: a new file renamed over the old one.
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(section + QLatin1Char('/') + key, text);
    ini.sync();
}

}  // namespace murvo::platform
