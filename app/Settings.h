#pragma once

// The program's settings: the ten keys under application "Murvo", section
// "SetLog", each declared once with its kind and default, read through one
// typed accessor per kind.

#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace murvo::app {

enum class SettingKind { Int32, Int16, DateTime, Text };

struct SettingKey {
    const char* name;
    SettingKind kind;
};

namespace keys {
inline constexpr SettingKey frmMainX{"frmMainX", SettingKind::Int32};
inline constexpr SettingKey frmMainY{"frmMainY", SettingKind::Int32};
inline constexpr SettingKey BHJG{"BHJG", SettingKind::Int32};
inline constexpr SettingKey BHFS{"BHFS", SettingKind::Int32};
inline constexpr SettingKey LastBHTime{"LastBHTime", SettingKind::DateTime};
inline constexpr SettingKey LastBHQZi{"LastBHQZi", SettingKind::Int32};
inline constexpr SettingKey RunFormmin{"RunFormmin", SettingKind::Int16};
inline constexpr SettingKey PrintTXT{"PrintTXT", SettingKind::Int32};
inline constexpr SettingKey PrintRL{"PrintRL", SettingKind::Int32};
inline constexpr SettingKey PrintTXTStr{"PrintTXTStr", SettingKind::Text};
}  // namespace keys

// Defaults that do not depend on the screen or the clock.
namespace defaults {
inline constexpr int BHJG = 10;
inline constexpr int BHFS = 1;
inline constexpr int LastBHQZi = 0;
inline constexpr int RunFormmin = 0;
inline constexpr int PrintTXT = 0;
inline constexpr int PrintRL = 1;
inline const QString PrintTXTStr = QStringLiteral("在此输入文字");
}  // namespace defaults

// Text to a whole number the way the settings are read: surrounding blanks
// ignored, a decimal number (fraction and exponent allowed, or &H/&O for hex
// and octal), rounded half to even; nothing when the text is no number or the
// rounded value does not fit in `bits` (16 or 32) signed bits.
std::optional<std::int32_t> textToWholeNumber(const QString& text, int bits);

class Settings {
public:
    explicit Settings(platform::SettingsStore& store) : store_(store) {}

    // The stored number, or fallback when the key is absent or its text is no
    // number of the key's size.
    std::int32_t readNumber(const SettingKey& key, std::int32_t fallback) const;
    // The stored date-time; fallback (in whole seconds) when it is absent or
    // the locale cannot read it.
    QDateTime readDateTime(const SettingKey& key, const QDateTime& fallback) const;
    // The stored text as it is (an empty stored text stays empty).
    QString readText(const SettingKey& key, const QString& fallback) const;

    void saveNumber(const SettingKey& key, long long value);
    void saveDateTime(const SettingKey& key, const QDateTime& value);
    void saveText(const SettingKey& key, const QString& text);

private:
    platform::SettingsStore& store_;
};

inline const QString kApplication = QStringLiteral("Murvo");
inline const QString kSection = QStringLiteral("SetLog");

}  // namespace murvo::app
