#pragma once
// The only source of the current date and time. Tests freeze it with a
// FixedClock (RAII), which can also be moved on.
//
// The records hold the wall time of Rome, whatever zone the workstation's
// clock is set to (a server image or a container often runs in UTC): now()
// gives the clock's instant as Rome reads it, so its date() and time() are
// what a record stores.
#include <QDateTime>

namespace orv {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // The instant at which Rome's clocks show `date` and `time` (a time the
    // clocks skip is read as standard time).
    static QDateTime rome(const QDate& date, const QTime& time);
    // `at` as Rome reads it.
    static QDateTime inRome(const QDateTime& at);
};

class FixedClock {
public:
    // `at` is an instant: Clock::rome() makes one from Rome's wall time.
    explicit FixedClock(const QDateTime& at);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const QDateTime& at);
    void advanceSecs(qint64 secs);
};

} // namespace orv
