// The pairing of entries and exits into worked hours, one table row per rule.
#include "archives/Text.h"
#include "summaries/WorkedHours.h"

#include <QTest>
#include <algorithm>
#include <random>

using namespace orv;

namespace {

// "dd/mm/yyyy hh:mm[:ss] I|U|X[ M]" separated by ";": I entry, U exit, X
// anything else, M canteen. Kept in the order written (file order).
std::vector<ClockOp> ops(const QString& text)
{
    std::vector<ClockOp> out;
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList p = item.simplified().split(u' ');
        const QDate d = parseDate(p[0]);
        QTime t = QTime::fromString(p[1], QStringLiteral("hh:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(p[1], QStringLiteral("hh:mm"));
        ClockOp op;
        op.at = clockSeconds(d, t.msecsSinceStartOfDay() / 1000);
        op.kind = p[2] == u"I" ? ClockKind::Entry : p[2] == u"U" ? ClockKind::Exit : ClockKind::Other;
        op.meal = p.size() > 3 && p[3] == u"M";
        out.push_back(op);
    }
    return out;
}

qint64 at(const QString& text) { return ops(text + QStringLiteral(" X")).front().at; }

// Every day with something on it: "dd/mm spans|worked|meals|flags".
QStringList shown(const Timecard& c)
{
    QStringList out;
    for (const WorkDay& d : c.days)
        if (d.spanCount || d.meals || d.flags)
            out << d.date.toString(QStringLiteral("dd/MM ")) + daySpansText(c, d) + u'|' + workedText(d.worked) + u'|' +
                       QString::number(d.meals) + u'|' + dayFlagsText(d.flags);
    return out;
}

QString totals(const Timecard& c)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(c.totals.daysWorked)
        .arg(workedText(c.totals.worked))
        .arg(c.totals.meals)
        .arg(c.totals.anomalyDays);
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

    const QString later = QStringLiteral("01/01/2030 00:00");
    // clang-format off
    QTest::newRow("a day in two spans")
        << "01/03/2024 08:01:59 I; 01/03/2024 12:30 U; 01/03/2024 13:28 I; 01/03/2024 17:01 U" << "01/03/2024"
        << "31/03/2024" << later << QStringList{"01/03 08:01-12:30  13:28-17:01|8:01|0|"} << "1|8:01|0|0";
    QTest::newRow("night shift across midnight")
        << "01/03/2024 22:00 I; 02/03/2024 06:00 U" << "01/03/2024" << "31/03/2024" << later
        << QStringList{"01/03 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    QTest::newRow("night shift into the day after the interval")
        << "31/12/2023 22:00 I; 01/01/2024 06:00 U" << "01/12/2023" << "31/12/2023" << later
        << QStringList{"31/12 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    QTest::newRow("night shift from the day before: neither counted nor flagged")
        << "31/12/2023 22:00 I; 01/01/2024 06:00 U; 01/01/2024 22:00 I; 02/01/2024 06:00 U" << "01/01/2024"
        << "31/01/2024" << later << QStringList{"01/01 22:00-06:00|8:00|0|"} << "1|8:00|0|0";
    QTest::newRow("two entries") << "01/03/2024 08:00 I; 01/03/2024 09:00 I; 01/03/2024 17:00 U" << "01/03/2024"
                                 << "01/03/2024" << later
                                 << QStringList{"01/03 08:00-?  09:00-17:00|8:00|0|Uscita mancante"} << "1|8:00|0|1";
    QTest::newRow("two exits") << "01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 13:00 U" << "01/03/2024"
                               << "01/03/2024" << later
                               << QStringList{"01/03 08:00-12:00  ?-13:00|4:00|0|Ingresso mancante"} << "1|4:00|0|1";
    QTest::newRow("exit exactly 16 hours later closes")
        << "01/03/2024 06:00 I; 01/03/2024 22:00 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 06:00-22:00|16:00|0|"} << "1|16:00|0|0";
    QTest::newRow("exit one second past 16 hours")
        << "01/03/2024 06:00 I; 01/03/2024 22:00:01 U" << "01/03/2024" << "01/03/2024" << later
        << QStringList{"01/03 06:00-?  ?-22:00|0:00|0|Uscita mancante, Ingresso mancante"} << "0|0:00|0|1";
    QTest::newRow("forgotten exit flags both days")
        << "01/03/2024 08:00 I; 02/03/2024 08:00 I; 02/03/2024 17:00 U; 03/03/2024 17:00 U" << "01/03/2024"
        << "31/03/2024" << later
        << QStringList{"01/03 08:00-?|0:00|0|Uscita mancante", "02/03 08:00-17:00|9:00|0|",
                       "03/03 ?-17:00|0:00|0|Ingresso mancante"}
        << "1|9:00|0|2";
    QTest::newRow("exit long after an entry of the day before")
        << "01/03/2024 08:00 I; 02/03/2024 18:00 U" << "02/03/2024" << "02/03/2024" << later
        << QStringList{"02/03 ?-18:00|0:00|0|Ingresso mancante"} << "0|0:00|0|1";
    QTest::newRow("unknown operation") << "01/03/2024 08:00 X" << "01/03/2024" << "01/03/2024" << later
                                       << QStringList{"01/03 |0:00|0|Operazione non riconosciuta"} << "0|0:00|0|1";
    QTest::newRow("meals are operations with the canteen")
        << "01/03/2024 08:00 I M; 01/03/2024 12:00 U M; 02/03/2024 08:00 I; 02/03/2024 12:00 U" << "01/03/2024"
        << "02/03/2024" << later << QStringList{"01/03 08:00-12:00|4:00|2|", "02/03 08:00-12:00|4:00|0|"}
        << "2|8:00|2|0";
    QTest::newRow("the extra days do nothing else")
        << "29/02/2024 10:00 X; 29/02/2024 12:00 U M; 01/03/2024 08:00 I; 01/03/2024 12:00 U; 02/03/2024 07:00 U M"
        << "01/03/2024" << "01/03/2024" << later << QStringList{"01/03 08:00-12:00|4:00|0|"} << "1|4:00|0|0";
    QTest::newRow("in service now") << "01/03/2024 08:00 I" << "01/03/2024" << "31/03/2024"
                                    << "01/03/2024 23:59:59" << QStringList{"01/03 08:00-?|0:00|0|In servizio"}
                                    << "0|0:00|0|0";
    QTest::newRow("open 16 hours: no longer in service")
        << "01/03/2024 08:00 I" << "01/03/2024" << "31/03/2024" << "02/03/2024 00:00"
        << QStringList{"01/03 08:00-?|0:00|0|Uscita mancante"} << "0|0:00|0|1";
    QTest::newRow("equal moments keep file order")
        << "01/03/2024 08:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U; 01/03/2024 12:00 I" << "01/03/2024"
        << "01/03/2024" << later
        << QStringList{"01/03 ?-08:00  08:00-12:00  12:00-?|4:00|0|Uscita mancante, Ingresso mancante"}
        << "1|4:00|0|1";
    QTest::newRow("file order is not time order")
        << "01/03/2024 13:00 I; 01/03/2024 17:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U" << "01/03/2024"
        << "01/03/2024" << later << QStringList{"01/03 08:00-12:00  13:00-17:00|8:00|0|"} << "1|8:00|0|0";
    QTest::newRow("sorted, equal moments still in file order")
        << "01/03/2024 13:00 I; 01/03/2024 08:00 U; 01/03/2024 08:00 I; 01/03/2024 12:00 U" << "01/03/2024"
        << "01/03/2024" << later
        << QStringList{"01/03 ?-08:00  08:00-12:00  13:00-?|4:00|0|Uscita mancante, Ingresso mancante"}
        << "1|4:00|0|1";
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
    const Timecard c = pairWorkedHours(ops(operations), parseDate(start), parseDate(end), at(now));
    QCOMPARE(shown(c), days);
    QCOMPARE(::totals(c), totals);
}

void TestWorkedHours::everyDayOfTheInterval()
{
    const Timecard c = pairWorkedHours({}, QDate(2024, 2, 1), QDate(2024, 2, 29), 0);
    QCOMPARE(c.days.size(), size_t(29));
    QCOMPARE(c.days.front().date, QDate(2024, 2, 1));
    QCOMPARE(c.days.back().date, QDate(2024, 2, 29));
    QVERIFY(pairWorkedHours({}, QDate(2024, 3, 2), QDate(2024, 3, 1), 0).days.empty());
}

// Large and crowded days and days out of order take other sorting paths than
// the few operations above: whatever the file order, the pairing must be the
// one of the operations stably sorted by moment.
void TestWorkedHours::anyFileOrderPairsAsSorted_data()
{
    QTest::addColumn<int>("perDay");       // operations a day
    QTest::addColumn<int>("spread");       // seconds of the day they fall in
    QTest::addColumn<bool>("daysInOrder"); // false: the whole file shuffled
    QTest::newRow("busy days, shuffled within each") << 300 << 86400 << true;
    QTest::newRow("a crowded half hour") << 400 << 1800 << true;
    QTest::newRow("days out of order") << 120 << 86400 << false;
}

void TestWorkedHours::anyFileOrderPairsAsSorted()
{
    QFETCH(int, perDay);
    QFETCH(int, spread);
    QFETCH(bool, daysInOrder);
    std::mt19937 random(20241214);
    std::vector<ClockOp> file;
    for (int day = 0; day < 9; ++day) {
        for (int i = 0; i < perDay; ++i) {
            ClockOp& op = file.emplace_back();
            // Moments on whole minutes within the spread: many are equal.
            op.at = clockSeconds(QDate(2024, 2, 27).addDays(day), int(random() % unsigned(spread)) / 60 * 60);
            op.kind = ClockKind(random() % 3);
            op.meal = random() % 2;
        }
    }
    if (!daysInOrder)
        std::shuffle(file.begin(), file.end(), random);
    std::vector<ClockOp> sorted = file;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; });
    const QDate start(2024, 2, 28), end(2024, 3, 5);
    const Timecard a = pairWorkedHours(file, start, end, 0), b = pairWorkedHours(sorted, start, end, 0);
    QCOMPARE(shown(a), shown(b));
    QCOMPARE(totals(a), totals(b));
}

void TestWorkedHours::presentation()
{
    QCOMPARE(workedText(0), QStringLiteral("0:00"));
    QCOMPARE(workedText(100 * 3600 + 59 * 60 + 59), QStringLiteral("100:59"));
    QCOMPARE(italianWeekday(QDate(2024, 3, 4)), QStringLiteral("Lunedì"));
    QCOMPARE(italianWeekday(QDate(2024, 3, 10)), QStringLiteral("Domenica"));
    QCOMPARE(italianMonth(9), QStringLiteral("Settembre"));
}

QTEST_GUILESS_MAIN(TestWorkedHours)
#include "tst_workedhours.moc"
