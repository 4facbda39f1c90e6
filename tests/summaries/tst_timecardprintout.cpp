// The printed timecard: a signed page per month, its heading and totals, the
// column heads again on a page that continues, rest days shaded.
#include "archives/Text.h"
#include "summaries/TimecardPrintout.h"

#include <QTest>
#include <QTimeZone>

using namespace orv;

namespace {

using P = TimecardPrintout;

// Spans "08:00-09:00  10:00-11:00 ..." on every day from `start` to `end`, `perDay` of them.
TimecardResult worked(const QDate& start, const QDate& end, int perDay)
{
    // Operations are emitted day by day in time order, each span's entry just before its exit.
    std::vector<ClockOp> ops;
    for (QDate d = start; d <= end; d = d.addDays(1))
        for (int i = 0; i < perDay; ++i)
            for (ClockKind k : {ClockKind::Entry, ClockKind::Exit}) {
                ClockOp& op = ops.emplace_back();
                // Span i enters at hour 8+2i and exits an hour later. With i = 1 the entry is at
                // 10:00 and the exit at 11:00, so every span is worth exactly one hour.
                op.at = clockSeconds(d, (8 + 2 * i + (k == ClockKind::Exit)) * 3600);
                op.kind = k;
                // Only the first span's entry carries the meal mark, so each day counts one meal
                // whatever perDay is.
                op.meal = i == 0 && k == ClockKind::Entry;
            }
    TimecardResult r;
    // The moment passed as now lies years after any interval used here, long after every
    // operation.
    r.card = pairWorkedHours(ops, start, end, realSeconds(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)));
    return r;
}

// Returns an empty string when the page has no object of that name, so a missing object fails the
// comparison instead of being dereferenced.
QString text(const report::PreparedPage& p, const char* name)
{
    const report::ReportObject* o = p.find(QString::fromLatin1(name));
    return o ? o->text : QString();
}

// One heading shared by every case. Its three fields reappear with their Italian labels on each
// month's first page.
const P::Heading Heading{QStringLiteral("ACME SRL"), QStringLiteral("ROSSI MARIO"), QStringLiteral("RSSMRA80A01H501U")};

} // namespace

class TestTimecardPrintout : public QObject {
    Q_OBJECT
private slots:
    void aSignedPagePerMonth();
    void restDaysShaded();
    void aLongMonthContinuesWithTheColumnHeads();
    void aLongListOfCorrectionsEndsWithTheSignatures();
};

void TestTimecardPrintout::aSignedPagePerMonth()
{
    // The interval starts and ends mid-month, so prepare must cut it into three month pages. Those
    // pages hold 17 days (the 15th to the 31st), then 30, then 10.
    const TimecardResult r = worked(QDate(2025, 3, 15), QDate(2025, 5, 10), 2);
    const report::PreparedReport rep = P::prepare(r, Heading);
    QCOMPARE(rep.pages.size(), 3);
    const QStringList periods{u"Periodo: dal 15/03/2025 al 31/03/2025"_qs, u"Periodo: dal 01/04/2025 al 30/04/2025"_qs,
                              u"Periodo: dal 01/05/2025 al 10/05/2025"_qs};
    // The expected count of Days objects on each page, one per calendar day of that page's slice.
    const QList<int> days{17, 30, 10};
    for (int i = 0; i < 3; ++i) {
        const report::PreparedPage& p = rep.pages[i];
        QCOMPARE(text(p, P::Title), u"CARTELLINO PRESENZE"_qs);
        QCOMPARE(text(p, P::Employer), u"Datore di lavoro: ACME SRL"_qs);
        QCOMPARE(text(p, P::Employee), u"Dipendente: ROSSI MARIO"_qs);
        QCOMPARE(text(p, P::FiscalCode), u"Codice fiscale: RSSMRA80A01H501U"_qs);
        QCOMPARE(text(p, P::Period), periods[i]);
        QCOMPARE(p.findAll(QString::fromLatin1(P::Days)).size(), days[i]);
        QCOMPARE(text(p, P::SignEmployee), u"Firma del dipendente"_qs);
        QCOMPARE(text(p, P::SignEmployer), u"Firma del datore di lavoro"_qs);
        // That month's totals: two hours a day, a meal a day.
        QStringList totals;
        for (const report::ReportObject* o : p.findAll(QString::fromLatin1(P::Totals)))
            totals += o->lines();
        QCOMPARE(totals.value(1), u"Ore lavorate:         %1:00"_qs.arg(2 * days[i]));
        QCOMPARE(totals.value(6), u"Pasti (giorni):       %1"_qs.arg(days[i]));
        // The signatures must end above the footer's top edge.
        QVERIFY(p.find(QString::fromLatin1(P::SignEmployer))->rect.bottom() <
                p.find(QString::fromLatin1(P::Footer))->rect.top());
        // Nothing corrected: no list, no legend.
        QVERIFY(!p.find(QString::fromLatin1(P::CorrectionsTitle)));
        QVERIFY(!p.find(QString::fromLatin1(P::Legend)));
    }
}

void TestTimecardPrintout::restDaysShaded()
{
    // A whole month with one span a day fits one page, so the shading is read from the first page
    // only.
    const TimecardResult r = worked(QDate(2025, 4, 1), QDate(2025, 4, 30), 1);
    const report::PreparedReport rep = P::prepare(r, Heading);
    QStringList shaded;
    // Only Days objects filled with RestDayFill are collected, each keyed by its leading dd/MM.
    for (const report::ReportObject* o : rep.pages.first().findAll(QString::fromLatin1(P::Days)))
        if (o->fill == P::RestDayFill)
            shaded << o->text.left(5);
    // Weekends, Easter Sunday and Monday, Liberation Day.
    QCOMPARE(shaded,
             (QStringList{"05/04", "06/04", "12/04", "13/04", "19/04", "20/04", "21/04", "25/04", "26/04", "27/04"}));
    QVERIFY(rep.linesOf(QString::fromLatin1(P::Days))[20].endsWith(u"Lunedì dell'Angelo"_qs));
}

void TestTimecardPrintout::aLongMonthContinuesWithTheColumnHeads()
{
    // Five spans a day take three lines a day: March does not fit one sheet.
    const TimecardResult r = worked(QDate(2025, 3, 1), QDate(2025, 4, 2), 5);
    const report::PreparedReport rep = P::prepare(r, Heading);
    // March needs two sheets and April a third. April starts its own page rather than filling the
    // rest of March's second sheet.
    QCOMPARE(rep.pages.size(), 3);
    const report::PreparedPage &first = rep.pages[0], &next = rep.pages[1], &april = rep.pages[2];
    QCOMPARE(text(first, P::Title), u"CARTELLINO PRESENZE"_qs);
    // Signatures and totals go only on a month's last page, so the first of two carries neither.
    QVERIFY(!first.find(QString::fromLatin1(P::SignEmployee)));
    QVERIFY(!first.find(QString::fromLatin1(P::Totals)));
    // A continuing page drops the title and carries a one-line reminder ending in (segue). It
    // repeats the column heads so its day lines stay readable.
    QVERIFY(!next.find(QString::fromLatin1(P::Title)));
    QCOMPARE(text(next, P::Continued), u"CARTELLINO PRESENZE - ROSSI MARIO - Marzo 2025 (segue)"_qs);
    QCOMPARE(text(next, P::Header), P::headerLine());
    QCOMPARE(text(first, P::Header), P::headerLine());
    QVERIFY(next.find(QString::fromLatin1(P::SignEmployee)));
    // No day is lost or repeated across the page break: the two parts add up to March's 31.
    QCOMPARE(first.findAll(QString::fromLatin1(P::Days)).size() + next.findAll(QString::fromLatin1(P::Days)).size(),
             31);
    QCOMPARE(text(april, P::Period), u"Periodo: dal 01/04/2025 al 02/04/2025"_qs);
    // Nothing runs into the footer.
    for (const report::PreparedPage& p : rep.pages)
        for (const report::ReportObject& o : p.items)
            if (o.name != QLatin1String(P::Footer))
                QVERIFY2(o.rect.bottom() <= p.find(QString::fromLatin1(P::Footer))->rect.top() + 1e-6,
                         qPrintable(o.name));
    // Index 3 is the card's fourth day. The empty check keeps an empty card from being indexed and
    // makes the size comparison fail instead.
    const QStringList lines = r.card.days.empty() ? QStringList() : P::dayLines(r.card, r.card.days[3]);
    QCOMPARE(lines.size(), 3);
    // Two spans fit on a line, so the first line holds the first two spans. The indented second
    // and third lines are trimmed before comparing.
    QCOMPARE(lines[1].trimmed(), u"12:00-13:00  14:00-15:00"_qs);
    QCOMPARE(lines[2].trimmed(), u"16:00-17:00"_qs);
}

void TestTimecardPrintout::aLongListOfCorrectionsEndsWithTheSignatures()
{
    // Two months with one span a day. Only March receives enough corrections to overflow its page.
    TimecardResult r = worked(QDate(2025, 3, 1), QDate(2025, 4, 30), 1);
    // Two a day in the first half of March, each two lines long; one in April.
    const QString reason = u"Richiesta scritta del dipendente consegnata in ufficio"_qs;
    // An eight-hour absence (480 minutes), printed as 8:00. Code 1 appears as Ferie and code 2 as
    // Malattia in the lines checked below.
    const auto absence = [](const QDate& day, int code) {
        CorrectionDeed d;
        d.kind = CorrectionKind::Absence;
        d.day = day;
        d.code = code;
        d.minutes = 480;
        return d;
    };
    for (int i = 0; i < 30; ++i) {
        // i / 2 puts two corrections on each of the first fifteen days: i = 0 and 1 land on the
        // 1st, i = 29 on the 15th.
        const QDate day(2025, 3, 1 + i / 2);
        // Both booleans are false only for i = 3, the second correction of the 2nd, which prints
        // as (revocata).
        r.corrections.push_back({day, i + 1, CorrectionKind::Absence, absence(day, 1), std::nullopt, reason,
                                 QDateTime(QDate(2025, 4, 1), QTime(9, 0)), u"admin@ufficio"_qs, i != 3, i != 3, day});
    }
    // April's single correction has its booleans set true and false, which prints as (non
    // applicata). Its short reason fits on one line.
    r.corrections.push_back({QDate(2025, 4, 2), 31, CorrectionKind::Absence, absence(QDate(2025, 4, 2), 2),
                             std::nullopt, u"Certificato"_qs, QDateTime(QDate(2025, 4, 3), QTime(9, 0)),
                             u"admin@ufficio"_qs, true, false, QDate(2025, 4, 2)});
    const report::PreparedReport rep = P::prepare(r, Heading);
    QCOMPARE(rep.pages.size(), 3); // March and the rest of its list, then April
    const report::PreparedPage &march = rep.pages[0], &more = rep.pages[1], &april = rep.pages[2];
    const auto all = [](const report::PreparedPage& p, const char* name) {
        return p.findAll(QString::fromLatin1(name));
    };
    QCOMPARE(all(march, P::Days).size(), 31);
    QCOMPARE(text(march, P::CorrectionsTitle), u"Correzioni del mese"_qs);
    QVERIFY(!march.find(QString::fromLatin1(P::SignEmployee)));
    QCOMPARE(text(more, P::Continued), u"CARTELLINO PRESENZE - ROSSI MARIO - Marzo 2025 (segue)"_qs);
    QVERIFY(!more.find(QString::fromLatin1(P::Header))); // no day table on it, so no day heads
    QCOMPARE(text(more, P::CorrectionsTitle), u"Correzioni del mese (segue)"_qs);
    QCOMPARE(text(more, P::CorrectionsHeader), P::correctionsHeaderLine());
    // The 30 March corrections are split between its two pages without loss or repetition.
    QCOMPARE(all(march, P::Corrections).size() + all(more, P::Corrections).size(), 30);
    // On the continuing page, the list ends above the signatures.
    QVERIFY(all(more, P::Corrections).last()->rect.bottom() <
            more.find(QString::fromLatin1(P::SignEmployee))->rect.top());
    // Each entry whole, in order, its reason wrapped in its column.
    const QStringList lines = rep.linesOf(QString::fromLatin1(P::Corrections));
    // Each March reason wraps to two lines and April's fits in one: 2 × 30 + 1 = 61.
    QCOMPARE(lines.size(), 2 * 30 + 1);
    QCOMPARE(lines[0], u"01/03/2025  Ferie 8:00                                    Richiesta scritta del dipendente    "
                       u"01/04/2025 09:00  admin@ufficio"_qs);
    // The wrapped rest of the reason is indented 58 spaces, the column where the reason begins.
    QCOMPARE(lines[1], QString(58, u' ') + u"consegnata in ufficio"_qs);
    QVERIFY(lines[6].startsWith(u"02/03/2025  Ferie 8:00 (revocata)  "_qs));
    QVERIFY(lines.last().startsWith(u"02/04/2025  Malattia 8:00 (non applicata)  "_qs));
    QCOMPARE(all(april, P::Corrections).size(), 1);
    QVERIFY(april.find(QString::fromLatin1(P::SignEmployee)));
    // The 1e-6 allowance absorbs floating-point rounding where an object ends exactly at the
    // footer's top.
    for (const report::PreparedPage& p : rep.pages)
        for (const report::ReportObject& o : p.items)
            if (o.name != QLatin1String(P::Footer))
                QVERIFY2(o.rect.bottom() <= p.find(QString::fromLatin1(P::Footer))->rect.top() + 1e-6,
                         qPrintable(o.name));
}

QTEST_MAIN(TestTimecardPrintout)
#include "tst_timecardprintout.moc"
