#include "Clock.h"

#include <QTimeZone>

namespace orv {

namespace {

QDateTime& frozen()
{
    static QDateTime at; // invalid: the system clock
    return at;
}

const QTimeZone& romeZone()
{
    static const QTimeZone zone("Europe/Rome");
    return zone;
}

// Without a time-zone database (a minimal container): the European rule,
// summer time from the last Sunday of March to the last Sunday of October,
// changing at 01:00 UTC.
int romeOffset(const QDateTime& at)
{
    const int year = at.toUTC().date().year();
    const auto change = [year](int month) {
        const QDate last(year, month, 31);
        return QDateTime(last.addDays(-(last.dayOfWeek() % 7)), QTime(1, 0), Qt::UTC);
    };
    return at >= change(3) && at < change(10) ? 7200 : 3600;
}

} // namespace

QDateTime Clock::inRome(const QDateTime& at)
{
    if (!at.isValid())
        return at;
    return romeZone().isValid() ? at.toTimeZone(romeZone()) : at.toOffsetFromUtc(romeOffset(at));
}

QDateTime Clock::now()
{
    const QDateTime& f = frozen();
    return inRome(f.isValid() ? f : QDateTime::currentDateTimeUtc());
}

QDateTime Clock::rome(const QDate& date, const QTime& time)
{
    if (romeZone().isValid())
        return QDateTime(date, time, romeZone());
    const QDateTime standard(date, time, Qt::OffsetFromUTC, 3600);
    return QDateTime(date, time, Qt::OffsetFromUTC, romeOffset(standard));
}

FixedClock::FixedClock(const QDateTime& at) { frozen() = at; }
FixedClock::~FixedClock() { frozen() = QDateTime(); }
void FixedClock::set(const QDateTime& at) { frozen() = at; }
void FixedClock::advanceSecs(qint64 secs) { frozen() = frozen().addSecs(secs); }

} // namespace orv
