// The regional text form of a date-time, both ways, in several locales.

#include "platform/Clock.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace murvo::platform {
namespace {

class LocaleScope {
public:
    explicit LocaleScope(const char* name) : saved_(QLocale()) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

TEST(DateTimeText, RoundTripsToTheSecondInEveryLocale) {
    const QDateTime when(QDate(2026, 12, 18), QTime(21, 7, 5));
    for (const char* locale : {"C", "zh_CN", "en_US", "de_DE", "ja_JP", "en_GB"}) {
        // The text form must read back in whichever locale produced it.
        LocaleScope scope(locale);
        const QString text = dateTimeToText(when);
        ASSERT_TRUE(dateTimeFromText(text).has_value()) << locale << ": " << text.toStdString();
        EXPECT_EQ(*dateTimeFromText(text), when) << locale << ": " << text.toStdString();
        EXPECT_TRUE(text.contains("2026")) << "four-digit year: " << text.toStdString();
    }
}

TEST(DateTimeText, RefusesWhatIsNoDate) {
    for (const char* text : {"", "abc", "2026-13-40T99:00:00", "32/13/2026 25:61:00"})
        EXPECT_FALSE(dateTimeFromText(text).has_value()) << text;
    // ISO 8601 is understood whatever the locale.
    EXPECT_EQ(dateTimeFromText("2025-03-09T22:05:07"), QDateTime(QDate(2025, 3, 9), QTime(22, 5, 7)));
}

TEST(DateTimeText, ClockGivesWholeSeconds) {
    EXPECT_EQ(SystemClock().now().time().msec(), 0);
    ManualClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)));
    clock.advance(61);
    EXPECT_EQ(secondsBetween(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), clock.now()), 61);
}

}  // namespace
}  // namespace murvo::platform
