// The lines of the summary's printout.
#include "SummaryRules.h"

#include "archives/Text.h"

namespace orv {

// The employee text is trimmed before it follows the fixed title.
QString summaryPrintTitle(QStringView employee)
{
    return QStringLiteral("Riepilogo presenze del dipendente ") + trimmed(employee);
}

// Returns a copy of the lines with a dashed rule, the trimmed interval and the trimmed total
// appended.
QStringList summaryPrintLines(const QStringList& lines, QStringView interval, QStringView total)
{
    QStringList out = lines;
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimmed(interval)
        << QStringLiteral("TOTALE OPERAZIONI:  ") + trimmed(total);
    return out;
}

} // namespace orv
