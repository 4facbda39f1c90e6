// The pairing of entries and exits into worked hours, one table row per rule.
#include "archives/Text.h"
#include "payroll/Wording.h"
#include "payroll/WorkedHours.h"

#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <map>
#include <random>

using namespace orv;

namespace {

// "dd/mm/yyyy hh:mm[:ss] I|U|X[ M]" separated by ";": I entry, U exit, X
// anything else, M canteen. Kept in the order written (file order).
std::vector<ClockOp> ops(const QString& text)
{
    std::vector<ClockOp> out;
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        // simplified() collapses the blanks after each ";" so the fields split cleanly.
        const QStringList p = item.simplified().split(u' ');
        const QDate d = parseDate(p[0]);
        // Seconds are optional: hh:mm:ss is tried first, then hh:mm.
        QTime t = QTime::fromString(p[1], QStringLiteral("hh:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(p[1], QStringLiteral("hh:mm"));
        ClockOp op;
        // clockSeconds takes the date and the second of the day, so the result is the clock time
        // as written, not a real instant.
        op.at = clockSeconds(d, t.msecsSinceStartOfDay() / 1000);
        op.kind = p[2] == u"I" ? ClockKind::Entry : p[2] == u"U" ? ClockKind::Exit : ClockKind::Other;
        // The canteen mark is read only as a fourth field.
        op.meal = p.size() > 3 && p[3] == u"M";
        out.push_back(op);
    }
    return out;
}

// A real instant: the recorded time read in Rome.
qint64 at(const QString& text)
{
    // The added " X" makes the text a whole operation; only its clock seconds are kept.
    const qint64 wall = ops(text + QStringLiteral(" X")).front().at;
    // The clock seconds are split back into a Julian day and a second of the day. These are read
    // as Rome's wall clock and turned into a real instant by realSeconds.
    return realSeconds(QDateTime(QDate::fromJulianDay(wall / 86400),
                                 QTime::fromMSecsSinceStartOfDay(int(wall % 86400) * 1000), QTimeZone("Europe/Rome")));
}

// Every day with something on it: "dd/mm spans|worked|meals|flags".
QStringList shown(const Timecard& c)
{
    // Days with no span, no meal and no flag are left out.
    QStringList out;
    for (const WorkDay& d : c.days)
        if (d.spanCount || d.meal || d.flags)
            out << d.date.toString(QStringLiteral("dd/MM ")) + daySpansText(c, d) + u'|' +
                       durationText(d.minutes.worked) + u'|' + QString::number(d.meal) + u'|' + dayFlagsText(d.flags);
    return out;
}

QString totals(const Timecard& c)
{
    // Gives "days worked|worked|meals|anomaly days".
    return QStringLiteral("%1|%2|%3|%4")
        .arg(c.totals.daysWorked)
        .arg(durationText(c.totals.minutes.worked))
        .arg(c.totals.meals)
        .arg(c.totals.anomalyDays);
}

// The pairing written the plainest way, to hold the real one to, on days
// with no change of the clocks: a stably sorted copy walked with the open
// entry at hand; each span is noted with the day it belongs to and handed out
// to the days at the end; the daily rest is looked up afterwards.
Timecard referencePairing(std::vector<ClockOp> ops, const QDate& start, const QDate& end, qint64 now)
{
    Timecard card;
    card.start = start;
    card.end = end;
    // An invalid or reversed interval gives a card with no days.
    if (!start.isValid() || !end.isValid() || end < start)
        return card;
    // Sorted by moment only, and stably, so equal moments keep their file order.
    std::stable_sort(ops.begin(), ops.end(), [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; });
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    // Operations are taken from start.dayOfWeek() days before the start (1 for Monday up to 7 for
    // Sunday) to the day after the end. A start on Wednesday 28/02/2024 takes them from 25/02.
    const qint64 walkFirst = first - start.dayOfWeek();
    // The gap between real and clock seconds in winter. It turns an open entry's clock time into a
    // real one for stillInService.
    const qint64 offset = at(QStringLiteral("01/01/2024 00:00")) - clockSeconds(QDate(2024, 1, 1), 0);
    // A span, or half of one, with the day it is credited to and the flag it brings.
    struct Noted {
        qint64 day;
        WorkSpan span;
        quint8 flag;
    };
    std::vector<Noted> noted;
    std::map<qint64, bool> meal;
    std::map<qint64, quint8> flags;
    struct Walked {
        qint64 at;
        bool exit;  // a closing exit, else an entry
        qint64 day; // an exit's: the day its span opened
    };
    std::vector<Walked> walked; // in walk order
    qint64 open = -1;           // the open entry's moment
    for (const ClockOp& op : ops) {
        const qint64 day = op.at / 86400;
        // Operations outside the walk bring nothing, not even a meal or a flag.
        if (day < walkFirst || day > last + 1)
            continue;
        // A meal counts on its own day whatever the operation is and whether or not it pairs.
        meal[day] = meal[day] || op.meal;
        if (op.kind == ClockKind::Other) {
            // An unknown operation flags its day and leaves any open entry open.
            flags[day] |= DayFlag::NonRiconosciuta;
            continue;
        }
        // An exit closes the open entry when it comes at most MaxSpanSeconds later. The span goes
        // to the entry's day in whole minutes with the seconds dropped: 08:00:40 to 12:00:20 is
        // 14380 seconds, so 239 minutes.
        if (open >= 0 && op.kind == ClockKind::Exit && op.at - open <= MaxSpanSeconds) {
            noted.push_back({open / 86400, {open, op.at, int((op.at - open) / 60)}, 0});
            walked.push_back({op.at, true, open / 86400});
            open = -1;
            continue;
        }
        // Anything else ends an open entry as a missing exit, whether it is a second entry or an
        // exit too long after.
        if (open >= 0)
            noted.push_back({open / 86400, {open, -1}, DayFlag::UscitaMancante});
        open = -1;
        if (op.kind == ClockKind::Entry) {
            open = op.at;
            walked.push_back({op.at, false, day});
        } else {
            // An exit with no open entry is half a span, flagged on the exit's own day.
            noted.push_back({day, {-1, op.at}, DayFlag::IngressoMancante});
        }
    }
    // An entry still open at the end is in service if stillInService says so against `now`;
    // otherwise it is a missing exit.
    if (open >= 0)
        noted.push_back({open / 86400,
                         {open, -1},
                         stillInService(open + offset, now) ? DayFlag::InServizio : DayFlag::UscitaMancante});
    // Each working day's last closing exit and the first entry of a later day.
    for (size_t i = 0; i < walked.size(); ++i) {
        if (!walked[i].exit)
            continue;
        // An exit is the last of its day when no later closing exit opened on the same day. A
        // night shift's exit therefore counts for the day its shift began.
        bool lastOfDay = true;
        for (size_t j = i + 1; j < walked.size(); ++j)
            lastOfDay = lastOfDay && !(walked[j].exit && walked[j].day == walked[i].day);
        if (!lastOfDay)
            continue;
        // Only the first entry of a strictly later day is checked, so re-entries on the same day
        // are passed over. When the rest is strictly under MinRestSeconds, the entry's day is
        // flagged: a 20:00 exit against a 06:59 entry gives 10:59.
        for (size_t j = i + 1; j < walked.size(); ++j)
            if (!walked[j].exit && walked[j].day > walked[i].day) {
                if (walked[j].at - walked[i].at < MinRestSeconds)
                    flags[walked[j].day] |= DayFlag::RiposoBreve;
                break;
            }
    }
    // Only the interval's days are built, so spans and flags noted on walk days outside it are
    // dropped.
    for (qint64 day = first; day <= last; ++day) {
        WorkDay& d = card.days.emplace_back();
        d.date = QDate::fromJulianDay(day);
        d.meal = meal[day];
        d.flags = flags[day];
        for (const Noted& n : noted) {
            if (n.day != day)
                continue;
            // A day's spans are appended together, so firstSpan and spanCount mark one run in
            // card.spans.
            if (d.spanCount++ == 0)
                d.firstSpan = int(card.spans.size());
            card.spans.push_back(n.span);
            d.minutes.worked += n.span.minutes;
            d.flags |= n.flag;
        }
        // A day counts as worked only when it has minutes in it.
        card.totals.daysWorked += d.minutes.worked > 0;
        card.totals.minutes.worked += d.minutes.worked;
        card.totals.meals += d.meal;
        card.totals.anomalyDays += d.hasAnomaly();
    }
    return card;
}

// Everything a timecard holds but the breakdown, one line per day and per span.
QStringList everything(const Timecard& c)
{
    // Lists the day fields first, then every span, then the totals, so that any difference shows.
    QStringList out;
    for (const WorkDay& d : c.days)
        out << QStringLiteral("%1 worked %2 meal %3 flags %4 spans %5+%6")
                   .arg(d.date.toString(Qt::ISODate))
                   .arg(d.minutes.worked)
                   .arg(d.meal)
                   .arg(d.flags)
                   .arg(d.firstSpan)
                   .arg(d.spanCount);
    for (const WorkSpan& s : c.spans)
        out << QStringLiteral("span %1 %2 %3").arg(s.from).arg(s.to).arg(s.minutes);
    return out << totals(c);
}

// Every day with work: "dd/MM worked|ordinary|overtime|night|festive".
QStringList breakdown(const Timecard& c)
{
    QStringList out;
    for (const WorkDay& d : c.days)
        if (d.minutes.worked)
            out << d.date.toString(QStringLiteral("dd/MM ")) + durationText(d.minutes.worked) + u'|' +
                       durationText(d.minutes.ordinary) + u'|' + durationText(d.minutes.overtime) + u'|' +
                       durationText(d.minutes.night) + u'|' + durationText(d.minutes.festive);
    return out;
}

} // namespace

class TestWorkedHours : public QObject {
    Q_OBJECT
private slots:
    void pairing_data();
    void pairing();
    void breakdown_data();
    void breakdown();
    void everyDayOfTheInterval();
    void anyFileOrderPairsAsSorted_data();
    void anyFileOrderPairsAsSorted();
    void presentation();
    void zoneIsAParameter_data();
    void zoneIsAParameter();
};

void TestWorkedHours::pairing_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("totals");

    // The `now` for rows where nothing should still be in service.
    const QString later = QStringLiteral("01/01/2030 00:00");
    // clang-format off
    QTest::newRow("a day in two spans")
        << "01/03/2024 08:01:59 I; 01/03/2024 12:30 U; 01/03/2024 13:28 I; 01/03/2024 17:01 U" << "01/03/2024"
        << "31/03/2024" << later << QStringList{"01/03 08:01-12:30  13:28-17:01|8:01|0|"} << "1|8:01|0|0";
    QTest::newRow("night shift across midnight")
        << "01/03/2024 22:00 I; 02/03/2024 06:00 U" << "01/03/2024" << "31/03/2024" << later
        << QStringList{"01/03 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    // The span belongs to the entry's day even when the exit falls past the interval.
    QTest::newRow("night shift into the day after the interval")
        << "31/12/2023 22:00 I; 01/01/2024 06:00 U" << "01/12/2023" << "31/12/2023" << later
        << QStringList{"31/12 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    // The first shift is credited to 31/12, outside the interval, so 01/01 gets neither its hours
    // nor a missing-entry flag.
    QTest::newRow("night shift from the day before: neither counted nor flagged")
        << "31/12/2023 22:00 I; 01/01/2024 06:00 U; 01/01/2024 22:00 I; 02/01/2024 06:00 U" << "01/01/2024"
        << "31/01/2024" << later << QStringList{"01/01 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    // The second entry ends the first as a missing exit, so only 09:00-17:00 is worked.
    QTest::newRow("two entries") << "01/03/2024 08:00 I; 01/03/2024 09:00 I; 01/03/2024 17:00 U" << "01/03/2024"
                                 << "01/03/2024" << later
                                 << QStringList{"01/03 08:00-?  09:00-17:00|8:00|0|Uscita mancante"} << "1|8:00|0|1";
    QTest::newRow("two exits") << "01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 13:00 U" << "01/03/2024"
                               << "01/03/2024" << later
                               << QStringList{"01/03 08:00-12:00  ?-13:00|4:00|0|Ingresso mancante"} << "1|4:00|0|1";
    // The limit is inclusive, so exactly 16 hours still pairs.
    QTest::newRow("exit exactly 16 hours later closes")
        << "01/03/2024 06:00 I; 01/03/2024 22:00 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 06:00-22:00|16:00|0|"} << "1|16:00|0|0";
    // Unpaired, the two halves count no minutes and no day worked, only one anomaly day.
    QTest::newRow("exit one second past 16 hours")
        << "01/03/2024 06:00 I; 01/03/2024 22:00:01 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 06:00-?  ?-22:00|0:00|0|Uscita mancante, Ingresso mancante"} << "0|0:00|0|1";
    // The 02/03 entry ends the 01/03 one, and the 03/03 exit finds nothing open, which makes two
    // anomaly days.
    QTest::newRow("forgotten exit flags both days")
        << "01/03/2024 08:00 I; 02/03/2024 08:00 I; 02/03/2024 17:00 U; 03/03/2024 17:00 U" << "01/03/2024"
        << "31/03/2024" << later
        << QStringList{"01/03 08:00-?|0:00|0|Uscita mancante", "02/03 08:00-17:00|9:00|0|",
                       "03/03 ?-17:00|0:00|0|Ingresso mancante"}
        << "1|9:00|0|2";
    // 34 hours is past the limit, so only the exit's half shows.
    QTest::newRow("exit long after an entry of the day before")
        << "01/03/2024 08:00 I; 02/03/2024 18:00 U" << "02/03/2024" << "02/03/2024" << later
        << QStringList{"02/03 ?-18:00|0:00|0|Ingresso mancante"} << "0|0:00|0|1";
    QTest::newRow("unknown operation") << "01/03/2024 08:00 X" << "01/03/2024" << "01/03/2024" << later
                                       << QStringList{"01/03 |0:00|0|Operazione non riconosciuta"} << "0|0:00|0|1";
    QTest::newRow("meals are operations with the canteen")
        << "01/03/2024 08:00 I M; 01/03/2024 12:00 U M; 02/03/2024 08:00 I; 02/03/2024 12:00 U" << "01/03/2024"
        << "02/03/2024" << later << QStringList{"01/03 08:00-12:00|4:00|1|", "02/03 08:00-12:00|4:00|0|"}
        << "2|8:00|1|0";
    QTest::newRow("two days before is beyond the walk")
        << "28/02/2024 20:00 I; 01/03/2024 07:00 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 ?-07:00|0:00|0|Ingresso mancante"} << "0|0:00|0|1";
    // The entry on 02/03 is outside the interval, so it neither shows nor counts, though it is
    // still open at `now`.
    QTest::newRow("an entry on the day after the interval is not its")
        << "01/03/2024 08:00 I; 01/03/2024 12:00 U; 02/03/2024 08:00 I" << "01/03/2024" << "01/03/2024"
        << "02/03/2024 09:00" << QStringList{"01/03 08:00-12:00|4:00|0|"} << "1|4:00|0|0";
    // Operations on the walk's extra days flag nothing and give no meal to the interval's days.
    QTest::newRow("the extra days do nothing else")
        << "29/02/2024 10:00 X; 29/02/2024 12:00 U M; 01/03/2024 08:00 I; 01/03/2024 12:00 U; 02/03/2024 07:00 U M"
        << "01/03/2024" << "01/03/2024" << later << QStringList{"01/03 08:00-12:00|4:00|0|"} << "1|4:00|0|0";
    // The entry is 15:59:59 before now, so it is in service; that is shown but counts as no
    // anomaly day.
    QTest::newRow("in service now") << "01/03/2024 08:00 I" << "01/03/2024" << "31/03/2024"
                                    << "01/03/2024 23:59:59" << QStringList{"01/03 08:00-?|0:00|0|In servizio"}
                                    << "0|0:00|0|0";
    // Exactly 16 hours after the entry, it becomes a missing exit.
    QTest::newRow("open 16 hours: no longer in service")
        << "01/03/2024 08:00 I" << "01/03/2024" << "31/03/2024" << "02/03/2024 00:00"
        << QStringList{"01/03 08:00-?|0:00|0|Uscita mancante"} << "0|0:00|0|1";
    // In file order the 08:00 exit comes first and has no entry. The 08:00 entry then closes at
    // 12:00, and the 12:00 entry stays open.
    QTest::newRow("equal moments keep file order")
        << "01/03/2024 08:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 12:00 I" << "01/03/2024"
        << "01/03/2024" << later
        << QStringList{"01/03 ?-08:00  08:00-12:00  12:00-?|4:00|0|Uscita mancante, Ingresso mancante"}
        << "1|4:00|0|1";
    // The operations are sorted by moment before pairing.
    QTest::newRow("file order is not time order")
        << "01/03/2024 13:00 I; 01/03/2024 17:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U" << "01/03/2024"
        << "01/03/2024" << later << QStringList{"01/03 08:00-12:00  13:00-17:00|8:00|0|"} << "1|8:00|0|0";
    // Once sorted, the 08:00 exit and entry keep their file order, and the 13:00 entry moves last.
    QTest::newRow("sorted, equal moments still in file order")
        << "01/03/2024 13:00 I; 01/03/2024 08:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U" << "01/03/2024"
        << "01/03/2024" << later
        << QStringList{"01/03 ?-08:00  08:00-12:00  13:00-?|4:00|0|Uscita mancante, Ingresso mancante"}
        << "1|4:00|0|1";
    // 30:40 gives 30 minutes per span, so the total is 1:00, not the 1:01 that summing the seconds
    // would give.
    QTest::newRow("each span in whole minutes, the total their sum")
        << "01/03/2024 08:00:00 I; 01/03/2024 08:30:40 U; 02/03/2024 08:00:00 I; 02/03/2024 08:30:40 U"
        << "01/03/2024" << "02/03/2024" << later
        << QStringList{"01/03 08:00-08:30|0:30|0|", "02/03 08:00-08:30|0:30|0|"} << "2|1:00|0|0";
    // Each span is 3:59:40, so 239 minutes; dropping the seconds from each time would give 240
    // each.
    QTest::newRow("a span's seconds dropped, not each part's")
        << "01/03/2024 08:00:40 I; 01/03/2024 12:00:20 U; 01/03/2024 13:00:40 I; 01/03/2024 17:00:20 U"
        << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 08:00-12:00  13:00-17:00|7:58|0|"} << "1|7:58|0|0";
    // Real time across the changes of the clocks (Rome: 30/03/2025 forward, 26/10/2025 back).
    QTest::newRow("night shift as the clocks go back: nine hours")
        << "25/10/2025 22:00 I; 26/10/2025 06:00 U" << "01/10/2025" << "31/10/2025" << later
        << QStringList{"25/10 22:00-06:00|9:00|0|"} << "1|9:00|0|0";
    // An hour is skipped overnight, so 22:00 to 06:00 is 7 real hours.
    QTest::newRow("night shift as the clocks go forward: seven hours")
        << "29/03/2025 22:00 I; 30/03/2025 06:00 U" << "01/03/2025" << "31/03/2025" << later
        << QStringList{"29/03 22:00-06:00|7:00|0|"} << "1|7:00|0|0";
    // The exit follows an entry at a later clock time, so it is read in the repeated hour's second
    // pass, 45 real minutes on.
    QTest::newRow("02:30 summer time to 02:15 winter time: the exit's hour is the second")
        << "26/10/2025 02:30 I; 26/10/2025 02:15 U" << "26/10/2025" << "26/10/2025" << later
        << QStringList{"26/10 02:30-02:15|0:45|0|"} << "1|0:45|0|0";
    // Coming after the 02:30 exit, the 02:10 entry falls in the second pass: 60 + 30 minutes.
    QTest::newRow("repeated hour in file order: first pass, then second")
        << "26/10/2025 01:30 I; 26/10/2025 02:30 U; 26/10/2025 02:10 I; 26/10/2025 02:40 U" << "26/10/2025"
        << "26/10/2025" << later << QStringList{"26/10 01:30-02:30  02:10-02:40|1:30|0|"} << "1|1:30|0|0";
    // Read in the first pass, 02:10-02:50 is 40 minutes.
    QTest::newRow("repeated hour, both in the first pass")
        << "26/10/2025 02:10 I; 26/10/2025 02:50 U" << "26/10/2025" << "26/10/2025" << later
        << QStringList{"26/10 02:10-02:50|0:40|0|"} << "1|0:40|0|0";
    // From the first pass's 02:50 to 03:10 winter time is 20 minutes plus the repeated hour.
    QTest::newRow("repeated hour, across it into winter time")
        << "26/10/2025 02:50 I; 26/10/2025 03:10 U" << "26/10/2025" << "26/10/2025" << later
        << QStringList{"26/10 02:50-03:10|1:20|0|"} << "1|1:20|0|0";
    // 02:30 does not exist on that night. Read as standard time, it is 30 minutes before 04:00
    // summer time.
    QTest::newRow("a skipped time is read as standard time")
        << "30/03/2025 02:30 I; 30/03/2025 04:00 U" << "30/03/2025" << "30/03/2025" << later
        << QStringList{"30/03 02:30-04:00|0:30|0|"} << "1|0:30|0|0";
    // The clock shows 15 hours, but the repeated hour makes 16 real hours, still within the limit.
    QTest::newRow("16 hours of real time across the change back")
        << "25/10/2025 15:00 I; 26/10/2025 06:00 U" << "25/10/2025" << "25/10/2025" << later
        << QStringList{"25/10 15:00-06:00|16:00|0|"} << "1|16:00|0|0";
    // One minute more is past the limit, and the interval takes in the second day to show the
    // exit's half.
    QTest::newRow("past 16 hours of real time across the change back")
        << "25/10/2025 15:00 I; 26/10/2025 06:01 U" << "25/10/2025" << "26/10/2025" << later
        << QStringList{"25/10 15:00-?|0:00|0|Uscita mancante", "26/10 ?-06:01|0:00|0|Ingresso mancante"}
        << "0|0:00|0|2";
    // In service: no more than five minutes ahead of now, less than 16 hours behind it.
    QTest::newRow("entry five minutes ahead: in service")
        << "10/05/2024 12:05:00 I" << "10/05/2024" << "10/05/2024" << "10/05/2024 12:00"
        << QStringList{"10/05 12:05-?|0:00|0|In servizio"} << "0|0:00|0|0";
    // One second more than five minutes ahead.
    QTest::newRow("entry past five minutes ahead: missing exit")
        << "10/05/2024 12:05:01 I" << "10/05/2024" << "10/05/2024" << "10/05/2024 12:00"
        << QStringList{"10/05 12:05-?|0:00|0|Uscita mancante"} << "0|0:00|0|1";
    // An entry far ahead of now is a missing exit.
    QTest::newRow("entry a week ahead: missing exit")
        << "17/05/2024 08:00 I" << "10/05/2024" << "17/05/2024" << "10/05/2024 12:00"
        << QStringList{"17/05 08:00-?|0:00|0|Uscita mancante"} << "0|0:00|0|1";
    // 15:59:59 before now; at exactly 16 hours, as in the next row, it is a missing exit.
    QTest::newRow("entry just under 16 hours before: in service")
        << "09/05/2024 20:00:01 I" << "09/05/2024" << "10/05/2024" << "10/05/2024 12:00"
        << QStringList{"09/05 20:00-?|0:00|0|In servizio"} << "0|0:00|0|0";
    QTest::newRow("entry 16 hours before: missing exit")
        << "09/05/2024 20:00:00 I" << "09/05/2024" << "10/05/2024" << "10/05/2024 12:00"
        << QStringList{"09/05 20:00-?|0:00|0|Uscita mancante"} << "0|0:00|0|1";
    // The daily rest: the last exit of a day against the next entry.
    QTest::newRow("rest under 11 hours flags the entry's day")
        << "01/03/2024 08:00 I; 01/03/2024 20:00 U; 02/03/2024 06:59 I; 02/03/2024 12:00 U" << "01/03/2024"
        << "02/03/2024" << later
        << QStringList{"01/03 08:00-20:00|12:00|0|", "02/03 06:59-12:00|5:01|0|Riposo inferiore a 11 ore"}
        << "2|17:01|0|1";
    // Exactly 11 hours of rest is enough.
    QTest::newRow("rest of 11 hours")
        << "01/03/2024 08:00 I; 01/03/2024 20:00 U; 02/03/2024 07:00 I; 02/03/2024 12:00 U" << "01/03/2024"
        << "02/03/2024" << later << QStringList{"01/03 08:00-20:00|12:00|0|", "02/03 07:00-12:00|5:00|0|"}
        << "2|17:00|0|0";
    // The rest counts from 20:00, not 12:00, so it is 10 hours to 06:00.
    QTest::newRow("rest counts from the day's last exit")
        << "01/03/2024 06:00 I; 01/03/2024 12:00 U; 01/03/2024 16:00 I; 01/03/2024 20:00 U; 02/03/2024 06:00 I; "
           "02/03/2024 12:00 U"
        << "01/03/2024" << "02/03/2024" << later
        << QStringList{"01/03 06:00-12:00  16:00-20:00|10:00|0|", "02/03 06:00-12:00|6:00|0|Riposo inferiore a 11 ore"}
        << "2|16:00|0|1";
    // The day before the interval is walked, so its 22:00 exit leaves 8 hours of rest.
    QTest::newRow("rest from the day before the interval")
        << "29/02/2024 14:00 I; 29/02/2024 22:00 U; 01/03/2024 06:00 I; 01/03/2024 14:00 U" << "01/03/2024"
        << "01/03/2024" << later << QStringList{"01/03 06:00-14:00|8:00|0|Riposo inferiore a 11 ore"}
        << "1|8:00|0|1";
    // The 13:00 entry falls on the same day as the exit, so no rest is checked.
    QTest::newRow("back from lunch is no daily rest, its exit missing or not")
        << "01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 13:00 I" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 08:00-12:00  13:00-?|4:00|0|Uscita mancante"} << "1|4:00|0|1";
    // The night shift's 06:00 exit belongs to 01/03, and the 14:00 entry of 02/03 comes 8 hours
    // later.
    QTest::newRow("a night shift, then the afternoon of the day it ended")
        << "01/03/2024 22:00 I; 02/03/2024 06:00 U; 02/03/2024 14:00 I; 02/03/2024 22:00 U" << "01/03/2024"
        << "02/03/2024" << later
        << QStringList{"01/03 22:00-06:00|8:00|0|", "02/03 14:00-22:00|8:00|0|Riposo inferiore a 11 ore"}
        << "2|16:00|0|1";
    // The 06:00 exit belongs to 01/03 and comes 16 hours before the 22:00 entry.
    QTest::newRow("night shifts in a row rest by day")
        << "01/03/2024 22:00 I; 02/03/2024 06:00 U; 02/03/2024 22:00 I; 03/03/2024 06:00 U" << "01/03/2024"
        << "02/03/2024" << later << QStringList{"01/03 22:00-06:00|8:00|0|", "02/03 22:00-06:00|8:00|0|"}
        << "2|16:00|0|0";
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
    // `now` is turned from Rome's clock into a real instant.
    const Timecard c = pairWorkedHours(ops(operations), parseDate(start), parseDate(end), at(now));
    QCOMPARE(shown(c), days);
    QCOMPARE(::totals(c), totals);
}

// Days of nine hours, "08:00-17:00", from `first` for `count` days.
static QString nineHourDays(const QDate& first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        // Each day has an 08:00 entry and a 17:00 exit, 540 minutes.
        const QString d = formatDate(first.addDays(i));
        out << d + QStringLiteral(" 08:00 I") << d + QStringLiteral(" 17:00 U");
    }
    return out.join(u';');
}

void TestWorkedHours::breakdown_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("settings"); // weekly hours|night window|patron day
    QTest::addColumn<QStringList>("days"); // worked|ordinary|overtime|night|festive
    QTest::addColumn<QString>("totals");

    // 40 weekly hours, night from 22:00 to 06:00 and no patron day.
    const QString standard = QStringLiteral("40|22:00-06:00|");
    // clang-format off
    QTest::newRow("overtime on the day the week passes 40 hours")
        << nineHourDays(QDate(2024, 3, 4), 5) << "04/03/2024" << "10/03/2024" << standard
        << QStringList{"04/03 9:00|9:00|0:00|0:00|0:00", "05/03 9:00|9:00|0:00|0:00|0:00",
                       "06/03 9:00|9:00|0:00|0:00|0:00", "07/03 9:00|9:00|0:00|0:00|0:00",
                       "08/03 9:00|4:00|5:00|0:00|0:00"}
        << "45:00|40:00|5:00|0:00|0:00";
    // Thursday to Sunday is 36 hours, under 40, and Monday starts a new week; Sunday's hours are
    // all festive.
    QTest::newRow("a new week from Monday")
        << nineHourDays(QDate(2024, 3, 7), 6) << "07/03/2024" << "12/03/2024" << standard
        << QStringList{"07/03 9:00|9:00|0:00|0:00|0:00", "08/03 9:00|9:00|0:00|0:00|0:00",
                       "09/03 9:00|9:00|0:00|0:00|0:00", "10/03 9:00|9:00|0:00|0:00|9:00",
                       "11/03 9:00|9:00|0:00|0:00|0:00", "12/03 9:00|9:00|0:00|0:00|0:00"}
        << "54:00|54:00|0:00|0:00|9:00";
    // Monday to Thursday before the interval make 36 hours, so Friday 01/03 has 4 ordinary hours
    // and 5 of overtime.
    QTest::newRow("the week's days before the interval count")
        << nineHourDays(QDate(2024, 2, 26), 5) << "01/03/2024" << "31/03/2024" << standard
        << QStringList{"01/03 9:00|4:00|5:00|0:00|0:00"} << "9:00|4:00|5:00|0:00|0:00";
    // 30/12 and 31/12 make 18 hours, and 01/01 brings the week to 27; it is a holiday whose hours
    // are still ordinary. 02/01 brings it to 36, so 03/01 has 4 ordinary hours and 5 of overtime.
    QTest::newRow("the week's days before the interval, across the year's edge")
        << nineHourDays(QDate(2024, 12, 30), 5) << "01/01/2025" << "31/01/2025" << standard
        << QStringList{"01/01 9:00|9:00|0:00|0:00|9:00", "02/01 9:00|9:00|0:00|0:00|0:00",
                       "03/01 9:00|4:00|5:00|0:00|0:00"}
        << "27:00|22:00|5:00|0:00|9:00";
    // 38,5 hours is 2310 minutes, so after 36 hours Friday has 2:30 ordinary and 6:30 of overtime.
    QTest::newRow("38.5 ordinary hours a week")
        << nineHourDays(QDate(2024, 3, 4), 5) << "04/03/2024" << "10/03/2024" << "38,5|22:00-06:00|"
        << QStringList{"04/03 9:00|9:00|0:00|0:00|0:00", "05/03 9:00|9:00|0:00|0:00|0:00",
                       "06/03 9:00|9:00|0:00|0:00|0:00", "07/03 9:00|9:00|0:00|0:00|0:00",
                       "08/03 9:00|2:30|6:30|0:00|0:00"}
        << "45:00|38:30|6:30|0:00|0:00";
    // The night hours run from 22:00 to 02:30, which is 4:30 of the 6:30.
    QTest::newRow("night hours inside the window")
        << "05/03/2024 20:00 I; 06/03/2024 02:30 U" << "05/03/2024" << "05/03/2024" << standard
        << QStringList{"05/03 6:30|6:30|0:00|4:30|0:00"} << "6:30|6:30|0:00|4:30|0:00";
    // With a 00:00-06:00 window, the 22:00-07:00 shift has 6 night hours.
    QTest::newRow("night window within a day")
        << "05/03/2024 22:00 I; 06/03/2024 07:00 U" << "05/03/2024" << "05/03/2024" << "40|00:00-06:00|"
        << QStringList{"05/03 9:00|9:00|0:00|6:00|0:00"} << "9:00|9:00|0:00|6:00|0:00";
    // All 9 real hours are night. Sunday's 00:00-06:00 holds the repeated hour, so 7 real hours
    // are festive.
    QTest::newRow("night hours, real ones, as the clocks go back")
        << "25/10/2025 22:00 I; 26/10/2025 06:00 U" << "25/10/2025" << "25/10/2025" << standard
        << QStringList{"25/10 9:00|9:00|0:00|9:00|7:00"} << "9:00|9:00|0:00|9:00|7:00";
    // 7 real hours, all of them night. Sunday's part loses the skipped hour, so 5 are festive.
    QTest::newRow("night hours, real ones, as the clocks go forward")
        << "29/03/2025 22:00 I; 30/03/2025 06:00 U" << "29/03/2025" << "29/03/2025" << standard
        << QStringList{"29/03 7:00|7:00|0:00|7:00|5:00"} << "7:00|7:00|0:00|7:00|5:00";
    // 22:00 to 04:00 is night, 6 hours, and Sunday's 00:00 to 04:00 is festive, 4 hours.
    QTest::newRow("Sunday's part of a shift from Saturday")
        << "09/03/2024 20:00 I; 10/03/2024 04:00 U" << "09/03/2024" << "09/03/2024" << standard
        << QStringList{"09/03 8:00|8:00|0:00|6:00|4:00"} << "8:00|8:00|0:00|6:00|4:00";
    QTest::newRow("a public holiday")
        << "25/04/2025 08:00 I; 25/04/2025 12:00 U" << "25/04/2025" << "25/04/2025" << standard
        << QStringList{"25/04 4:00|4:00|0:00|0:00|4:00"} << "4:00|4:00|0:00|0:00|4:00";
    QTest::newRow("Easter Monday")
        << "21/04/2025 08:00 I; 21/04/2025 12:00 U" << "21/04/2025" << "21/04/2025" << standard
        << QStringList{"21/04 4:00|4:00|0:00|0:00|4:00"} << "4:00|4:00|0:00|0:00|4:00";
    // The patron day is given as dd/mm.
    QTest::newRow("the patron saint's day when set")
        << "19/09/2025 08:00 I; 19/09/2025 12:00 U" << "19/09/2025" << "19/09/2025" << "40|22:00-06:00|19/09"
        << QStringList{"19/09 4:00|4:00|0:00|0:00|4:00"} << "4:00|4:00|0:00|0:00|4:00";
    QTest::newRow("no patron saint's day unless set")
        << "19/09/2025 08:00 I; 19/09/2025 12:00 U" << "19/09/2025" << "19/09/2025" << standard
        << QStringList{"19/09 4:00|4:00|0:00|0:00|0:00"} << "4:00|4:00|0:00|0:00|0:00";
    // The hours after midnight fall on New Year's Day, so 6 are festive.
    QTest::newRow("into New Year's Day at night")
        << "31/12/2024 22:00 I; 01/01/2025 06:00 U" << "31/12/2024" << "31/12/2024" << standard
        << QStringList{"31/12 8:00|8:00|0:00|8:00|6:00"} << "8:00|8:00|0:00|8:00|6:00";
    // 21:59:30 to 06:00:29 is 8:00:59, and the seconds are dropped from the span as a whole. That
    // gives 480 minutes, all counted as night.
    QTest::newRow("seconds dropped per span in every figure")
        << "05/03/2024 21:59:30 I; 06/03/2024 06:00:29 U" << "05/03/2024" << "05/03/2024" << standard
        << QStringList{"05/03 8:00|8:00|0:00|8:00|0:00"} << "8:00|8:00|0:00|8:00|0:00";
    // clang-format on
}

void TestWorkedHours::breakdown()
{
    QFETCH(QString, operations);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, settings);
    QFETCH(QStringList, days);
    QFETCH(QString, totals);
    // Splits the weekly hours, the night window and the patron day on "|".
    const QStringList p = settings.split(u'|');
    PayrollSettings pay;
    // Each parser returns an empty text on success, so these checks also prove the values parse;
    // "38,5" takes a decimal comma.
    QVERIFY(PayrollSettings::parseWeeklyHours(p[0], pay.weeklyMinutes).isEmpty());
    QVERIFY(PayrollSettings::parseTime(p[1].section(u'-', 0, 0), pay.nightFrom).isEmpty());
    QVERIFY(PayrollSettings::parseTime(p[1].section(u'-', 1, 1), pay.nightTo).isEmpty());
    // An empty patron text parses too, and sets no patron day.
    QVERIFY(PayrollSettings::parsePatron(p[2], pay.patronMonth, pay.patronDay).isEmpty());
    const Timecard c =
        pairWorkedHours(ops(operations), parseDate(start), parseDate(end), at(QStringLiteral("01/01/2030 00:00")), pay);
    QCOMPARE(::breakdown(c), days);
    const PayMinutes& t = c.totals.minutes;
    QCOMPARE(QStringList({durationText(t.worked), durationText(t.ordinary), durationText(t.overtime),
                          durationText(t.night), durationText(t.festive)})
                 .join(u'|'),
             totals);
}

void TestWorkedHours::everyDayOfTheInterval()
{
    // With no operations and `now` at 0 there is still a day for every date, and 2024 is a leap
    // year.
    const Timecard c = pairWorkedHours({}, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    QCOMPARE(c.days.size(), size_t(29));
    QCOMPARE(c.days.front().date, QDate(2024, 2, 1));
    QCOMPARE(c.days.back().date, QDate(2024, 2, 29));
    // An end before the start gives no days.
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
// Lets FileOrder be used as a data column.
Q_DECLARE_METATYPE(FileOrder)

void TestWorkedHours::anyFileOrderPairsAsSorted_data()
{
    QTest::addColumn<int>("perDay"); // operations a day
    QTest::addColumn<int>("spread"); // seconds of the day they fall in
    QTest::addColumn<FileOrder>("order");
    QTest::newRow("busy days, shuffled within each") << 300 << 86400 << FileOrder::DayShuffled;
    // 400 operations within half an hour, on whole minutes, give at most 30 distinct moments, so
    // most are shared.
    QTest::newRow("a crowded half hour") << 400 << 1800 << FileOrder::DayShuffled;
    QTest::newRow("days out of order") << 120 << 86400 << FileOrder::Shuffled;
    QTest::newRow("appended in time order") << 40 << 86400 << FileOrder::Appended;
    QTest::newRow("two terminals a day") << 40 << 36000 << FileOrder::TwoTerminals;
    // With three operations a day, gaps often exceed 16 hours and entries stay open.
    QTest::newRow("a few a day: long gaps") << 3 << 86400 << FileOrder::Appended;
    QTest::newRow("a few a day, shuffled") << 3 << 86400 << FileOrder::Shuffled;
}

void TestWorkedHours::anyFileOrderPairsAsSorted()
{
    QFETCH(int, perDay);
    QFETCH(int, spread);
    QFETCH(FileOrder, order);
    // Compares moments only, so stable sorts keep file order among equal moments.
    const auto earlier = [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; };
    const QDate start(2024, 2, 28), end(2024, 3, 5);
    // Twenty fixed seeds, so any failure repeats.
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
                // One of the first three ClockKind values.
                op.kind = ClockKind(random() % 3);
                op.meal = random() % 2;
            }
            if (order == FileOrder::Appended || order == FileOrder::TwoTerminals)
                std::stable_sort(day.begin(), day.end(), earlier);
            if (order == FileOrder::TwoTerminals) {
                // The second terminal's clock is two minutes behind; each writes in its own time order.
                std::vector<ClockOp> a(day.begin(), day.begin() + perDay / 2), b(day.begin() + perDay / 2, day.end());
                // The second half of the sorted day is moved back two minutes. Within a day's
                // first two minutes, this puts an operation into the day before.
                for (ClockOp& op : b)
                    op.at = op.at - 120;
                day.clear();
                // Interleaved one by one, each terminal's operations stay in order, while the
                // merged day does not.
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
        // The same operations stably sorted, to compare against file order.
        std::vector<ClockOp> sorted = file;
        std::stable_sort(sorted.begin(), sorted.end(), earlier);
        // Now anywhere from the start to a day past the end: some last entries are still in service.
        const qint64 now =
            clockSeconds(start, 0) + qint64(random() % unsigned((end.toJulianDay() - start.toJulianDay() + 2) * 86400));
        // `now` ranges from the start's midnight through the day after the end: (6 + 2) days of
        // seconds for 28/02 to 05/03. a is paired in file order and b after sorting.
        const Timecard a = pairWorkedHours(file, start, end, now), b = pairWorkedHours(sorted, start, end, now);
        // The real pairing of the file as written must match the reference field for field.
        QCOMPARE(everything(a), everything(referencePairing(file, start, end, now)));
        // File order changes nothing that shows.
        QCOMPARE(shown(a), shown(b));
        QCOMPARE(totals(a), totals(b));
    }
}

void TestWorkedHours::presentation()
{
    QCOMPARE(durationText(0), QStringLiteral("0:00"));
    // Hours are not capped at 24: 6059 minutes is 100:59.
    QCOMPARE(durationText(100 * 60 + 59), QStringLiteral("100:59"));
    // A day with no minutes shows nothing, where durationText shows 0:00.
    QCOMPARE(dayMinutesText(0), QString());
    QCOMPARE(italianWeekday(QDate(2024, 3, 4)), QStringLiteral("Lunedì"));
    QCOMPARE(italianWeekday(QDate(2024, 3, 10)), QStringLiteral("Domenica"));
    QCOMPARE(italianMonth(9), QStringLiteral("Settembre"));
}

void TestWorkedHours::zoneIsAParameter_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("spring"); // 22:00 to 06:00 the night the clocks go forward
    QTest::addColumn<QString>("autumn"); // and back
    // An empty zone leaves the settings' own default, which gives Rome's results.
    QTest::newRow("Rome, the default") << QByteArray() << "7:00"
                                       << "9:00";
    QTest::newRow("UTC: no change") << QByteArray("UTC") << "8:00"
                                    << "8:00";
    // New York changes its clocks on other dates, so both nights are 8 hours.
    QTest::newRow("New York changes on other nights") << QByteArray("America/New_York") << "8:00"
                                                      << "8:00";
    // An unknown zone gives the same hours as Rome.
    QTest::newRow("unknown: Rome's rule") << QByteArray("Nowhere/Atlantis") << "7:00"
                                          << "9:00";
}

void TestWorkedHours::zoneIsAParameter()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, spring);
    QFETCH(QString, autumn);
    PayrollSettings pay;
    // Only a non-empty column replaces the default zone.
    if (!zone.isEmpty())
        pay.zone = zone;
    const auto worked = [&](const QString& night, const QString& morning) {
        // One night, from 22:00 to 06:00 the next morning, over an interval of the night's date
        // alone.
        const Timecard c =
            pairWorkedHours(ops(night + QStringLiteral(" 22:00 I; ") + morning + QStringLiteral(" 06:00 U")),
                            parseDate(night), parseDate(night), at(QStringLiteral("01/01/2030 00:00")), pay);
        return durationText(c.totals.minutes.worked);
    };
    QCOMPARE(worked(u"29/03/2025"_qs, u"30/03/2025"_qs), spring);
    QCOMPARE(worked(u"25/10/2025"_qs, u"26/10/2025"_qs), autumn);
}

QTEST_GUILESS_MAIN(TestWorkedHours)
#include "tst_workedhours.moc"
