#pragma once

#include <QString>

namespace murvo::platform {

// The per-user store of text values, addressed by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or defaultText when the key is absent (or unreadable).
    virtual QString read(const QString& application, const QString& section, const QString& key,
                         const QString& defaultText) const = 0;
    // Stores text under the key. The store is replaced as a whole file, so a
    // crash leaves either the old or the new contents, never half of one.
    virtual void save(const QString& application, const QString& section, const QString& key,
                      const QString& text) = 0;
};

// INI files, one per application: $XDG_CONFIG_HOME/Murvo/<application>.ini
// (~/.config when XDG_CONFIG_HOME is unset), read once and again only when
// the file changed on disk. Saving replaces the file through one checked
// writer; a save that fails leaves the old file and says why on standard error.
class IniSettingsStore final : public SettingsStore {
public:
    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& defaultText) const override;
    void save(const QString& application, const QString& section, const QString& key,
              const QString& text) override;

    // Where the values of application are kept.
    static QString fileFor(const QString& application);
};

}  // namespace murvo::platform
