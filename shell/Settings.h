#pragma once

// The program's settings: its keys under application "Murvo", section
// "SetLog". Each is declared once below with its stored key, its kind, its
// default and the rule applied to what is read; every read goes through
// Settings::read.

#include "ShellTexts.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace murvo::shell {

inline const QString kApplication = QStringLiteral("Murvo");
inline const QString kSection = QStringLiteral("SetLog");

// A whole number. A stored text that is no number, or a number that does not
// fit in `bits` signed bits, reads as the default. A setting without a fixed
// default (the window's centred position depends on the screen) takes it from
// the caller.
struct NumberSetting {
    const char* key;
    int bits = 32;
    std::optional<std::int32_t> fixedDefault;
    // Applied to the value read (or the default): keeps it among the values
    // the program knows.
    std::int32_t (*rule)(std::int32_t) = nullptr;
};

// A date and time in the regional text form; its default is the caller's (the
// time of start), in whole seconds.
struct DateTimeSetting {
    const char* key;
};

// A text, read as stored (an empty stored text stays empty).
struct TextSetting {
    const char* key;
    const char* defaultText;
};

// An interval the changer's choice does not list reads as its fallback.
std::int32_t knownInterval(std::int32_t seconds);
// Any order but 2 (random) reads as 1 (in list order).
std::int32_t knownOrder(std::int32_t order);
// Any fit mode but 1 (fill) and 2 (fit) reads as 0 (stretch).
std::int32_t knownFitMode(std::int32_t mode);
// Any choice but 1 (on) reads as 0 (off).
std::int32_t knownOnOff(std::int32_t choice);

namespace keys {
inline constexpr NumberSetting windowX{.key = "frmMainX"};  // twips; default: centred on the screen
inline constexpr NumberSetting windowY{.key = "frmMainY"};
inline constexpr NumberSetting changeInterval{.key = "BHJG", .fixedDefault = 10, .rule = knownInterval};  // seconds
inline constexpr NumberSetting changeOrder{.key = "BHFS", .fixedDefault = 1, .rule = knownOrder};
inline constexpr DateTimeSetting lastChangeTime{.key = "LastBHTime"};
inline constexpr NumberSetting lastPosition{.key = "LastBHQZi", .fixedDefault = 0};  // list position
inline constexpr NumberSetting autoRun{.key = "RunFormmin", .bits = 16, .fixedDefault = 0};
inline constexpr NumberSetting titleShown{.key = "PrintTXT", .fixedDefault = 0};
inline constexpr NumberSetting calendarShown{.key = "PrintRL", .fixedDefault = 1};
inline constexpr TextSetting titleText{.key = "PrintTXTStr", .defaultText = kTitlePrompt};
inline constexpr NumberSetting fitMode{.key = "FitMode", .fixedDefault = 0, .rule = knownFitMode};  // 0 stretch, 1 fill, 2 fit
inline constexpr NumberSetting picturePerMonitor{.key = "PicturePerMonitor", .fixedDefault = 0, .rule = knownOnOff};
// A paused changer stays paused at the next start.
inline constexpr NumberSetting changerPaused{.key = "Paused", .fixedDefault = 0, .rule = knownOnOff};
}  // namespace keys

// Text to a whole number the way the settings are read: surrounding blanks
// ignored, a decimal number (fraction and exponent allowed, or &H/&O for hex
// and octal), rounded half to even; nothing when the text is no number or the
// rounded value does not fit in `bits` (16 or 32) signed bits.
std::optional<std::int32_t> textToWholeNumber(const QString& text, int bits);

class Settings {
public:
    explicit Settings(platform::SettingsStore& store) : store_(store) {}

    // The stored number with the setting's rule applied; its default when the
    // key is absent or unreadable. callerDefault is the default of a setting
    // that has no fixed one.
    std::int32_t read(const NumberSetting& setting, std::optional<std::int32_t> callerDefault = std::nullopt) const;
    // The stored date-time; callerDefault (in whole seconds) when it is absent
    // or the locale cannot read it.
    QDateTime read(const DateTimeSetting& setting, const QDateTime& callerDefault) const;
    QString read(const TextSetting& setting) const;

    void save(const NumberSetting& setting, long long value);
    void save(const DateTimeSetting& setting, const QDateTime& value);
    void save(const TextSetting& setting, const QString& text);

private:
    platform::SettingsStore& store_;
};

}  // namespace murvo::shell
