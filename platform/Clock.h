#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace murvo::platform {

// The program's only source of "now", so that tests can step time.
class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time in whole seconds.
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// A clock that shows what it is told, for tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start) : now_(start) {}
    QDateTime now() const override { return now_; }
    void set(QDateTime when) { now_ = when; }
    void advance(qint64 seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
};

// Whole seconds from a to b (negative when b is earlier).
qint64 secondsBetween(const QDateTime& a, const QDateTime& b);

// The regional text form of a date-time: the locale's short date with a
// four-digit year, then its time with seconds (no time zone).
QString dateTimeToText(const QDateTime& when);
// Reads the regional text form back (ISO 8601 is accepted as well); nothing
// when the text is no date-time in either form.
std::optional<QDateTime> dateTimeFromText(const QString& text);

}  // namespace murvo::platform
