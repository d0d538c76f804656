// Month arithmetic, the heading text and the regional date separator of the
// calendar stamp.

#include "compose/CalendarStamp.h"
#include "compose/StampCalendar.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace murvo::compose {
namespace {

// Qt has no year 0: its year -1 is the astronomical year 0.
QDate qtFirstOfMonth(int year, int month) { return QDate(year <= 0 ? year - 1 : year, month, 1); }

// The Gregorian calendar repeats exactly after 400 years, which are 146097 days or 20871 whole
// weeks. One cycle therefore meets every combination of leap year and first weekday, and the
// second range, -200 to 199, repeats the check with negative years.
TEST(CalendarMonth, EveryMonthOfFourHundredYearCyclesMatchesQDate) {
    // One full Gregorian cycle, and one across year 0 where the era
    // arithmetic turns negative.
    for (const int start : {2000, -200}) {
        for (int year = start; year < start + 400; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const QDate first = qtFirstOfMonth(year, month);
                // An invalid QDate reports 0 for both values compared below, so a mistake in the
                // year conversion has to stop the test here.
                ASSERT_TRUE(first.isValid()) << year << "-" << month;
                EXPECT_EQ(CalendarStamp::daysInMonth(year, month), first.daysInMonth()) << year << "-" << month;
                // Qt counts Monday as 1 to Sunday as 7. The remainder turns Sunday into 0 and
                // leaves the other days alone, which is the numbering of firstWeekday.
                EXPECT_EQ(CalendarStamp::firstWeekday(year, month), first.dayOfWeek() % 7) << year << "-" << month;
            }
        }
    }
}

TEST(CalendarMonth, MonthsOutsideTheYearCountOn) {
    struct Case {
        const char* label;
        int year, month;
        int sameYear, sameMonth;
    };
    // Month 26 of 2022 is 26 - 24 = 2 in 2022 + 2 = 2024. That is a leap year, so the 29 days come
    // out only if the year is carried before the leap rule is applied.
    const Case cases[] = {
        {"month 13 is January of the next year", 2024, 13, 2025, 1},
        {"month 0 is December of the year before", 2024, 0, 2023, 12},
        {"month -11 is January of the year before", 2024, -11, 2023, 1},
        {"month 26 is February two years on", 2022, 26, 2024, 2},
    };
    for (const Case& c : cases) {
        // Both sides come from the code under test. The comparison with QDate above is what
        // anchors the results for months 1 to 12.
        EXPECT_EQ(CalendarStamp::daysInMonth(c.year, c.month), CalendarStamp::daysInMonth(c.sameYear, c.sameMonth))
            << c.label;
        EXPECT_EQ(CalendarStamp::firstWeekday(c.year, c.month),
                  CalendarStamp::firstWeekday(c.sameYear, c.sameMonth))
            << c.label;
    }
}

TEST(CalendarMonth, HeadingText) {
    struct Case {
        const char* label;
        int year, month;
        const char* separator;
        const char* heading;
    };
    // The space at the end is part of the text and counts when the heading is measured and
    // right-aligned.
    const Case cases[] = {
        {"month without a leading zero", 2024, 2, "/", "2024/2月 "},
        {"two-digit month", 2026, 12, "/", "2026/12月 "},
        {"regional separator", 2025, 3, ".", "2025.3月 "},
        {"year always four digits", 987, 5, "-", "0987-5月 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarHeading(c.year, c.month, QString::fromUtf8(c.separator)), QString::fromUtf8(c.heading))
            << c.label;
}

TEST(CalendarMonth, DateSeparatorOfTheLocale) {
    struct Case {
        const char* locale;
        const char* separator;
        const char* why;
    };
    const Case cases[] = {
        {"zh_CN", "/", "yyyy/M/d"},
        {"en_US", "/", "M/d/yy"},
        {"de_DE", ".", "dd.MM.yy"},
        {"nl_NL", "-", "dd-MM-yyyy"},
        {"sv_SE", "-", "yyyy-MM-dd"},
        {"hu_HU", ".", "yyyy. MM. dd.: the space only pads the separator"},
        {"ar_EG", "/", "d\u200f/M\u200f/yyyy: the direction mark is no separator"},
        {"C", "/", "d MMM yyyy: spaces alone are no date separator"},
    };
    // The message prints the short format Qt really returned, because locale data can differ
    // between Qt versions and a mismatch may come from there.
    for (const Case& c : cases)
        EXPECT_EQ(dateSeparator(QLocale(QString::fromLatin1(c.locale))), QString::fromLatin1(c.separator))
            << c.locale << " (" << c.why << "), format "
            << QLocale(QString::fromLatin1(c.locale)).dateFormat(QLocale::ShortFormat).toStdString();
}

}  // namespace
}  // namespace murvo::compose
