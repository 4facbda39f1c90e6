#include "WorkZone.h"

#include <QTimeZone>

namespace orv {

namespace {

QTimeZone zoneNamed(const QByteArray& zone)
{
    static const QTimeZone rome(PayrollSettings::DefaultZone); // asked for on every clock reading
    return zone == PayrollSettings::DefaultZone ? rome : QTimeZone(zone);
}

// Without a time-zone database (a minimal container): Rome's European rule,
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

QDateTime inWorkZone(const QDateTime& at, const QByteArray& zone)
{
    if (!at.isValid())
        return at;
    const QTimeZone tz = zoneNamed(zone);
    return tz.isValid() ? at.toTimeZone(tz) : at.toOffsetFromUtc(romeOffset(at));
}

QDateTime workZoneTime(const QDate& date, const QTime& time, const QByteArray& zone)
{
    const QTimeZone tz = zoneNamed(zone);
    if (tz.isValid())
        return QDateTime(date, time, tz);
    const QDateTime standard(date, time, Qt::OffsetFromUTC, 3600);
    return QDateTime(date, time, Qt::OffsetFromUTC, romeOffset(standard));
}

} // namespace orv
