/*
 * Turns the new-correction form's inputs into a Correction, or into an Italian message saying what
 * to fix.
 */
#include "NewCorrection.h"

#include "archives/Minutes.h"
#include "archives/Text.h"

namespace orv {

// A weekday's share of the weekly hours, rounded down: 2400 minutes a week gives 480.
int defaultAbsenceMinutes(const PayrollSettings& pay) { return pay.weeklyMinutes / 5; }

CorrectionDraft operationDraft(const QDate& day, bool entry, QStringView time, bool nextDay)
{
    const QString t = trimmed(time);
    Correction c;
    c.day = day;
    c.kind = CorrectionKind::AddOperation;
    c.entry = entry;
    c.minuteOfDay = parseMinutes(t, 24 * 60 - 1);
    // The flag is dropped where mayFallOnNextDay rejects it for this kind of operation.
    c.nextDay = mayFallOnNextDay(entry) && nextDay;
    if (c.minuteOfDay < 0)
        return {{}, QStringLiteral("Indicare l'ora dell'operazione nella forma hh:mm, ad esempio 17:30."), t.isEmpty()};
    return {c, {}};
}

CorrectionDraft absenceDraft(const QDate& day, int code, QStringView length)
{
    const QString t = trimmed(length);
    Correction c;
    c.day = day;
    c.kind = CorrectionKind::Absence;
    c.code = code;
    c.minutes = parseMinutes(t, 24 * 60);
    // The reason is checked before the length, so its message comes first.
    if (code < 1 || code > AbsenceCodeCount)
        return {{}, QStringLiteral("Scegliere la causale dell'assenza.")};
    if (c.minutes <= 0)
        return {{}, QStringLiteral("Indicare le ore di assenza nella forma h:mm, da 0:01 a 24:00."), t.isEmpty()};
    return {c, {}};
}

} // namespace orv
