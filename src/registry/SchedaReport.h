#pragma once
// The printed employee card ("Scheda informativa", repScheda): one A4 portrait
// sheet with a title, 24 label/value rows and a footer with the time of the
// print. It is built from the texts on the card screen, so it shows unsaved
// edits, and it carries the access password in clear for the employee.
#include "platform/report/Report.h"
#include "registry/SchedaRules.h"

namespace orv {

struct SchedaRow {
    QString label;
    QString value;
};

namespace Scheda {
constexpr int RowCount = 24;
// The row of the access password, which the barcode beside it repeats.
constexpr int PasswordRow = 8;
inline const char* const Title = "SCHEDA INFORMATIVA DEL DIPENDENTE";

// The 24 rows in print order; every field text is trimmed, separators are kept
// even around empty fields.
QList<SchedaRow> rows(const CardText& text);
// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss".
QString footer(const QDateTime& now);

// The template as designed ("Titolo Scheda", "Campo 1" ... "Termine scheda").
report::Report makeTemplate();
// Writes title, rows and footer into the template.
void fill(report::Report& report, const QList<SchedaRow>& rows, const QDateTime& now);
// Row objects are named titCampoNN / txtCampoNN, NN from 01 to 24.
QString labelObject(int row);
QString valueObject(int row);
} // namespace Scheda

} // namespace orv
