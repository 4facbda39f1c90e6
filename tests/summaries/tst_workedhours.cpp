// The pairing of entries and exits into worked hours, one table row per rule.
#include "archives/Text.h"
#include "summaries/WorkedHours.h"

#include <QTest>
#include <algorithm>
#include <map>
#include <optional>
#include <random>

using namespace orv;

namespace {

// "dd/mm/yyyy hh:mm[:ss] I|U|X[ M]" separated by ";": I entry, U exit, X
// anything else, M canteen. Kept in the order written (file order).
std::vector<ClockOp> ops(const QString& text)
{
    std::vector<ClockOp> out;
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        // simplified() squeezes runs of blanks so single-space splitting works. p[0] is the date,
        // p[1] the time and p[2] the kind letter.
        const QStringList p = item.simplified().split(u' ');
        const QDate d = parseDate(p[0]);
        // Times with seconds are tried first. An item like 08:01:59 parses here, while 12:30 falls
        // through to the shorter format.
        QTime t = QTime::fromString(p[1], QStringLiteral("hh:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(p[1], QStringLiteral("hh:mm"));
        ClockOp op;
        op.at = clockSeconds(d, t.msecsSinceStartOfDay() / 1000);
        op.kind = p[2] == u"I" ? ClockKind::Entry : p[2] == u"U" ? ClockKind::Exit : ClockKind::Other;
        // The meal mark is optional, so the token count is checked before a fourth token is read.
        op.meal = p.size() > 3 && p[3] == u"M";
        out.push_back(op);
    }
    return out;
}

// Parses a bare moment by tagging it with the X kind, so the table's now column follows the same
// date and time rules as the operations.
qint64 at(const QString& text) { return ops(text + QStringLiteral(" X")).front().at; }

// Every day with something on it: "dd/mm spans|worked|meals|flags".
QStringList shown(const Timecard& c)
{
    // Days with no span, meal or flag are left out, so each expected list names only the days a
    // case touches.
    QStringList out;
    for (const WorkDay& d : c.days)
        if (d.spanCount || d.meals || d.flags)
            out << d.date.toString(QStringLiteral("dd/MM ")) + daySpansText(c, d) + u'|' + workedText(d.worked) + u'|' +
                       QString::number(d.meals) + u'|' + dayFlagsText(d.flags);
    return out;
}

QString totals(const Timecard& c)
{
    // Days worked, total worked time, meals and anomaly days, in the order of the table's last
    // column.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(c.totals.daysWorked)
        .arg(workedText(c.totals.worked))
        .arg(c.totals.meals)
        .arg(c.totals.anomalyDays);
}

// The pairing written the plainest way, to hold the real one to: a stably
// sorted copy walked with the open entry at hand; each span is noted with the
// day it belongs to and handed out to the days at the end.
Timecard referencePairing(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now)
{
    // Start and end are recorded even when the interval is rejected, leaving a card with no days.
    Timecard card;
    card.start = start;
    card.end = end;
    if (!start.isValid() || !end.isValid() || end < start)
        return card;
    // A stable sort keeps operations with equal moments in file order, which the rows with equal
    // moments rely on.
    std::stable_sort(ops.begin(), ops.end(), [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; });
    // Days are compared as Julian day numbers, and op.at / 86400 is taken on the same scale.
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    struct Noted {
        qint64 day;
        WorkSpan span;
        quint8 flag;
    };
    std::vector<Noted> noted;
    std::map<qint64, int> meals;
    std::map<qint64, quint8> flags;
    std::optional<ClockOp> open;
    for (const ClockOp& op : ops) {
        const qint64 day = op.at / 86400;
        // The walk also covers the day before and the day after the interval. This lets a night
        // shift started the day before find its exit, and one ending the day after close. Anything
        // farther away is skipped as if it were not in the file.
        if (day < first - 1 || day > last + 1)
            continue;
        // Meals and flags are also kept for the two extra days, but only days of the interval are
        // read out at the end.
        meals[day] += op.meal;
        // An Other operation neither closes nor breaks an open entry; it only flags its own day.
        if (op.kind == ClockKind::Other) {
            flags[day] |= DayFlag::NonRiconosciuta;
            continue;
        }
        // An exit at most MaxSpanSeconds after the open entry closes it, and the span is noted on
        // the entry's day. The table rows put this limit at 16 hours, inclusive.
        if (open && op.kind == ClockKind::Exit && op.at - open->at <= MaxSpanSeconds) {
            noted.push_back({open->at / 86400, {open->at, op.at}, 0});
            open.reset();
            continue;
        }
        // Anything else ends the open entry without an exit, flagged on the entry's day.
        if (open)
            noted.push_back({open->at / 86400, {open->at, -1}, DayFlag::UscitaMancante});
        open.reset();
        // An entry opens a new span. An exit with nothing to close becomes a span with no start,
        // flagged on the exit's own day.
        if (op.kind == ClockKind::Entry)
            open = op;
        else
            noted.push_back({day, {-1, op.at}, DayFlag::IngressoMancante});
    }
    // An entry still open at the end is in service only if less than MaxSpanSeconds has passed by
    // now. An entry at 08:00 with now at midnight is exactly 16 hours old, so it already counts as
    // a missing exit.
    if (open)
        noted.push_back({open->at / 86400,
                         {open->at, -1},
                         now - open->at < MaxSpanSeconds ? DayFlag::InServizio : DayFlag::UscitaMancante});
    // Spans are handed out day by day in noted order, so each day's spans are contiguous in
    // card.spans from firstSpan. Notes on the two extra days are never handed out.
    for (qint64 day = first; day <= last; ++day) {
        WorkDay& d = card.days.emplace_back();
        d.date = QDate::fromJulianDay(day);
        d.meals = meals[day];
        d.flags = flags[day];
        for (const Noted& n : noted) {
            if (n.day != day)
                continue;
            // firstSpan is set only when the day receives its first span.
            if (d.spanCount++ == 0)
                d.firstSpan = int(card.spans.size());
            card.spans.push_back(n.span);
            d.worked += n.span.seconds();
            d.flags |= n.flag;
        }
        // A day counts as worked only if its spans add up to more than zero. It counts as an
        // anomaly day whenever hasAnomaly says so.
        card.totals.daysWorked += d.worked > 0;
        card.totals.worked += d.worked;
        card.totals.meals += d.meals;
        card.totals.anomalyDays += d.hasAnomaly();
    }
    return card;
}

// Everything a timecard holds, one line per day and per span.
QStringList everything(const Timecard& c)
{
    // Dumps every day field, every span's ends and the totals, so a comparison fails on any
    // difference, including how spans are laid out across days.
    QStringList out;
    for (const WorkDay& d : c.days)
        out << QStringLiteral("%1 worked %2 meals %3 flags %4 spans %5+%6")
                   .arg(d.date.toString(Qt::ISODate))
                   .arg(d.worked)
                   .arg(d.meals)
                   .arg(d.flags)
                   .arg(d.firstSpan)
                   .arg(d.spanCount);
    for (const WorkSpan& s : c.spans)
        out << QStringLiteral("span %1 %2").arg(s.from).arg(s.to);
    return out << totals(c);
}

} // namespace

class TestWorkedHours : public QObject {
    Q_OBJECT
private slots:
    void pairing_data();
    void pairing();
    void everyDayOfTheInterval();
    void anyFileOrderPairsAsSorted_data();
    void anyFileOrderPairsAsSorted();
    void presentation();
};

void TestWorkedHours::pairing_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("totals");

    // A now far after every case's operations. Only rows that give their own now can leave an
    // entry in service.
    const QString later = QStringLiteral("01/01/2030 00:00");
    // clang-format off
    QTest::newRow("a day in two spans")
        << "01/03/2024 08:01:59 I; 01/03/2024 12:30 U; 01/03/2024 13:28 I; 01/03/2024 17:01 U" << "01/03/2024"
        << "31/03/2024" << later << QStringList{"01/03 08:01-12:30  13:28-17:01|8:01|0|"} << "1|8:01|0|0";
    // A span counts whole on the day its entry falls, even when it runs past midnight.
    QTest::newRow("night shift across midnight")
        << "01/03/2024 22:00 I; 02/03/2024 06:00 U" << "01/03/2024" << "31/03/2024" << later
        << QStringList{"01/03 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    // The exit on the day after the interval still closes the span on the interval's last day.
    QTest::newRow("night shift into the day after the interval")
        << "31/12/2023 22:00 I; 01/01/2024 06:00 U" << "01/12/2023" << "31/12/2023" << later
        << QStringList{"31/12 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    // The span from the day before is noted on that day, outside the interval. Its exit therefore
    // neither counts on the 1st nor flags it.
    QTest::newRow("night shift from the day before: neither counted nor flagged")
        << "31/12/2023 22:00 I; 01/01/2024 06:00 U; 01/01/2024 22:00 I; 02/01/2024 06:00 U" << "01/01/2024"
        << "31/01/2024" << later << QStringList{"01/01 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    // The second entry ends the first one without an exit. The first is left open and flagged, and
    // the second pairs with the exit.
    QTest::newRow("two entries") << "01/03/2024 08:00 I; 01/03/2024 09:00 I; 01/03/2024 17:00 U" << "01/03/2024"
                                 << "01/03/2024" << later
                                 << QStringList{"01/03 08:00-?  09:00-17:00|8:00|0|Uscita mancante"} << "1|8:00|0|1";
    QTest::newRow("two exits") << "01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 13:00 U" << "01/03/2024"
                               << "01/03/2024" << later
                               << QStringList{"01/03 08:00-12:00  ?-13:00|4:00|0|Ingresso mancante"} << "1|4:00|0|1";
    QTest::newRow("exit exactly 16 hours later closes")
        << "01/03/2024 06:00 I; 01/03/2024 22:00 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 06:00-22:00|16:00|0|"} << "1|16:00|0|0";
    // One second over the limit, the exit cannot close the entry. Both halves stay unmatched and
    // the day counts as not worked.
    QTest::newRow("exit one second past 16 hours")
        << "01/03/2024 06:00 I; 01/03/2024 22:00:01 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 06:00-?  ?-22:00|0:00|0|Uscita mancante, Ingresso mancante"} << "0|0:00|0|1";
    // The second day's entry breaks the first day's open one, and the third day's exit has nothing
    // open. Both outer days carry a flag, and only the middle one is worked.
    QTest::newRow("forgotten exit flags both days")
        << "01/03/2024 08:00 I; 02/03/2024 08:00 I; 02/03/2024 17:00 U; 03/03/2024 17:00 U" << "01/03/2024"
        << "31/03/2024" << later
        << QStringList{"01/03 08:00-?|0:00|0|Uscita mancante", "02/03 08:00-17:00|9:00|0|",
                       "03/03 ?-17:00|0:00|0|Ingresso mancante"}
        << "1|9:00|0|2";
    // The exit comes 34 hours after the entry, past the limit, so it stands alone. The entry's day
    // lies outside the interval, so its flag is not shown.
    QTest::newRow("exit long after an entry of the day before")
        << "01/03/2024 08:00 I; 02/03/2024 18:00 U" << "02/03/2024" << "02/03/2024" << later
        << QStringList{"02/03 ?-18:00|0:00|0|Ingresso mancante"} << "0|0:00|0|1";
    QTest::newRow("unknown operation") << "01/03/2024 08:00 X" << "01/03/2024" << "01/03/2024" << later
                                       << QStringList{"01/03 |0:00|0|Operazione non riconosciuta"} << "0|0:00|0|1";
    QTest::newRow("meals are operations with the canteen")
        << "01/03/2024 08:00 I M; 01/03/2024 12:00 U M; 02/03/2024 08:00 I; 02/03/2024 12:00 U" << "01/03/2024"
        << "02/03/2024" << later << QStringList{"01/03 08:00-12:00|4:00|2|", "02/03 08:00-12:00|4:00|0|"}
        << "2|8:00|2|0";
    // 2024 is a leap year, so the entry lies two days before the interval, beyond the walk, and
    // the exit finds nothing open.
    QTest::newRow("two days before is beyond the walk")
        << "28/02/2024 20:00 I; 01/03/2024 07:00 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 ?-07:00|0:00|0|Ingresso mancante"} << "0|0:00|0|1";
    // The entry on the day after is still in service at 09:00. That day is outside the interval,
    // so the interval's only day stays clean.
    QTest::newRow("an entry on the day after the interval is not its")
        << "01/03/2024 08:00 I; 01/03/2024 12:00 U; 02/03/2024 08:00 I" << "01/03/2024" << "01/03/2024"
        << "02/03/2024 09:00" << QStringList{"01/03 08:00-12:00|4:00|0|"} << "1|4:00|0|0";
    // The unknown operation and the meals on the extra days leave no mark on the interval's day.
    QTest::newRow("the extra days do nothing else")
        << "29/02/2024 10:00 X; 29/02/2024 12:00 U M; 01/03/2024 08:00 I; 01/03/2024 12:00 U; 02/03/2024 07:00 U M"
        << "01/03/2024" << "01/03/2024" << later << QStringList{"01/03 08:00-12:00|4:00|0|"} << "1|4:00|0|0";
    // In service is shown as a flag but is not counted among the anomaly days.
    QTest::newRow("in service now") << "01/03/2024 08:00 I" << "01/03/2024" << "31/03/2024"
                                    << "01/03/2024 23:59:59" << QStringList{"01/03 08:00-?|0:00|0|In servizio"}
                                    << "0|0:00|0|0";
    // An entry at 08:00 with now at midnight, 16 hours later, is no longer under the limit. It
    // becomes a missing exit and an anomaly day.
    QTest::newRow("open 16 hours: no longer in service")
        << "01/03/2024 08:00 I" << "01/03/2024" << "31/03/2024" << "02/03/2024 00:00"
        << QStringList{"01/03 08:00-?|0:00|0|Uscita mancante"} << "0|0:00|0|1";
    // At 08:00 the exit comes first in the file and stays first, so it has no entry. At 12:00 the
    // exit closes the 08:00 span before the new entry opens.
    QTest::newRow("equal moments keep file order")
        << "01/03/2024 08:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 12:00 I" << "01/03/2024"
        << "01/03/2024" << later
        << QStringList{"01/03 ?-08:00  08:00-12:00  12:00-?|4:00|0|Uscita mancante, Ingresso mancante"}
        << "1|4:00|0|1";
    // The pairing orders by moment before walking, so afternoon-then-morning in the file still
    // pairs as morning then afternoon.
    QTest::newRow("file order is not time order")
        << "01/03/2024 13:00 I; 01/03/2024 17:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U" << "01/03/2024"
        << "01/03/2024" << later << QStringList{"01/03 08:00-12:00  13:00-17:00|8:00|0|"} << "1|8:00|0|0";
    // After sorting, the 08:00 exit still precedes the 08:00 entry as in the file. The 13:00 entry
    // moves to the end and stays open.
    QTest::newRow("sorted, equal moments still in file order")
        << "01/03/2024 13:00 I; 01/03/2024 08:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U" << "01/03/2024"
        << "01/03/2024" << later
        << QStringList{"01/03 ?-08:00  08:00-12:00  13:00-?|4:00|0|Uscita mancante, Ingresso mancante"}
        << "1|4:00|0|1";
    // Each day shows 0:30 for 30:40, but the total adds the seconds first: 61:20 shows as 1:01.
    QTest::newRow("seconds dropped only in the total")
        << "01/03/2024 08:00:00 I; 01/03/2024 08:30:40 U; 02/03/2024 08:00:00 I; 02/03/2024 08:30:40 U"
        << "01/03/2024" << "02/03/2024" << later
        << QStringList{"01/03 08:00-08:30|0:30|0|", "02/03 08:00-08:30|0:30|0|"} << "2|1:01|0|0";
    // clang-format on
}

void TestWorkedHours::pairing()
{
    QFETCH(QString, operations);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, now);
    QFETCH(QStringList, days);
    QFETCH(QString, totals);
    // The now column goes through at(), so it is parsed exactly like an operation's moment.
    const Timecard c = pairWorkedHours(ops(operations), parseDate(start), parseDate(end), at(now));
    QCOMPARE(shown(c), days);
    QCOMPARE(::totals(c), totals);
}

void TestWorkedHours::everyDayOfTheInterval()
{
    // A leap February with no operations still yields one day for each of its 29 days. The
    // reversed interval below yields none.
    const Timecard c = pairWorkedHours({}, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    QCOMPARE(c.days.size(), size_t(29));
    QCOMPARE(c.days.front().date, QDate(2024, 2, 1));
    QCOMPARE(c.days.back().date, QDate(2024, 2, 29));
    QVERIFY(pairWorkedHours({}, QDate(2024, 3, 2), QDate(2024, 3, 1), 0).days.empty());
}

// Random files of every shape: the pairing must be the reference's, whatever
// the file order, and the one of the same operations stably sorted by moment.
enum class FileOrder {
    Appended,     // in time order, as a single terminal writes them
    TwoTerminals, // each day two terminals' operations interleaved, clocks apart
    DayShuffled,  // days in order, each day's operations in any order
    Shuffled,     // the whole file in any order
};
// Registering the enum lets it serve as a data column read with QFETCH.
Q_DECLARE_METATYPE(FileOrder)

void TestWorkedHours::anyFileOrderPairsAsSorted_data()
{
    QTest::addColumn<int>("perDay"); // operations a day
    QTest::addColumn<int>("spread"); // seconds of the day they fall in
    QTest::addColumn<FileOrder>("order");
    QTest::newRow("busy days, shuffled within each") << 300 << 86400 << FileOrder::DayShuffled;
    // 400 operations within 30 whole minutes: nearly every moment is shared, so ties dominate the
    // ordering.
    QTest::newRow("a crowded half hour") << 400 << 1800 << FileOrder::DayShuffled;
    QTest::newRow("days out of order") << 120 << 86400 << FileOrder::Shuffled;
    QTest::newRow("appended in time order") << 40 << 86400 << FileOrder::Appended;
    QTest::newRow("two terminals a day") << 40 << 36000 << FileOrder::TwoTerminals;
    // Three a day leaves gaps often longer than the limit, bringing out missing entries and exits.
    QTest::newRow("a few a day: long gaps") << 3 << 86400 << FileOrder::Appended;
    QTest::newRow("a few a day, shuffled") << 3 << 86400 << FileOrder::Shuffled;
}

void TestWorkedHours::anyFileOrderPairsAsSorted()
{
    QFETCH(int, perDay);
    QFETCH(int, spread);
    QFETCH(FileOrder, order);
    const auto earlier = [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; };
    const QDate start(2024, 2, 28), end(2024, 3, 5);
    // Twenty fixed seeds make every run build the same files.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(20241214 + seed);
        std::vector<ClockOp> file;
        // From three days before the interval to three after: some fall outside the walk.
        for (QDate date = start.addDays(-3); date <= end.addDays(3); date = date.addDays(1)) {
            std::vector<ClockOp> day;
            for (int i = 0; i < perDay; ++i) {
                ClockOp& op = day.emplace_back();
                // Moments on whole minutes within the spread: many are equal.
                op.at = clockSeconds(date, int(random() % unsigned(spread)) / 60 * 60);
                // A value from 0 to 2 is cast to ClockKind, and about half the operations carry a
                // meal mark.
                op.kind = ClockKind(random() % 3);
                op.meal = random() % 2;
            }
            // Sorting each day, with days appended in date order, makes the Appended file
            // time-ordered throughout.
            if (order == FileOrder::Appended || order == FileOrder::TwoTerminals)
                std::stable_sort(day.begin(), day.end(), earlier);
            if (order == FileOrder::TwoTerminals) {
                // The second terminal's clock is two minutes behind; each writes in its own time order.
                std::vector<ClockOp> a(day.begin(), day.begin() + perDay / 2), b(day.begin() + perDay / 2, day.end());
                for (ClockOp& op : b)
                    op.at = op.at - 120;
                day.clear();
                // The two terminals' operations alternate, so the file is out of time order both
                // from the split and from the two-minute shift.
                for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
                    if (i < a.size())
                        day.push_back(a[i]);
                    if (i < b.size())
                        day.push_back(b[i]);
                }
            }
            if (order == FileOrder::DayShuffled)
                std::shuffle(day.begin(), day.end(), random);
            file.insert(file.end(), day.begin(), day.end());
        }
        if (order == FileOrder::Shuffled)
            std::shuffle(file.begin(), file.end(), random);
        // The same operations stably sorted by moment: the pairing must match it whatever the file
        // order.
        std::vector<ClockOp> sorted = file;
        std::stable_sort(sorted.begin(), sorted.end(), earlier);
        // Now anywhere from the start to a day past the end: some last entries are still in service.
        const qint64 now =
            clockSeconds(start, 0) + qint64(random() % unsigned((end.toJulianDay() - start.toJulianDay() + 2) * 86400));
        const Timecard a = pairWorkedHours(file, start, end, now), b = pairWorkedHours(sorted, start, end, now);
        // Compared in full against the reference walk, then by what is shown and totalled against
        // the sorted copy.
        QCOMPARE(everything(a), everything(referencePairing(file, start, end, now)));
        QCOMPARE(shown(a), shown(b));
        QCOMPARE(totals(a), totals(b));
    }
}

void TestWorkedHours::presentation()
{
    QCOMPARE(workedText(0), QStringLiteral("0:00"));
    // Hours do not wrap at 24 and seconds are dropped: 100 h 59 min 59 s shows as 100:59.
    QCOMPARE(workedText(100 * 3600 + 59 * 60 + 59), QStringLiteral("100:59"));
    QCOMPARE(italianWeekday(QDate(2024, 3, 4)), QStringLiteral("Lunedì"));
    QCOMPARE(italianWeekday(QDate(2024, 3, 10)), QStringLiteral("Domenica"));
    QCOMPARE(italianMonth(9), QStringLiteral("Settembre"));
}

QTEST_GUILESS_MAIN(TestWorkedHours)
#include "tst_workedhours.moc"
