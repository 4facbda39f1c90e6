#pragma once
// The plain listing printed by the search, expired contracts, activity list and
// attendance summary screens: a title, then the lines in a monospaced body on A4
// landscape, then "Stampa eseguita in data <date>". A body taller than a page
// continues on the next pages and the footer follows its last line.
//
// Usage from a screen:
//     orv::ListPrintout::print(this, title, lstRisultati_items);
// The template is rebuilt for every print, so printing twice prints the same
// pages twice.
#include "platform/report/Report.h"

#include <QStringList>

class QWidget;

namespace orv {

class ListPrintout {
public:
    // Object and band names of the template.
    static constexpr const char* Title = "txtTitolo";
    static constexpr const char* Body = "txtRiepilogo";
    static constexpr const char* Footer = "txtPagina";
    static constexpr const char* MasterBand = "MasterData";

    // One listing line of 8 pt Courier New, and the band's room below the body,
    // in engine units (1/96 inch).
    static constexpr double LineUnits = 12.822;
    static constexpr double BandExtraUnits = 10;

    // The template frxReport as designed: title "Riepilogo", an empty body.
    static report::Report makeTemplate();
    // Sets the title, the body lines and the heights that follow from them.
    static void fill(report::Report& report, const QString& title, const QStringList& lines);
    // Filled template, laid out at the clock's current time. `document` names
    // the printout (the print dialog offers it as the PDF file's name).
    static report::PreparedReport prepare(const QString& title, const QStringList& lines,
                                          const QString& document = QString());
    // Fills, prepares and prints through the print dialog (printing seam in tests).
    // Whether the user printed or cancelled is not the caller's business, but it is returned.
    static bool print(QWidget* parent, const QString& title, const QStringList& lines, const QString& document);
};

} // namespace orv
