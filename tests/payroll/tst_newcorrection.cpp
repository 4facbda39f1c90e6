/*
 * Checks the drafts built from typed correction input. operationDraft turns a typed time into an
 * entry or exit at a minute of the day, absenceDraft turns a code and a length into an absence,
 * and defaultAbsenceMinutes proposes a length from the weekly hours. Every draft checked holds
 * either a correction and no problem text, or a problem text and no correction.
 */
#include "payroll/NewCorrection.h"

#include <QTest>

using namespace orv;

class TestNewCorrection : public QObject {
    Q_OBJECT
    const QDate day{2026, 3, 14};

private slots:
    void operation_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("nextDay");
        QTest::addColumn<int>("minute"); // -1: refused
        QTest::addColumn<bool>("onNextDay");
        QTest::addColumn<bool>("untouched");
        // clang-format off
        QTest::newRow("entry")              << true  << "8:05"   << false << 485  << false << false;
        // Blanks around the text are dropped, and the hour may have one digit or two.
        QTest::newRow("blanks around")      << true  << " 08:05 " << false << 485 << false << false;
        QTest::newRow("night exit")         << false << "06:00"  << true  << 360  << true  << false;
        // An entry never goes on the next day, whatever is asked; only exits do, as the night exit
        // row shows.
        QTest::newRow("entry never next")   << true  << "22:00"  << true  << 1320 << false << false;
        QTest::newRow("midnight")           << false << "00:00"  << false << 0    << false << false;
        QTest::newRow("23:59")              << false << "23:59"  << false << 1439 << false << false;
        // 24:00 is refused as a time of day, though the absence table accepts it as a length.
        QTest::newRow("24:00 not a time")   << false << "24:00"  << false << -1   << false << false;
        QTest::newRow("decimal")            << true  << "8,5"    << false << -1   << false << false;
        // Blank input gives no correction and a problem, and it is the only row marked untouched.
        QTest::newRow("nothing yet")        << true  << "  "     << false << -1   << false << true;
        // clang-format on
    }
    void operation()
    {
        QFETCH(bool, entry);
        QFETCH(QString, time);
        QFETCH(bool, nextDay);
        QFETCH(int, minute);
        QFETCH(bool, onNextDay);
        QFETCH(bool, untouched);
        const CorrectionDraft d = operationDraft(day, entry, time, nextDay);
        // The draft carries a correction exactly when its problem text is empty.
        QCOMPARE(d.correction.has_value(), minute >= 0);
        QCOMPARE(d.problem.isEmpty(), minute >= 0);
        QCOMPARE(d.untouched, untouched);
        if (minute < 0)
            return;
        QCOMPARE(d.correction->kind, CorrectionKind::AddOperation);
        QCOMPARE(d.correction->day, day);
        QCOMPARE(d.correction->entry, entry);
        QCOMPARE(d.correction->minuteOfDay, minute);
        QCOMPARE(d.correction->nextDay, onNextDay);
    }

    void absence_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("minutes"); // -1: refused
        // clang-format off
        QTest::newRow("a day")        << 1 << "8:00"   << 480;
        // A length may reach a whole day, 1440 minutes, but not one minute more.
        QTest::newRow("whole day")    << 2 << "24:00"  << 1440;
        QTest::newRow("one minute")   << 8 << "0:01"   << 1;
        // A zero length is refused as well, so accepted lengths run from 1 to 1440 minutes;
        // negative ones are refused too.
        QTest::newRow("zero")         << 1 << "0:00"   << -1;
        QTest::newRow("over a day")   << 1 << "24:01"  << -1;
        QTest::newRow("100 hours")    << 1 << "100:00" << -1;
        QTest::newRow("negative")     << 1 << "-8:00"  << -1;
        // Code 9 is refused, while codes 1, 2 and 8 are taken.
        QTest::newRow("no such code") << 9 << "8:00"   << -1;
        // clang-format on
    }
    void absence()
    {
        QFETCH(int, code);
        QFETCH(QString, length);
        QFETCH(int, minutes);
        const CorrectionDraft d = absenceDraft(day, code, length);
        QCOMPARE(d.correction.has_value(), minutes >= 0);
        QCOMPARE(d.problem.isEmpty(), minutes >= 0);
        if (minutes >= 0) {
            QCOMPARE(d.correction->kind, CorrectionKind::Absence);
            QCOMPARE(d.correction->code, code);
            QCOMPARE(d.correction->minutes, minutes);
        }
    }

    // A day's share of the ordinary week over five days, rounded down to the minute.
    void defaultAbsence_data()
    {
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("minutes");
        QTest::newRow("40 hours") << 40 * 60 << 8 * 60;
        QTest::newRow("37,5 hours") << 37 * 60 + 30 << 7 * 60 + 30;
        // 2281 weekly minutes over five days is 456.2, rounded down to 456; 2250 gives exactly
        // 450, which is 7:30.
        QTest::newRow("38 hours 1 minute") << 38 * 60 + 1 << 456;
    }
    void defaultAbsence()
    {
        QFETCH(int, weekly);
        QFETCH(int, minutes);
        PayrollSettings pay;
        // Only the weekly minutes are set, and every other setting keeps its default.
        pay.weeklyMinutes = weekly;
        QCOMPARE(defaultAbsenceMinutes(pay), minutes);
    }
};

QTEST_GUILESS_MAIN(TestNewCorrection)
#include "tst_newcorrection.moc"
