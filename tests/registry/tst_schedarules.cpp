// Rules of the card screen that need no widget: navigation targets and the
// access password.
#include "registry/SchedaRules.h"

#include <QtTest>

using namespace orv;

class TestSchedaRules : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a command, the current card number (1-based, 0 for an unsaved card) and the
    // archive size. It then gives the expected action, the 0-based position to load and whether
    // clearLabel is set.
    void navigation_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<qint64>("number"); // 0: a new card, not yet saved
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("clear");
        const int F = int(NavCommand::First), P = int(NavCommand::Previous), N = int(NavCommand::Next),
                  L = int(NavCommand::Last);
        const int load = NavStep::Load, empty = NavStep::EmptyArchive, none = NavStep::Nothing;
        // With an empty archive every command reports EmptyArchive, and only Next also asks to
        // clear.
        QTest::newRow("first, empty archive") << F << qint64(0) << 0 << empty << -1 << false;
        QTest::newRow("last, empty archive") << L << qint64(0) << 0 << empty << -1 << false;
        QTest::newRow("next, empty archive clears") << N << qint64(0) << 0 << empty << -1 << true;
        QTest::newRow("previous, empty archive") << P << qint64(0) << 0 << empty << -1 << false;
        // Previous on card 1 gives Nothing before the archive size is considered, so even a count
        // of 0 gives Nothing and not EmptyArchive.
        QTest::newRow("previous on 1 says nothing even when empty") << P << qint64(1) << 0 << none << -1 << false;
        // First always loads position 0 and Last loads position count - 1, whatever the current
        // number is.
        QTest::newRow("first") << F << qint64(3) << 5 << load << 0 << false;
        QTest::newRow("last") << L << qint64(0) << 5 << load << 4 << false;
        // From an unsaved card, Next and Previous both load position 0, the first card.
        QTest::newRow("next from new card") << N << qint64(0) << 5 << load << 0 << false;
        // Next from card n loads 0-based position n, which is the card after it: from card 2 it
        // loads position 2, card 3.
        QTest::newRow("next") << N << qint64(2) << 5 << load << 2 << false;
        // Next on card 5 of 5 has nowhere to go, so it does nothing.
        QTest::newRow("next on last") << N << qint64(5) << 5 << none << -1 << false;
        QTest::newRow("previous from new card") << P << qint64(0) << 5 << load << 0 << false;
        // Previous from card n loads position n - 2: from card 2 that is position 0, and from card
        // 5 it is position 3, card 4.
        QTest::newRow("previous from 2") << P << qint64(2) << 5 << load << 0 << false;
        QTest::newRow("previous from 5") << P << qint64(5) << 5 << load << 3 << false;
        QTest::newRow("previous on first") << P << qint64(1) << 5 << none << -1 << false;
        // With a single card, Next, Previous and Last from an unsaved card all land on position 0.
        QTest::newRow("one card: next from new") << N << qint64(0) << 1 << load << 0 << false;
        QTest::newRow("one card: previous from new") << P << qint64(0) << 1 << load << 0 << false;
        QTest::newRow("one card: last") << L << qint64(0) << 1 << load << 0 << false;
    }
    void navigation()
    {
        QFETCH(int, command);
        QFETCH(qint64, number);
        QFETCH(int, count);
        QFETCH(int, action);
        QFETCH(int, position);
        QFETCH(bool, clear);
        // A table number of 0 is passed as std::nullopt, which is how navigate sees an unsaved
        // card.
        const NavStep step = navigate(NavCommand(command), number ? std::optional(number) : std::nullopt, count);
        QCOMPARE(int(step.action), action);
        if (action == NavStep::Load)
            QCOMPARE(step.position, qint64(position));
        QCOMPARE(step.clearLabel, clear);
    }

    void accessPasswordIsTheClockIn14Digits_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("password");
        // Each part is zero-padded to its width, 4 for the year and 2 for each of the rest:
        // 4+2+2+2+2+2 = 14 digits. So 9:05:07 becomes 090507.
        QTest::newRow("padded") << QDateTime(QDate(2014, 3, 1), QTime(9, 5, 7)) << "20140301090507";
        QTest::newRow("afternoon") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << "20231231235959";
        // Midnight gives six zeros, and a leap day goes through unchanged.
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
        // The field values start empty and are filled one at a time, so each step clears exactly
        // the check that failed before it.
        QHash<int, QString> v;
        const CardText text = [&](Emp::Field f) { return v.value(f); };
        // Returns the number of the failing check, or 0 when checkPasswordChange returns nothing.
        auto number = [&](std::optional<qint64> pos) {
            const auto f = checkPasswordChange(pos, text);
            return f ? f->number : 0;
        };
        // Without a saved position, check 1 fails first, whatever the fields hold.
        QCOMPARE(number(std::nullopt), 1);
        QCOMPARE(checkPasswordChange(std::nullopt, text)->text,
                 QString("Attenzione: per creare la password è necessario salvare prima la scheda del dipendente."));
        // The card is saved at position 3 but has no surname, so check 2 fails.
        QCOMPARE(number(3), 2);
        v[Emp::Cognome] = "ROSSI";
        // With the surname set, the missing name fails check 3.
        QCOMPARE(number(3), 3);
        v[Emp::Nome] = "MARIO";
        // With surname and name set, the missing fiscal code fails check 4.
        QCOMPARE(number(3), 4);
        QCOMPARE(
            checkPasswordChange(3, text)->text,
            QString("Attenzione: per cambiare la password è necessario indicare il codice fiscale del dipendente."));
        v[Emp::CodFisc] = "X";
        // Once surname, name and fiscal code all hold some text, no check fails.
        QCOMPARE(number(3), 0);
    }
};

QTEST_MAIN(TestSchedaRules)
#include "tst_schedarules.moc"
