#include "StampCalendar.h"

#include "CalendarStamp.h"
#include "platform/Screen.h"

namespace murvo::compose {

namespace {

constexpr qint32 rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

// Puts the surface back in twips however the drawing ends.
class PixelUnitScope {
public:
    explicit PixelUnitScope(TextSurface& surface) : surface_(surface) { surface_.setUnit(SurfaceUnit::Pixels); }
    ~PixelUnitScope() { surface_.setUnit(SurfaceUnit::Twips); }
    PixelUnitScope(const PixelUnitScope&) = delete;
    PixelUnitScope& operator=(const PixelUnitScope&) = delete;

private:
    TextSurface& surface_;
};

}  // namespace

QString dateSeparator(const QLocale& locale) {
    for (const QChar ch : locale.dateFormat(QLocale::ShortFormat)) {
        // Letters are pattern fields, quotes open literals; spaces and
        // direction marks only pad the real separator.
        if (ch.isLetterOrNumber() || ch.isSpace() || ch == QLatin1Char('\'') || ch.category() == QChar::Other_Format)
            continue;
        return QString(ch);
    }
    return QStringLiteral("/");
}

void StampCalendar(TextSurface& Pic1, const QDate& today, const QString& dateSeparator) {
    const PixelUnitScope pixels(Pic1);
    const QString arial = QStringLiteral("Arial");

    clsCalendarStamp stamp(today, dateSeparator);
    stamp.setBackground(rgb(0, 0, 0));
    stamp.setBackgroundTrimS(1);
    stamp.setTrimSDepth(1);
    // The centre of the surface in its own pixels: the screen's centre at any dpi.
    stamp.setLeft(qint32(platform::roundHalfEven(Pic1.widthTwips() / 2 / Pic1.twipsPerPixelX())));
    stamp.setTop(qint32(platform::roundHalfEven(Pic1.heightTwips() / 2 / Pic1.twipsPerPixelY())));
    stamp.setCalendarMonth(today.month());
    stamp.setCalendarYear(today.year());
    stamp.setSurface(Pic1);
    stamp.setDayBold(true);
    stamp.setDayColor(rgb(220, 220, 220));
    stamp.setDayFont(arial);
    stamp.setDayFontSize(18);
    stamp.setLabelBold(true);
    stamp.setLabelColor(rgb(255, 255, 220));
    stamp.setLabelFont(arial);
    stamp.setLabelFontSize(18);
    stamp.setTitleBold(true);
    stamp.setTitleColor(rgb(230, 230, 255));
    stamp.setTitleFont(arial);
    stamp.setTitleFontSize(24);
    stamp.setTodayColor(rgb(255, 130, 155));
    stamp.DrawCalendar();
}

}  // namespace murvo::compose
