#pragma once

// The month calendar stamp: a heading with year and month, the weekday labels
// from Sunday and the day numbers in week rows, every text optionally trimmed
// with a dark outline or shadow. Configured through write-only properties,
// then drawn once with draw.

#include "TextSurface.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace murvo::compose {

// The heading of a month: the year in four digits, the separator, the month
// without a leading zero, then "月 ".
QString calendarHeading(int year, int month, const QString& dateSeparator);

class CalendarStamp {
public:
    // today marks the current day; dateSeparator is the regional one of the
    // heading.
    CalendarStamp(const QDate& today, const QString& dateSeparator);

    // Numbers are kept as 16-bit integers: a value outside -32768..32767
    // throws std::overflow_error and leaves the property as it was. Colours
    // are colour values (red + 256 x green + 65536 x blue). Bold: non-zero is
    // true. A property never set is zero, empty or false.
    void setTrimStyle(qint32 style);  // 1 outline, 2 shadow, other: none
    void setTrimDepth(qint32 pixels);
    void setLeft(qint32 pixels);
    void setTop(qint32 pixels);
    void setBackground(qint32 colour);
    void setMonth(qint32 month);
    void setYear(qint32 year);
    void setTitleFont(const QString& name);
    void setTitleColour(qint32 colour);
    void setTitleFontSize(qint32 points);
    void setTitleBold(qint32 bold);
    void setLabelFont(const QString& name);
    void setLabelColour(qint32 colour);
    void setLabelFontSize(qint32 points);
    void setLabelBold(qint32 bold);
    void setDayFont(const QString& name);
    void setDayColour(qint32 colour);
    void setDayFontSize(qint32 points);
    void setDayBold(qint32 bold);
    void setTodayColour(qint32 colour);
    void setSurface(TextSurface& surface) { surface_ = &surface; }

    // Draws the calendar on the surface, which must measure in pixels.
    // Throws std::logic_error when no surface has been set.
    void draw();

    // Days of a month, and the weekday of its first day (0 Sunday to 6
    // Saturday). A month outside 1..12 counts on into the neighbouring
    // years (month 13 is January of the next year); years are astronomical
    // (year 0 is 1 BC) in the Gregorian calendar.
    static int daysInMonth(int year, int month);
    static int firstWeekday(int year, int month);

private:
    struct Colours {
        qint32 title;
        qint32 label;
        qint32 day;
        qint32 today;
    };
    struct Font {
        QString name;
        qint16 size = 0;
        bool bold = false;
    };

    // What a pass needs measured, the same for every pass.
    struct Measures {
        int year = 0;
        int month = 0;
        int column = 0;  // a day column's width
        QString heading;
        double headingWidth = 0;
        double headingHeight = 0;
        std::array<double, 7> labelWidths{};
        double labelHeight = 0;
        int rowHeight = 0;
        std::vector<QString> dayNumbers;
        std::vector<double> dayWidths;
    };

    Measures measure();
    void drawPass(int x, int y, const Colours& colours, const Measures& measures);
    void useFont(const Font& font);

    QDate today_;
    QString dateSeparator_;
    TextSurface* surface_ = nullptr;

    qint16 trimStyle_ = 0;
    qint16 trimDepth_ = 0;
    qint16 left_ = 0;
    qint16 top_ = 0;
    qint16 month_ = 0;
    qint16 year_ = 0;
    qint32 background_ = 0;
    qint32 titleColour_ = 0;
    qint32 labelColour_ = 0;
    qint32 dayColour_ = 0;
    qint32 todayColour_ = 0;
    Font titleFont_;
    Font labelFont_;
    Font dayFont_;
};

}  // namespace murvo::compose
