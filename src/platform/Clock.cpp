/*
 * Clock::now() and FixedClock share one stored instant: while it is valid, now() reads it in Rome;
 * otherwise it reads the current UTC time in Rome.
 */
#include "Clock.h"

#include "payroll/WorkZone.h"

namespace orv {

namespace {

QDateTime& frozen()
{
    static QDateTime at; // invalid: the system clock
    return at;
}

} // namespace

QDateTime Clock::inRome(const QDateTime& at) { return inWorkZone(at); }

QDateTime Clock::now()
{
    const QDateTime& f = frozen();
    return inRome(f.isValid() ? f : QDateTime::currentDateTimeUtc());
}

QDateTime Clock::rome(const QDate& date, const QTime& time) { return workZoneTime(date, time); }

FixedClock::FixedClock(const QDateTime& at) { frozen() = at; }
// Resets to the system clock, not to any earlier frozen instant.
FixedClock::~FixedClock() { frozen() = QDateTime(); }
void FixedClock::set(const QDateTime& at) { frozen() = at; }
void FixedClock::advanceSecs(qint64 secs) { frozen() = frozen().addSecs(secs); }

} // namespace orv
