// Rules of the card screen that need no widget: navigation targets and the
// access password.
#include "registry/SchedaRules.h"

#include <QtTest>

using namespace orv;

class TestSchedaRules : public QObject {
    Q_OBJECT
private slots:
    void navigation_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("clear");
        const int F = int(NavCommand::First), P = int(NavCommand::Previous), N = int(NavCommand::Next),
                  L = int(NavCommand::Last);
        const int load = NavStep::Load, empty = NavStep::EmptyArchive, none = NavStep::Nothing;
        QTest::newRow("first, empty archive") << F << "" << 0 << empty << -1 << false;
        QTest::newRow("last, empty archive") << L << "" << 0 << empty << -1 << false;
        QTest::newRow("next, empty archive clears") << N << "" << 0 << empty << -1 << true;
        QTest::newRow("previous, empty archive") << P << "" << 0 << empty << -1 << false;
        QTest::newRow("previous on 1 says nothing even when empty") << P << "1" << 0 << none << -1 << false;
        QTest::newRow("first") << F << "3" << 5 << load << 0 << false;
        QTest::newRow("last") << L << "" << 5 << load << 4 << false;
        QTest::newRow("next from new card") << N << "" << 5 << load << 0 << false;
        QTest::newRow("next") << N << "2" << 5 << load << 2 << false;
        QTest::newRow("next on last") << N << "5" << 5 << none << -1 << false;
        QTest::newRow("previous from new card") << P << "" << 5 << load << 0 << false;
        QTest::newRow("previous from 2") << P << "2" << 5 << load << 0 << false;
        QTest::newRow("previous from 5") << P << " 5 " << 5 << load << 3 << false;
        QTest::newRow("previous on first") << P << "1" << 5 << none << -1 << false;
        QTest::newRow("one card: next from new") << N << "" << 1 << load << 0 << false;
        QTest::newRow("one card: previous from new") << P << "" << 1 << load << 0 << false;
        QTest::newRow("one card: last") << L << "" << 1 << load << 0 << false;
    }
    void navigation()
    {
        QFETCH(int, command);
        QFETCH(QString, label);
        QFETCH(int, count);
        QFETCH(int, action);
        QFETCH(int, position);
        QFETCH(bool, clear);
        const NavStep step = navigate(NavCommand(command), label, count);
        QCOMPARE(int(step.action), action);
        if (action == NavStep::Load)
            QCOMPARE(step.position, qint64(position));
        QCOMPARE(step.clearLabel, clear);
    }

    void accessPasswordIsTheClockIn14Digits_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("password");
        QTest::newRow("padded") << QDateTime(QDate(2014, 3, 1), QTime(9, 5, 7)) << "20140301090507";
        QTest::newRow("afternoon") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << "20231231235959";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0)) << "20240229000000";
    }
    void accessPasswordIsTheClockIn14Digits()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, password);
        QCOMPARE(makeAccessPassword(now), password);
    }

    void passwordChangeChecksInOrder()
    {
        QHash<int, QString> v;
        const CardText text = [&](Emp::Field f) { return v.value(f); };
        auto number = [&](const QString& pos) {
            const auto f = checkPasswordChange(pos, text);
            return f ? f->number : 0;
        };
        QCOMPARE(number(""), 1);
        QCOMPARE(checkPasswordChange("", text)->text,
                 QString("Attenzione: per creare la password è necessario salvare prima la scheda del dipendente."));
        QCOMPARE(number("3"), 2);
        v[Emp::Cognome] = "ROSSI";
        QCOMPARE(number("3"), 3);
        v[Emp::Nome] = "MARIO";
        QCOMPARE(number("3"), 4);
        QCOMPARE(
            checkPasswordChange("3", text)->text,
            QString("Attenzione: per cambiare la password è necessario indicare il codice fiscale del dipendente."));
        v[Emp::CodFisc] = "X";
        QCOMPARE(number("3"), 0);
    }
};

QTEST_MAIN(TestSchedaRules)
#include "tst_schedarules.moc"
