// The rules behind the search and the expired-contract list: the card line,
// the list order, the match count, find-in-list and the contract end test.
#include "ToolsFixture.h"
#include "archives/Text.h"
#include "registry/CardLine.h"
#include "registry/EmployeeSearch.h"
#include "registry/ExpiredRules.h"
#include "registry/FindInList.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using fixture::Card;

// Qt Test cases that pin down the registry rules: fixed-column card lines built from fixture
// cards, the case-folding order used to sort them, how search criteria are counted and matched,
// finding a card in an archive by its line, find-in-list cycling, and the contract end test
// against a fixed day. Each data-driven case pairs a _data method with the slot of the same name,
// and QTest runs the slot once per row. The archive tests, except the missing-archive one, write
// their cards into the one shared QTemporaryDir through folder() before reading them back.
class TestCardLine : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Ends with a slash because the registry joins the archive file name by plain concatenation,
    // as the f + EmployeeArchive::FileName check below relies on.
    QString folder() const { return tmp.path() + u'/'; }

private slots:
    void line_data();
    void line();
    void order_data();
    void order();
    void sortsBySurname();
    void byteSortAgreesWithTextOrder();
    void match_data();
    void match();
    void searchArchiveListsSorted();
    void searchMissingArchiveCreatesIt();
    void equalLinesOpenTheLaterCard();
    void find_data();
    void find();
    void contract_data();
    void contract();
    void unreadableEndDateDoesNotCutTheList();
};

void TestCardLine::line_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("recapito");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("plain") << "ROSSI" << "06 1234567" << "ROMA"
                           << "ROSSI MARIO                     C.F. RSSMRA80A01H501U  Città: ROMA"
                              "                          RM  Tel. 06 1234567            Da: 01/03/2014  A: 31/12/2030";
    // 35 characters of surname: cut so "  C.F. " starts at column 31.
    QTest::newRow("long surname") << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI" << "06 1234567" << "ROMA"
                                  << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD  C.F. RSSMRA80A01H501U  Città: ROMA"
                                     "                          RM  Tel. 06 1234567            Da: 01/03/2014  A: 31/12/2030";
    // FORLÌ is padded with one blank fewer than ROMA, so the columns count characters, not UTF-8
    // bytes.
    QTest::newRow("empty contact, accented town")
        << "ROSSI" << "" << "FORLÌ"
        << "ROSSI MARIO                     C.F. RSSMRA80A01H501U  Città: FORLÌ"
           "                         RM  Tel.                       Da: 01/03/2014  A: 31/12/2030";
    // clang-format on
}

void TestCardLine::line()
{
    QFETCH(QString, cognome);
    QFETCH(QString, recapito);
    QFETCH(QString, comune);
    QFETCH(QString, expected);
    // Only surname, name, contact and town vary; the fiscal code, province and dates in the
    // expected rows come from the fixture's Card defaults.
    Card c{cognome, QStringLiteral("MARIO")};
    c.recapito = recapito;
    c.comuneRes = comune;
    const QString got = cardLine(c.record().view());
    QCOMPARE(got, expected);
    QCOMPARE(got.indexOf(QStringLiteral("  C.F. ")), 30);
    // The sum is 30 for the name, 7 for "  C.F. ", 16 for the code, 9 for "  Città: ", 28 for the
    // town, 2 blanks, 2 for the province, 7 for "  Tel. " and 20 for the contact, which gives 121.
    QCOMPARE(got.indexOf(QStringLiteral("  Da: ")), 30 + 7 + 16 + 9 + 28 + 2 + 2 + 7 + 20);
}

void TestCardLine::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // clang-format off
    QTest::newRow("case ignored") << "rossi mario" << "ROSSI MARIO x" << -1;
    QTest::newRow("letters before case") << "Bianchi" << "antonelli" << 1;
    QTest::newRow("blank before letters") << "ROSSI MARIO" << "ROSSIANO" << -1;
    QTest::newRow("accented after ascii") << "ÀGOSTINI" << "ZANOTTI" << 1;
    QTest::newRow("accented capital not folded") << "À" << "à" << -1;
    // '_' is 0x5F and 'A' is 0x41, but after folding 'A' becomes 'a' (0x61), so "_X" sorts first.
    QTest::newRow("folds to lower case") << "_X" << "AX" << -1;
    QTest::newRow("equal") << "Rossi" << "Rossi" << 0;
    // clang-format on
}

void TestCardLine::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    QCOMPARE(compareCardLines(a, b), sign);
    // Swapping the arguments must flip the sign exactly, so the result is strictly -1, 0 or 1.
    QCOMPARE(compareCardLines(b, a), -sign);
}

void TestCardLine::sortsBySurname()
{
    // Ties on the surname fall to the name, and "rossi" precedes "ROSSI MARIO" because it is a
    // prefix once case is ignored.
    QStringList lines{"VERDI ANNA", "bianchi luca", "ROSSI MARIO", "Bianchi Anna", "rossi"};
    sortCardLines(lines);
    QCOMPARE(lines, QStringList({"Bianchi Anna", "bianchi luca", "rossi", "ROSSI MARIO", "VERDI ANNA"}));
}

// The scans sort Windows-1252 lines through rank keys; they must give the same
// order as the text comparison, including the characters of 0x80-0x9F.
void TestCardLine::byteSortAgreesWithTextOrder()
{
    const QString alphabet = QString::fromUtf8("aAbBzZ_`[^ '€ŠšàÀèÈ~ÿ0");
    CardLineSet bytes;
    QStringList text;
    // A fixed seed makes the 2000 strings identical on every run, so a failure can be reproduced.
    quint32 seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        QString s;
        // The length is taken from the seed before the inner loop advances it, giving 1 to 6
        // characters.
        const int len = 1 + int(seed % 6);
        for (int j = 0; j < len; ++j) {
            seed = seed * 1103515245u + 12345u;
            s += alphabet[int((seed >> 16) % alphabet.size())];
        }
        QByteArray b;
        // The test stops on any string that encodeExact cannot convert exactly.
        QVERIFY(encodeExact(s, b));
        bytes.addLine(b);
        text.append(s);
    }
    sortCardLines(text);
    // About a sixth of the strings have a single character drawn from 23, so duplicates are
    // certain, and sorted() must keep them to equal the text list.
    QCOMPARE(bytes.sorted(), text);
}

void TestCardLine::match_data()
{
    QTest::addColumn<QStringList>("criteria"); // the ten fields, in screen order
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("listed");
    // QStringList(SearchFieldCount) starts with that many empty strings, so every field not set
    // here is an empty criterion.
    auto crit = [](std::initializer_list<std::pair<int, QString>> set) {
        QStringList l(SearchFieldCount);
        for (const auto& [i, v] : set)
            l[i] = v;
        return l;
    };
    // The card: ROSSI MARIO, born in Città di Castello, living in CITTÀ DELLA PIEVE, office "Ufficio Paghe".
    QTest::newRow("no criteria") << crit({}) << 0 << true;
    QTest::newRow("mixed case") << crit({{0, "rOsS"}}) << 1 << true;
    // Field 3 is tested against the residence town CITTÀ DELLA PIEVE; case is folded for ASCII
    // letters only, so a typed à never meets the stored À, while cITTÀ does.
    QTest::newRow("accented capital not lowered") << crit({{3, "città"}}) << 1 << false;
    QTest::newRow("accented capital typed") << crit({{3, "cITTÀ"}}) << 1 << true;
    QTest::newRow("two criteria, both") << crit({{0, "ros"}, {1, "mar"}}) << 2 << true;
    QTest::newRow("two criteria, one") << crit({{0, "ros"}, {1, "luc"}}) << 2 << false;
    // A trailing blank stays part of the criterion: "Ufficio Paghe" has a blank after "Ufficio",
    // but the surname field ROSSI has none after it.
    QTest::newRow("trailing blank kept") << crit({{6, "ufficio "}}) << 1 << true;
    QTest::newRow("trailing blank, no blank there") << crit({{0, "rossi "}}) << 1 << false;
    // A criterion made only of blanks is left out of the count and never decides whether a card is
    // listed.
    QTest::newRow("blanks only do not count") << crit({{6, "   "}, {0, "ross"}}) << 1 << true;
    QTest::newRow("blanks only, never hide") << crit({{0, "  "}}) << 0 << true;
    QTest::newRow("blanks only never match") << crit({{1, "luc"}, {6, " "}}) << 1 << false;
    // A character outside the code page makes the criterion unmatchable, yet it still counts.
    QTest::newRow("character outside the code page") << crit({{0, QString::fromUtf8("ROSSI✓")}}) << 1 << false;
    QTest::newRow("question mark is literal") << crit({{0, "?"}}) << 1 << false;
}

void TestCardLine::match()
{
    QFETCH(QStringList, criteria);
    QFETCH(int, count);
    QFETCH(bool, listed);
    Card c{"ROSSI", "MARIO"};
    c.comuneRes = QStringLiteral("CITTÀ DELLA PIEVE");
    c.more = {{Emp::ComuneNasc, QStringLiteral("Città di Castello")}, {Emp::Ufficio, QStringLiteral("Ufficio Paghe")}};
    const EmployeeRecord r = c.record();
    // One EmployeeSearch is built from the criteria and then asked about the record's view.
    const EmployeeSearch search(criteria);
    QCOMPARE(search.criteriaCount(), count);
    QCOMPARE(search.accepts(r.view()), listed);
}

void TestCardLine::searchArchiveListsSorted()
{
    QList<EmployeeRecord> cards;
    const char* names[] = {"VERDI", "BIANCHI", "ROSSI", "Esposito", "ROMANO", "colombo",
                           "RICCI", "MARINO",  "GRECO", "BRUNO",    "GALLO",  "CONTI"};
    for (const char* n : names)
        cards.append(Card{QString::fromLatin1(n), QStringLiteral("ANNA")}.record());
    fixture::writeArchive(folder(), cards);

    QStringList lines;
    // An all-empty search lists every card, sorted without regard to case, so "colombo" falls
    // between BRUNO and CONTI.
    QVERIFY(searchArchive(folder(), EmployeeSearch(QStringList(SearchFieldCount)), lines).ok());
    QCOMPARE(lines.size(), 12);
    QStringList firstWords;
    for (const QString& l : lines)
        firstWords.append(l.section(u' ', 0, 0));
    QCOMPARE(firstWords, QStringList({"BIANCHI", "BRUNO", "colombo", "CONTI", "Esposito", "GALLO", "GRECO", "MARINO",
                                      "RICCI", "ROMANO", "ROSSI", "VERDI"}));

    QStringList crit(SearchFieldCount);
    crit[0] = QStringLiteral("rO");
    // The same list is reused and comes back holding exactly two lines, so each search replaces
    // its contents instead of appending.
    QVERIFY(searchArchive(folder(), EmployeeSearch(crit), lines).ok());
    // Of the twelve surnames only ROMANO and ROSSI contain "ro"; after sorting, cards[4] comes
    // before cards[2].
    QCOMPARE(lines, QStringList({cardLine(cards[4].view()), cardLine(cards[2].view())}));
}

void TestCardLine::searchMissingArchiveCreatesIt()
{
    QTemporaryDir empty;
    const QString f = empty.path() + u'/';
    // The stale entry must disappear even though there is no archive to read.
    QStringList lines{"stale"};
    QVERIFY(searchArchive(f, EmployeeSearch(QStringList(SearchFieldCount)), lines).ok());
    QVERIFY(lines.isEmpty());
    // Searching a folder without an archive creates the archive file and still reports success.
    QVERIFY(QFileInfo::exists(f + QLatin1String(EmployeeArchive::FileName)));
}

void TestCardLine::equalLinesOpenTheLaterCard()
{
    Card same{"ROSSI", "MARIO"};
    // Note is not part of the card line, so both cards produce the same line, and the find must
    // pick the one stored later, at position 2.
    Card later = same;
    later.more = {{Emp::Note, QStringLiteral("the later one")}};
    fixture::writeArchive(
        folder(), {Card{"BIANCHI", "ANNA"}.record(), same.record(), later.record(), Card{"VERDI", "LUCA"}.record()});
    // The position is set to -2 beforehand so the test can tell that the call overwrote it.
    qint64 pos = -2;
    EmployeeRecord found;
    // Leading and trailing blanks around the entry are tolerated when the card is matched.
    const QString entry = QStringLiteral("  ") + cardLine(same.record().view()) + QStringLiteral(" ");
    QVERIFY(findCardByLine(folder(), entry, pos, found).ok());
    QCOMPARE(pos, 2);
    QCOMPARE(found.Note(), QStringLiteral("the later one"));

    // An entry that matches nothing still reports success and sets the position to -1.
    QVERIFY(findCardByLine(folder(), cardLine(same.record().view()).toLower(), pos, found).ok());
    QCOMPARE(pos, -1); // exact, case-sensitive
}

void TestCardLine::find_data()
{
    // Each step: the word typed, then the entry expected selected afterwards.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("selected");
    // "ros" is found anywhere in an entry without regard to case, matching entries 1, 3 and 4
    // (GROSSO); the next step after 4 wraps around to 1.
    QTest::newRow("find-next cycles and wraps") << QStringList{"ros", "ros", "ros", "ros"} << QList<int>{1, 3, 4, 1};
    QTest::newRow("new word restarts from the top") << QStringList{"ros", "ros", "ross"} << QList<int>{1, 3, 1};
    QTest::newRow("same word in capitals is a find-next") << QStringList{"ros", "ROS"} << QList<int>{1, 3};
    // Find-next starts after the selection, but a new word checks the selected entry 0 itself
    // first.
    QTest::newRow("a new word tests entry 0 first") << QStringList{"bian"} << QList<int>{0};
    QTest::newRow("no match keeps the selection") << QStringList{"ros", "zzz"} << QList<int>{1, 1};
    QTest::newRow("empty word never matches") << QStringList{""} << QList<int>{0};
    // With one match, find-next wraps around to the same entry instead of failing.
    QTest::newRow("single match, find-next stays") << QStringList{"verdi", "verdi"} << QList<int>{2, 2};
}

void TestCardLine::find()
{
    QFETCH(QStringList, words);
    QFETCH(QList<int>, selected);
    const QStringList entries{"BIANCHI ANNA", "ROSSI MARIO", "VERDI LUCA", "rossini gioacchino", "GROSSO PIA"};
    FindInList finder;
    int sel = -1;
    for (int i = 0; i < words.size(); ++i) {
        // This holds only before the first word, since every later selection comes from a match.
        if (sel < 0)
            sel = 0; // the screen selects the first entry when none is
        const int got = finder.find(entries, sel, words[i]);
        // A negative result means no match, and the previous selection is kept.
        if (got >= 0)
            sel = got;
        QCOMPARE(sel, selected[i]);
    }
}

void TestCardLine::contract_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("state");
    // The reference day is 15/05/2025; a contract ending on that day already counts as Ended.
    QTest::newRow("ended yesterday") << "14/05/2025" << int(ContractState::Ended);
    QTest::newRow("ends today") << "15/05/2025" << int(ContractState::Ended);
    QTest::newRow("ends tomorrow") << "16/05/2025" << int(ContractState::Running);
    // April has 30 days, so a well-formed but impossible date is Unreadable, just like an empty
    // one.
    QTest::newRow("not a date") << "31/04/2025" << int(ContractState::Unreadable);
    QTest::newRow("empty") << "" << int(ContractState::Unreadable);
}

void TestCardLine::contract()
{
    QFETCH(QString, end);
    QFETCH(int, state);
    Card c{"ROSSI", "MARIO"};
    c.scadenza = end;
    QCOMPARE(int(contractState(c.record().view(), QDate(2025, 5, 15))), state);
}

void TestCardLine::unreadableEndDateDoesNotCutTheList()
{
    auto card = [](const char* surname, const char* end) {
        Card c{QString::fromLatin1(surname), QStringLiteral("ANNA")};
        c.scadenza = QString::fromLatin1(end);
        return c.record();
    };
    // Counted against 15/05/2025: VERDI, BIANCHI and ROSSI have ended, GIALLI runs until tomorrow,
    // and NERI's 99/99 cannot be read. The unreadable card sits second in the archive, yet the
    // scan goes on to the cards after it.
    fixture::writeArchive(folder(),
                          {card("VERDI", "01/01/2020"), card("NERI", "99/99/2020"), card("BIANCHI", "15/05/2025"),
                           card("GIALLI", "16/05/2025"), card("ROSSI", "10/10/2010")});
    ExpiredList list;
    QVERIFY(listExpired(folder(), QDate(2025, 5, 15), list).ok());
    // Unreadable dates are counted apart from the list, and the lines come out sorted by surname
    // rather than in archive order.
    QCOMPARE(list.unreadable, 1);
    QCOMPARE(list.lines.size(), 3);
    QVERIFY(list.lines[0].startsWith(QStringLiteral("BIANCHI ANNA")));
    QVERIFY(list.lines[1].startsWith(QStringLiteral("ROSSI ANNA")));
    QVERIFY(list.lines[2].startsWith(QStringLiteral("VERDI ANNA")));
}

// The tests run under a core application with no GUI.
QTEST_GUILESS_MAIN(TestCardLine)
#include "tst_cardline.moc"
