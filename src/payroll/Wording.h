#pragma once
// The payroll's Italian wording, in one place: the words of the timecards, the
// monthly summary, the corrections and the printouts. Minutes and times of day
// are written by archives/Minutes.h, the one form the files use too.
#include "Corrections.h"
#include "WorkedHours.h"
#include "archives/Minutes.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace orv {

// "08:01-12:30"; an exit alone "?-17:01", an entry alone "08:01-?".
QString spanText(const WorkSpan& span);
// The day's spans one by one, and joined by two blanks: "08:01-12:30  13:28-17:01".
QStringList daySpanTexts(const Timecard& card, const WorkDay& day);
// The day's spans joined by two blanks: "08:01-12:30  13:28-17:01".
QString daySpansText(const Timecard& card, const WorkDay& day);
// Blank for zero: the day cells of a table.
QString dayMinutesText(int minutes);
// The day's absences by code: "Ferie 8:00", several joined by ", "; empty when none.
QString absencesText(const PayMinutes& minutes);
QStringList absenceTexts(const PayMinutes& minutes); // the same, one by one
// "Uscita mancante, Ingresso mancante"; "In servizio" when only that.
QString dayFlagsText(quint8 flags);
QStringList dayFlagTexts(quint8 flags); // the same, one by one
// "Lunedì" ... "Domenica".
QString italianWeekday(const QDate& date);
// The weekday, and the holiday's name on a public holiday: "Lunedì (Lunedì dell'Angelo)".
QString dayName(const WorkDay& day);
// "Gennaio" ... "Dicembre".
QString italianMonth(int month);

// What a correction did: "Aggiunta uscita alle 17:30", "Ferie 8:00", "Annullato
// l'ingresso delle 08:31:12", "Revocata la correzione n. 3 (Ferie 8:00)", with
// "(con effetto sul 01/04/2026)" when listed under a day it changes.
QString correctionText(const CorrectionLine& line);
QString deedText(const CorrectionDeed& deed);

} // namespace orv
