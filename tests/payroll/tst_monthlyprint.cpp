/*
 * Checks how a hand-built MonthlyResult is laid out. monthlyRows gives one string list per
 * employee and then a total row, while monthlyPrintLines gives the printed sheet's text lines and
 * monthlyPrintTitle gives its heading.
 */
#include "payroll/MonthlyPrint.h"

#include <QTest>

using namespace orv;

namespace {

// Builds totals in which every worked minute is ordinary, there is a day for each whole 480
// minutes and there is one meal; the last two figures go to absence codes 0 and 1. For 6000
// minutes the integer division gives 12 days, not 12.5.
TimecardTotals totals(int worked, int ferie, int malattia)
{
    TimecardTotals t;
    t.daysWorked = worked / 480;
    t.minutes.worked = t.minutes.ordinary = worked;
    t.minutes.absent[0] = ferie;
    t.minutes.absent[1] = malattia;
    t.meals = 1;
    return t;
}

} // namespace

class TestMonthlyPrint : public QObject {
    Q_OBJECT
private slots:
    // Only the codes the month has get a column, after "Festive", even where an employee has none.
    void rows()
    {
        MonthlyResult r;
        r.rows.push_back({u"ROSSI"_qs, u"MARIO"_qs, u"RSSMRA80A01H501U"_qs, totals(6000, 480, 0)});
        r.rows.push_back({u"VERDI"_qs, u"ANNA"_qs, u"VRDNNA80A41H501X"_qs, totals(480, 0, 0)});
        r.total = r.rows[0].totals;
        r.total += r.rows[1].totals;
        const QList<QStringList> rows = monthlyRows(r);
        QCOMPARE(rows.size(), 3);
        // The names, 12 days, 100:00 worked and ordinary, three empty hour columns, then the
        // single absence column with 8:00, one meal and no anomalies.
        QCOMPARE(rows[0],
                 (QStringList{u"ROSSI"_qs, u"MARIO"_qs, u"RSSMRA80A01H501U"_qs, u"12"_qs, u"100:00"_qs, u"100:00"_qs,
                              u"0:00"_qs, u"0:00"_qs, u"0:00"_qs, u"8:00"_qs, u"1"_qs, u"0"_qs}));
        QCOMPARE(rows[1][3 + MonthlyAbsencesAt], u"0:00"_qs);
        // The total row sums both employees: 12 + 1 days and 6000 + 480 minutes, printed as
        // 108:00.
        QCOMPARE(rows[2].mid(0, 5), (QStringList{u"TOTALE"_qs, QString(), QString(), u"13"_qs, u"108:00"_qs}));
        // With no employees there is not even a total row.
        QVERIFY(monthlyRows(MonthlyResult{}).isEmpty());
    }

    // The sheet has no absence columns: they go on a line of their own.
    void printLines()
    {
        MonthlyResult r;
        r.rows.push_back({u"ROSSI"_qs, u"MARIO"_qs, u"RSSMRA80A01H501U"_qs, totals(480, 960, 480)});
        r.total = r.rows[0].totals;
        const QStringList lines = monthlyPrintLines(r);
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines[1].startsWith(u"ROSSI "_qs));
        QVERIFY(lines[1].endsWith(u"   8:00    0:00    0:00    0:00     1     0"_qs));
        // The 960 and 480 absence minutes print as 16:00 and 8:00, on a line indented by 23
        // blanks.
        QCOMPARE(lines[2], QString(23, u' ') + u"Assenze: Ferie 16:00, Malattia 8:00"_qs);
        QCOMPARE(lines.last(), u"DIPENDENTI IN ELENCO:  1"_qs);
        QCOMPARE(monthlyPrintTitle(2026, 3), u"Riepilogo mensile delle ore lavorate - Marzo 2026"_qs);
    }
};

QTEST_GUILESS_MAIN(TestMonthlyPrint)
#include "tst_monthlyprint.moc"
