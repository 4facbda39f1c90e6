// Italian public holidays: the fixed ones, Easter and Easter Monday of each
// year, and the patron saint's day only where one is set.
#include "payroll/Holidays.h"

#include <QTest>

using namespace orv;

// Checks easterSunday against known Easter dates, and checks publicHoliday and isPublicHoliday
// against one date per holiday plus days that must not be holidays. A patron saint's day, when
// set, is passed as an optional MonthDay, and the rows use 7 December. An empty name means no
// holiday, and isPublicHoliday has to agree with publicHoliday on every row.
class TestHolidays : public QObject {
    Q_OBJECT
private slots:
    void easter_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("sunday");
        // 22 March 2285 and 25 April 2038 are the earliest and latest dates Easter can fall on, so
        // both ends of the range are checked.
        for (const QDate& d : {QDate(2000, 4, 23), QDate(2019, 4, 21), QDate(2024, 3, 31), QDate(2025, 4, 20),
                               QDate(2026, 4, 5), QDate(2027, 3, 28), QDate(2038, 4, 25), QDate(2285, 3, 22)})
            QTest::addRow("%d", d.year()) << d.year() << d;
    }
    void easter()
    {
        QFETCH(int, year);
        QFETCH(QDate, sunday);
        QCOMPARE(easterSunday(year), sunday);
    }

    void holidays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("withPatron"); // patron saint on 7 December (Milan)
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("new year") << QDate(2026, 1, 1) << false << "Capodanno";
        QTest::newRow("epiphany") << QDate(2026, 1, 6) << false << "Epifania";
        QTest::newRow("easter") << QDate(2026, 4, 5) << false << "Pasqua";
        QTest::newRow("easter monday") << QDate(2026, 4, 6) << false << "Lunedì dell'Angelo";
        // Only the Monday after Easter is a holiday. The Tuesday is an ordinary day.
        QTest::newRow("easter tuesday") << QDate(2026, 4, 7) << false << "";
        QTest::newRow("liberation") << QDate(2025, 4, 25) << false << "Festa della Liberazione";
        QTest::newRow("labour day") << QDate(2025, 5, 1) << false << "Festa del Lavoro";
        QTest::newRow("republic") << QDate(2025, 6, 2) << false << "Festa della Repubblica";
        QTest::newRow("mid-august") << QDate(2025, 8, 15) << false << "Ferragosto";
        // 4 October is expected to be a holiday in 2026 but not in 2025, so the rule depends on
        // the year.
        QTest::newRow("4 October 2025") << QDate(2025, 10, 4) << false << "";
        QTest::newRow("4 October 2026") << QDate(2026, 10, 4) << false << "San Francesco d'Assisi";
        QTest::newRow("all saints") << QDate(2025, 11, 1) << false << "Ognissanti";
        QTest::newRow("8 December") << QDate(2026, 12, 8) << false << "Immacolata Concezione";
        QTest::newRow("christmas") << QDate(2026, 12, 25) << false << "Natale";
        QTest::newRow("st stephen") << QDate(2026, 12, 26) << false << "Santo Stefano";
        QTest::newRow("a working day") << QDate(2026, 12, 14) << true << "";
        QTest::newRow("patron, none set") << QDate(2026, 12, 7) << false << "";
        QTest::newRow("patron set") << QDate(2026, 12, 7) << true << "Santo patrono";
        // With a patron day set on 7 December, 8 December keeps its national name.
        QTest::newRow("patron on a national holiday") << QDate(2026, 12, 8) << true << "Immacolata Concezione";
        // clang-format on
    }
    void holidays()
    {
        QFETCH(QDate, date);
        QFETCH(bool, withPatron);
        QFETCH(QString, name);
        // std::nullopt means no patron day is set, so 7 December is then an ordinary day.
        const auto patron = withPatron ? std::optional<MonthDay>(MonthDay{12, 7}) : std::nullopt;
        QCOMPARE(publicHoliday(date, patron), name);
        // Every row with an empty name has to be reported as no holiday.
        QCOMPARE(isPublicHoliday(date, patron), !name.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
