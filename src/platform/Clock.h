#pragma once
// The only source of the current date and time. Tests freeze it with a
// FixedClock (RAII), which can also be moved on.
#include <QDateTime>

namespace orv {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
};

class FixedClock {
public:
    explicit FixedClock(const QDateTime& at);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const QDateTime& at);
    void advanceSecs(qint64 secs);
};

} // namespace orv
