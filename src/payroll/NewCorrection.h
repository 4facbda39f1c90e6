#pragma once
// The rules of a correction being typed, before it is written: what may be
// given, what is proposed, and the words when something is missing or wrong.
#include "archives/CorrectionFile.h"
#include "archives/PayrollSettings.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace orv {

struct CorrectionDraft {
    std::optional<Correction> correction; // set when it may be written
    QString problem;                      // otherwise, why not
    bool untouched = false;               // only that nothing was given yet: a hint, not a fault
};

// Only an exit may fall on the next day: the end of a night shift.
constexpr bool mayFallOnNextDay(bool entry) { return !entry; }
// The hours an absence stands for when the administrator types none: a day's
// share of the ordinary week over five working days.
int defaultAbsenceMinutes(const PayrollSettings& pay);

// An operation added at `time` ("hh:mm" or "h:mm", blanks around allowed);
// `nextDay` counts only for an exit.
CorrectionDraft operationDraft(const QDate& day, bool entry, QStringView time, bool nextDay);
// An absence of `length` ("h:mm", from 0:01 to 24:00) for `code` (1..AbsenceCodeCount).
CorrectionDraft absenceDraft(const QDate& day, int code, QStringView length);

} // namespace orv
