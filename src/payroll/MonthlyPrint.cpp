/*
 * Turns the month's results into text. monthlyFigures formats one row's numbers, adding a column
 * for each absence code that has minutes in the month passed; the list rows all pass the overall
 * totals, so every row has the same columns. The printout instead uses fixed-width columns with no
 * absence columns and puts an employee's absences on an indented line below.
 */
#include "MonthlyPrint.h"

#include "Wording.h"

namespace orv {

namespace {

QString fixed(const QString& s, int width, bool right = false)
{
    // The true argument truncates: Francesca at width 5 becomes Franc.
    return right ? s.rightJustified(width, u' ', true) : s.leftJustified(width, u' ', true);
}

// The figures of the printout: no absence columns.
QStringList printFigures(const TimecardTotals& t) { return monthlyFigures(t, PayMinutes{}); }

} // namespace

QStringList monthlyFigures(const TimecardTotals& t, const PayMinutes& month)
{
    const PayMinutes& m = t.minutes;
    QStringList out{QString::number(t.daysWorked), durationText(m.worked), durationText(m.ordinary),
                    durationText(m.overtime),      durationText(m.night),  durationText(m.festive)};
    for (int c = 0; c < AbsenceCodeCount; ++c)
        if (month.absent[size_t(c)] > 0)
            out << durationText(m.absent[size_t(c)]);
    return out << QString::number(t.meals) << QString::number(t.anomalyDays);
}

QList<QStringList> monthlyRows(const MonthlyResult& r)
{
    QList<QStringList> rows;
    const PayMinutes& all = r.total.minutes;
    for (const MonthlyRow& m : r.rows)
        rows << QStringList{m.cognome, m.nome, m.codFisc} + monthlyFigures(m.totals, all);
    if (!r.rows.empty())
        rows << QStringList{QStringLiteral("TOTALE"), QString(), QString()} + monthlyFigures(r.total, all);
    return rows;
}

QString monthlyPrintTitle(int year, int month)
{
    return QStringLiteral("Riepilogo mensile delle ore lavorate - ") + italianMonth(month) + u' ' +
           QString::number(year).rightJustified(4, u'0');
}

QStringList monthlyPrintLines(const MonthlyResult& r)
{
    const auto line = [](const QString& cognome, const QString& nome, const QString& cf, const QStringList& f) {
        QString out = fixed(cognome, 22) + u' ' + fixed(nome, 16) + u' ' + fixed(cf, 16);
        // Eight columns: days, worked, ordinary, overtime, night, festive, meals, anomalies; the
        // names take 22 + 1 + 16 + 1 + 16 = 56 characters and these columns 57 more.
        const int widths[] = {4, 7, 7, 7, 7, 7, 5, 5};
        for (qsizetype i = 0; i < f.size() && i < qsizetype(std::size(widths)); ++i)
            out += u' ' + fixed(f[i], widths[i], true);
        return out;
    };
    QStringList out{
        line(QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Codice fiscale"),
             {QStringLiteral("Gg"), QStringLiteral("Ore"), QStringLiteral("Ord."), QStringLiteral("Str."),
              QStringLiteral("Nott."), QStringLiteral("Fest."), QStringLiteral("Pasti"), QStringLiteral("Anom.")})};
    const auto absences = [&out](const TimecardTotals& t) {
        // Indented past the surname column: its 22 characters and the blank after them.
        if (const QString a = absencesText(t.minutes); !a.isEmpty())
            out << QString(23, u' ') + QStringLiteral("Assenze: ") + a;
    };
    for (const MonthlyRow& m : r.rows) {
        out << line(m.cognome, m.nome, m.codFisc, printFigures(m.totals));
        absences(m.totals);
    }
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << line(QStringLiteral("TOTALE"), QString(), QString(), printFigures(r.total));
    absences(r.total);
    // Counts employees, not the TOTALE line.
    out << QStringLiteral("DIPENDENTI IN ELENCO:  ") + QString::number(r.rows.size());
    return out;
}

} // namespace orv
