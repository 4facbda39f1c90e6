#pragma once
// The monthly timecard to sign: A4 portrait, "CARTELLINO PRESENZE", the
// employee, fiscal code and period, one line per day, the totals, the two
// signature lines and the print date at the foot of every sheet. A month
// fits one page; longer periods continue on the next ones.
#include "Timecards.h"
#include "platform/report/Report.h"

#include <QStringList>

class QWidget;

namespace orv {

class TimecardPrintout {
public:
    static constexpr const char* Title = "txtTitolo";
    static constexpr const char* Employee = "txtDipendente";
    static constexpr const char* FiscalCode = "txtCodFisc";
    static constexpr const char* Period = "txtPeriodo";
    static constexpr const char* Header = "txtIntestazione";
    static constexpr const char* Days = "txtGiorni";
    static constexpr const char* Totals = "txtTotali";
    static constexpr const char* SignEmployee = "txtFirmaDipendente";
    static constexpr const char* SignEmployer = "txtFirmaDatore";
    static constexpr const char* Footer = "txtPagina";
    static constexpr double LineMm = 4.0; // one day line

    // The day table as printed: a header line, then one fixed-width line per day.
    static QString headerLine();
    static QStringList dayLines(const Timecard& card);
    static QStringList totalLines(const TimecardTotals& totals);

    static report::Report makeTemplate();
    static report::PreparedReport prepare(const TimecardResult& r, const QString& employee, const QString& codFisc);
    static bool print(QWidget* parent, const TimecardResult& r, const QString& employee, const QString& codFisc);
};

} // namespace orv
