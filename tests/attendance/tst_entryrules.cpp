// What the attendance entry proposes, asks and says: plain functions, tables.
#include "attendance/EntryRules.h"

#include <QTest>

using namespace orv;

namespace {

// Times fall on a day of March 2025 and carry an explicit UTC spec, so the comparisons do not
// depend on the host's zone.
QDateTime wall(int day, int h, int m) { return QDateTime(QDate(2025, 3, day), QTime(h, m), Qt::UTC); }

std::optional<PastOperation> op(const QString& what, const QDateTime& at) { return PastOperation{what, at}; }

} // namespace

// Needed so that QList<PastOperation> can be a QTest data column.
Q_DECLARE_METATYPE(orv::PastOperation)

class TestEntryRules : public QObject {
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void doubleOperation_data();
    void doubleOperation();
    void texts_data();
    void texts();
};

// Every row is judged at 11:02 on the 7th. An entry older than 16 hours is taken as one whose exit
// was never recorded, so INGRESSO is proposed again. At exactly 16 hours (19:02 on the 6th) the
// exit is still proposed.
void TestEntryRules::proposal_data()
{
    QTest::addColumn<QList<PastOperation>>("ops");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("proposed");
    const QString none;
    QTest::newRow("no operation") << QList<PastOperation>{} << none << OpIngresso;
    QTest::newRow("entry 3 h ago") << QList<PastOperation>{{OpIngresso, wall(7, 8, 2)}} << OpIngresso << OpUscita;
    QTest::newRow("exit 10 min ago") << QList<PastOperation>{{OpIngresso, wall(7, 8, 2)}, {OpUscita, wall(7, 10, 52)}}
                                     << OpUscita << OpIngresso;
    QTest::newRow("entry 17 h ago: its exit was missed")
        << QList<PastOperation>{{OpIngresso, wall(6, 18, 2)}} << OpIngresso << OpIngresso;
    QTest::newRow("entry exactly 16 h ago")
        << QList<PastOperation>{{OpIngresso, wall(6, 19, 2)}} << OpIngresso << OpUscita;
    // An operation dated after now is skipped, so the exit at 09:00 counts as the last one.
    QTest::newRow("an entry dated tomorrow does not count")
        << QList<PastOperation>{{OpUscita, wall(7, 9, 0)}, {OpIngresso, wall(8, 8, 0)}} << OpUscita << OpIngresso;
    // The last operation is chosen by time, not by its place in the list.
    QTest::newRow("file out of time order: the latest wins")
        << QList<PastOperation>{{OpIngresso, wall(7, 8, 0)}, {OpUscita, wall(6, 17, 0)}} << OpIngresso << OpUscita;
}

void TestEntryRules::proposal()
{
    QFETCH(QList<PastOperation>, ops);
    QFETCH(QString, last);
    QFETCH(QString, proposed);
    const QDateTime now = wall(7, 11, 2);
    // lastOperation takes a std::vector, so the Qt list is copied into one.
    const auto found = lastOperation(std::vector<PastOperation>(ops.begin(), ops.end()), now);
    QCOMPARE(found ? found->operazione : QString(), last);
    QCOMPARE(proposedOperation(found, now), proposed);
}

// The clock reads 08:03. Repeating the same operation within 2 minutes, inclusive, asks for
// confirmation: 08:01 is asked, 08:00 is not. Choosing the opposite operation, or having no
// earlier one, asks nothing.
void TestEntryRules::doubleOperation_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QDateTime>("lastAt");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("question");
    QTest::newRow("entry 1 min ago, entry again")
        << OpIngresso << wall(7, 8, 2) << OpIngresso
        << u"Hai già registrato un INGRESSO alle 08:02. Registrarne un altro?"_qs;
    // The wording follows the grammatical gender: "un'USCITA ... un'altra" against "un INGRESSO
    // ... un altro".
    QTest::newRow("exit 1 min ago, exit again") << OpUscita << wall(7, 8, 2) << OpUscita
                                                << u"Hai già registrato un'USCITA alle 08:02. Registrarne un'altra?"_qs;
    QTest::newRow("exactly 2 min") << OpIngresso << wall(7, 8, 1) << OpIngresso
                                   << u"Hai già registrato un INGRESSO alle 08:01. Registrarne un altro?"_qs;
    QTest::newRow("3 min ago") << OpIngresso << wall(7, 8, 0) << OpIngresso << QString();
    QTest::newRow("the opposite") << OpIngresso << wall(7, 8, 2) << OpUscita << QString();
    QTest::newRow("none before") << QString() << QDateTime() << OpIngresso << QString();
}

void TestEntryRules::doubleOperation()
{
    QFETCH(QString, last);
    QFETCH(QDateTime, lastAt);
    QFETCH(QString, chosen);
    QFETCH(QString, question);
    // An empty name in the row stands for no earlier operation.
    const std::optional<PastOperation> before = last.isEmpty() ? std::nullopt : op(last, lastAt);
    QCOMPARE(doubleOperationQuestion(before, chosen, wall(7, 8, 3)), question);
}

// The greeting switches at 13:00: 12:59:59 still gives Buongiorno. The last operation reads "oggi"
// on the same date and the full date on any other day. Without an operation, a fixed text is
// shown.
void TestEntryRules::texts_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QDateTime>("lastAt");
    QTest::addColumn<QString>("hello");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("12:59, today") << QTime(12, 59, 59) << wall(7, 8, 2) << u"Buongiorno, MARIO ROSSI"_qs
                                  << u"Ultima operazione: INGRESSO oggi alle 08:02"_qs;
    QTest::newRow("13:00, another day") << QTime(13, 0) << wall(6, 17, 1) << u"Buonasera, MARIO ROSSI"_qs
                                        << u"Ultima operazione: INGRESSO il 06/03/2025 alle 17:01"_qs;
    QTest::newRow("none") << QTime(0, 0) << QDateTime() << u"Buongiorno, MARIO ROSSI"_qs
                          << u"Nessuna operazione registrata"_qs;
}

void TestEntryRules::texts()
{
    QFETCH(QTime, now);
    QFETCH(QDateTime, lastAt);
    QFETCH(QString, hello);
    QFETCH(QString, lastText);
    // The first name comes before the surname, both upper-cased, and the trailing blank of "Mario
    // " does not reach the text.
    QCOMPARE(greeting(u"Mario "_qs, u"Rossi"_qs, now), hello);
    const std::optional<PastOperation> last = lastAt.isValid() ? op(OpIngresso, lastAt) : std::nullopt;
    QCOMPARE(lastOperationText(last, QDate(2025, 3, 7)), lastText);
    // 238 minutes are 3 h 58 min. The hours carry no leading zero.
    QCOMPARE(workedTodayText(238), u"Tempo lavorato oggi: 3:58"_qs);
}

QTEST_APPLESS_MAIN(TestEntryRules)
#include "tst_entryrules.moc"
