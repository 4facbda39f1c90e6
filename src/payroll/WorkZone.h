#pragma once
// The zone whose wall clock the records hold (Rome unless a caller says
// otherwise), whatever zone the host's clock is set to: a server image or a
// container often runs in UTC.
#include "archives/PayrollSettings.h"

#include <QByteArray>
#include <QDateTime>

namespace orv {

// `at` as the zone's clocks read it: its date() and time() are what a record stores.
QDateTime inWorkZone(const QDateTime& at, const QByteArray& zone = PayrollSettings::DefaultZone);

// The instant at which the zone's clocks show `date` and `time` (a time the
// clocks skip is read as standard time).
QDateTime workZoneTime(const QDate& date, const QTime& time, const QByteArray& zone = PayrollSettings::DefaultZone);

} // namespace orv
