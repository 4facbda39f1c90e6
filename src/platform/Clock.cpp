#include "Clock.h"

namespace orv {

namespace {
QDateTime& frozen()
{
    static QDateTime at; // invalid: the system clock
    return at;
}
} // namespace

QDateTime Clock::now()
{
    const QDateTime& f = frozen();
    return f.isValid() ? f : QDateTime::currentDateTime();
}

FixedClock::FixedClock(const QDateTime& at) { frozen() = at; }
FixedClock::~FixedClock() { frozen() = QDateTime(); }
void FixedClock::set(const QDateTime& at) { frozen() = at; }
void FixedClock::advanceSecs(qint64 secs) { frozen() = frozen().addSecs(secs); }

} // namespace orv
