/*
 * Reads and writes typed settings over a store that holds text. A read fetches the text with the
 * default as its fallback, converts it, and for numbers applies the setting's rule, so callers get
 * a usable value even from damaged text. Saving converts the value to text and applies no rule.
 */
#include "Settings.h"

#include "platform/Clock.h"
#include "platform/Screen.h"
#include "scheduler/IntervalTable.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace murvo::shell {

namespace {

// The prefixes are tested first, as neither is part of a decimal number: "&H1F" gives 31 and
// "&O17" gives 15.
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
    // The C locale goes first, so "1.234" means the same where the point groups thousands; the
    // regional form is the second try.
    double v = QLocale::c().toDouble(text, &ok);
    if (!ok) v = QLocale::system().toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::int32_t> textToWholeNumber(const QString& text, int bits) {
    const std::optional<double> number = parseNumber(text);
    if (!number) return std::nullopt;
    const double lowest =
        bits == 16 ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
    const double highest =
        bits == 16 ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
    // Keeps the rounding within long long, which ends near 9.2e18.
    if (!(std::fabs(*number) < 1e18)) return std::nullopt;
    const long long rounded = platform::roundHalfEven(*number);
    // Tested after rounding: with 16 bits, 32767.4 becomes 32767 and fits, while 32767.5 rounds to
    // the even 32768 and is refused.
    if (rounded < lowest || rounded > highest) return std::nullopt;
    return std::int32_t(rounded);
}

std::int32_t knownInterval(std::int32_t seconds) {
    return scheduler::positionOfInterval(seconds) < 0 ? scheduler::kFallbackSeconds : seconds;
}

std::int32_t knownOrder(std::int32_t order) { return order == 2 ? 2 : 1; }

std::int32_t knownFitMode(std::int32_t mode) { return mode == 1 || mode == 2 ? mode : 0; }

std::int32_t knownOnOff(std::int32_t choice) { return choice == 1 ? 1 : 0; }

std::int32_t Settings::read(const NumberSetting& setting, std::optional<std::int32_t> callerDefault) const {
    // A fixed default wins over the caller's, and 0 stands in when there is neither. For autoRun,
    // a stored "40000" does not fit 16 bits and reads as 0.
    const std::int32_t fallback = setting.fixedDefault.value_or(callerDefault.value_or(0));
    const QString text = store_.read(kApplication, kSection, QLatin1String(setting.key), QString::number(fallback));
    const std::int32_t value = textToWholeNumber(text, setting.bits).value_or(fallback);
    // The rule sees the fallback too, so a default must be a value its rule accepts.
    return setting.rule ? setting.rule(value) : value;
}

QDateTime Settings::read(const DateTimeSetting& setting, const QDateTime& callerDefault) const {
    const QString defaultText = platform::dateTimeToText(callerDefault);
    const QString text = store_.read(kApplication, kSection, QLatin1String(setting.key), defaultText);
    if (auto when = platform::dateTimeFromText(text)) return *when;
    // Drops the milliseconds, so 12:00:05.250 comes back as 12:00:05.
    return callerDefault.addMSecs(-callerDefault.time().msec());
}

QString Settings::read(const TextSetting& setting) const {
    return store_.read(kApplication, kSection, QLatin1String(setting.key), QString::fromUtf8(setting.defaultText));
}

// The value is written as given; one too large for the setting's bits would read back as the
// default.
void Settings::save(const NumberSetting& setting, long long value) {
    store_.save(kApplication, kSection, QLatin1String(setting.key), QString::number(value));
}

void Settings::save(const DateTimeSetting& setting, const QDateTime& value) {
    store_.save(kApplication, kSection, QLatin1String(setting.key), platform::dateTimeToText(value));
}

void Settings::save(const TextSetting& setting, const QString& text) {
    store_.save(kApplication, kSection, QLatin1String(setting.key), text);
}

}  // namespace murvo::shell
