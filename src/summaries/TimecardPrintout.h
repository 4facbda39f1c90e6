#pragma once
// The timecard to sign: A4 portrait, one month at a time. Every month of the
// interval starts a page of its own with the heading (title, employer,
// employee, fiscal code, that month's period), one line per day with
// weekends and holidays shaded, the month's totals and the two signature
// lines; a month that does not fit continues on a page that repeats the
// column heads. A corrected day is marked "*", with the legend under the
// totals; the month's corrections are listed above the signatures, going on
// to a following page when they do not fit. The print date is at the foot of
// every sheet.
#include "payroll/Timecards.h"
#include "platform/report/Report.h"

#include <QStringList>

class QWidget;

namespace orv {

class TimecardPrintout {
public:
    static constexpr const char* Title = "txtTitolo";
    static constexpr const char* Employer = "txtDatore";
    static constexpr const char* Employee = "txtDipendente";
    static constexpr const char* FiscalCode = "txtCodFisc";
    static constexpr const char* Period = "txtPeriodo";
    static constexpr const char* Continued = "txtSegue"; // heads a page that continues a month
    static constexpr const char* Header = "txtIntestazione";
    static constexpr const char* Days = "txtGiorni"; // one box per day
    static constexpr const char* Totals = "txtTotali";
    static constexpr const char* Legend = "txtLegenda";
    static constexpr const char* CorrectionsTitle = "txtTitoloCorrezioni";
    static constexpr const char* CorrectionsHeader = "txtIntestazioneCorrezioni";
    static constexpr const char* Corrections = "txtCorrezioni"; // one box per correction
    static constexpr const char* SignEmployee = "txtFirmaDipendente";
    static constexpr const char* SignEmployer = "txtFirmaDatore";
    static constexpr const char* Footer = "txtPagina";
    static constexpr double LineMm = 4.0; // one line of the day table
    static const QColor RestDayFill;      // weekends and holidays

    struct Heading {
        QString employer, employee, codFisc;
    };

    // The day table as printed: a header line, then each day's lines (a second
    // one when its spans or notes do not fit their column).
    static QString headerLine();
    static QStringList dayLines(const Timecard& card, const WorkDay& day);
    // Eight lines of hours, meals and anomalies, then the absence hours and those of each code that occurs.
    static QStringList totalLines(const TimecardTotals& totals);
    static QString correctionsHeaderLine();
    static QStringList correctionLines(const CorrectionLine& c);

    static report::PreparedReport prepare(const TimecardResult& r, const Heading& heading);
    static bool print(QWidget* parent, const TimecardResult& r, const Heading& heading);
};

} // namespace orv
