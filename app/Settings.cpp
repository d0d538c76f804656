/*
 * Converts settings between typed values and the text kept in the store. Reads pass the fallback
 * to the store as its default, and numbers and dates use it again when the text cannot be
 * converted. Numbers go through parseNumber and then textToWholeNumber, which rounds and checks
 * the range of the key's kind. Saves write the text without checking it.
 */
#include "Settings.h"

#include "platform/Clock.h"
#include "platform/Screen.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace murvo::app {

namespace {

// Accepts hexadecimal and octal prefixes in either case: &H1F gives 31 and &O17 gives 15. Plain
// numbers are tried with the C locale first, so 1.5 reads alike under every system language.
std::optional<double> parseNumber(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const long long v = text.mid(2).toLongLong(&ok, 16);
        return ok ? std::optional<double>(double(v)) : std::nullopt;
    }
    if (text.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const long long v = text.mid(2).toLongLong(&ok, 8);
        return ok ? std::optional<double>(double(v)) : std::nullopt;
    }
    double v = QLocale::c().toDouble(text, &ok);
    if (!ok) v = QLocale::system().toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::int32_t> textToWholeNumber(const QString& text, int bits) {
    const std::optional<double> number = parseNumber(text);
    if (!number) return std::nullopt;
    const double lowest = bits == 16 ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
    const double highest = bits == 16 ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
    // Keeps the number well within long long before it is rounded.
    if (!(std::fabs(*number) < 1e18)) return std::nullopt;
    const long long rounded = platform::roundHalfEven(*number);
    // The range is tested after rounding: at 16 bits 32767.4 passes as 32767, while 32767.5
    // becomes 32768 and has no result.
    if (rounded < lowest || rounded > highest) return std::nullopt;
    return std::int32_t(rounded);
}

std::int32_t Settings::readNumber(const SettingKey& key, std::int32_t fallback) const {
    const QString text = store_.read(kApplication, kSection, QLatin1String(key.name), QString::number(fallback));
    return textToWholeNumber(text, key.kind == SettingKind::Int16 ? 16 : 32).value_or(fallback);
}

QDateTime Settings::readDateTime(const SettingKey& key, const QDateTime& fallback) const {
    const QString defaultText = platform::dateTimeToText(fallback);
    const QString text = store_.read(kApplication, kSection, QLatin1String(key.name), defaultText);
    if (auto when = platform::dateTimeFromText(text)) return *when;
    // Drops the milliseconds, so 10:15:30.250 is returned as 10:15:30.
    return fallback.addMSecs(-fallback.time().msec());
}

QString Settings::readText(const SettingKey& key, const QString& fallback) const {
    return store_.read(kApplication, kSection, QLatin1String(key.name), fallback);
}

// The key's kind is not consulted here: 40000 saved under an Int16 key is written, but readNumber
// then returns its fallback.
void Settings::saveNumber(const SettingKey& key, long long value) {
    store_.save(kApplication, kSection, QLatin1String(key.name), QString::number(value));
}

void Settings::saveDateTime(const SettingKey& key, const QDateTime& value) {
    store_.save(kApplication, kSection, QLatin1String(key.name), platform::dateTimeToText(value));
}

void Settings::saveText(const SettingKey& key, const QString& text) {
    store_.save(kApplication, kSection, QLatin1String(key.name), text);
}

}  // namespace murvo::app
