// The attendance entry window on a real program folder: preparation, saving,
// refusals and failures, and the bytes that reach the attendance file.
#include "AttendanceFixture.h"
#include "Controls.h"

#include "archives/AttendanceRecord.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "attendance/ClockIn.h"
#include "attendance/Rilevazioni.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace orv;

namespace {

// The exact texts the window passes to the dialogs, compared whole.
const QString Saved = QStringLiteral("L'operazione corrente è stata inserita in archivio.");
const QString NoActivity =
    QStringLiteral("Attenzione: per registrare l'operazione è necessario indicare l'attività svolta.");
const QString NoAccess =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

// The test fiscal code, and its attendance file for the year the fixture clock reads.
const QString Code = QStringLiteral("RSSMRA80A01H501U");
const QString File2025 = QStringLiteral("RSSMRA80A01H501U_2025.rpd");
// An activity longer than the 50 characters the record keeps, used to check the cut.
const QString Long60 = QStringLiteral("Manutenzione straordinaria degli impianti di riscaldamento ab");

// Returns a shown entry window for the given identity. The other identity fields are fixed, and
// the tests read the window's state right after this.
std::unique_ptr<TfrmRilevazioni> openEntry(const QString& codFisc = Code,
                                           const QString& cognome = QStringLiteral("Rossi"))
{
    auto e = std::make_unique<TfrmRilevazioni>();
    e->setIdentity({cognome, QStringLiteral("Mario"), codFisc, QStringLiteral("333 1234567"),
                    QStringLiteral("01/02/2020"), QStringLiteral("31/12/2027")});
    e->show();
    return e;
}

// An operation recorded earlier: "INGRESSO 06/03/2025 15:05:00".
void recorded(const QString& text)
{
    // The text reads "operation date time". The year is the date's last four characters, so it
    // picks the file the operation lands in; a 2024 date goes to the 2024 file.
    const QStringList w = text.split(u' ');
    Operation op;
    op.who = {u"Rossi"_qs, u"Mario"_qs, Code, {}, {}, {}};
    op.operazione = w[0];
    op.mensa = u"No"_qs;
    op.attivita = u"Magazzino"_qs;
    op.when = {w[1], w[2], w[1].right(4)};
    QCOMPARE(saveOperation(ProgramFolder::path(), op), SaveOutcome::Saved);
}

// Reads the length byte as unsigned, so lengths above 127 do not turn negative, then returns that
// many bytes after it.
QByteArray field(const QByteArray& record, Att::Field f)
{
    const FieldDef& d = AttendanceView::def(f);
    return record.mid(d.offset + 1, static_cast<unsigned char>(record[d.offset]));
}

} // namespace

class TestRilevazioni : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void preparesTheScreen();
    void greetsAndProposes_data();
    void greetsAndProposes();
    void sameOperationAgainIsAsked();
    void withoutActivityListOffersNothing();
    void save_data();
    void save();
    void recordBytes();
    void failedSaveThenSavedStoresOneRecord();
    void badFiscalCodeWritesNothing();
    void cancelTouchesNothing();
    void stampIsTheOpeningInstant();
    void keysDoNotChangeTheActivity();
    void activityChosenFromTheOpenList_data();
    void activityChosenFromTheOpenList();
    void escapeCancels();

private:
    // Rebuilt by init() before each slot and released by cleanup() after it, so every slot starts
    // from a fresh folder, dialog script and clock.
    std::unique_ptr<orvtest::AttendanceFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<FixedClock> clock_;
};

void TestRilevazioni::init()
{
    folder_ = std::make_unique<orvtest::AttendanceFolder>();
    // The activity file holds a plain line, a line with blanks around it, an empty line and an
    // over-long line. The final newline adds no fifth item, as preparesTheScreen shows.
    folder_->writeActivities(QByteArray("Magazzino\n  Attivit\xE0 d'ufficio \n\n") + toCp1252(Long60) + "\n");
    // Records each dialog shown and answers questions from the answers list.
    dialogs_ = std::make_unique<ScriptedDialogs>();
    // Every slot sees 07/03/2025 08:05:09 Rome time unless it moves the clock.
    clock_ = std::make_unique<FixedClock>(Clock::rome(QDate(2025, 3, 7), QTime(8, 5, 9)));
}

void TestRilevazioni::cleanup()
{
    // Released in the reverse order of their creation in init().
    clock_.reset();
    dialogs_.reset();
    folder_.reset();
}

void TestRilevazioni::preparesTheScreen()
{
    auto e = openEntry();
    QCOMPARE(e->windowTitle(), u" Rilevazione presenza del dipendente"_qs);
    // The height includes the greeting area on top of the 546 base.
    QCOMPARE(e->size(), QSize(770, 546 + TfrmRilevazioni::GreetingHeight));
    QCOMPARE(child<QComboBox>(e, "cboOperazione")->currentText(), u"INGRESSO"_qs);
    // "No" is the default even though "Sì" comes first in the list.
    QCOMPARE(child<QComboBox>(e, "cboMensa")->currentText(), u"No"_qs);
    QCOMPARE(child<QComboBox>(e, "cboMensa")->itemText(0), u"Sì"_qs);
    // The activity list opens with nothing chosen and no text.
    QCOMPARE(child<QComboBox>(e, "lstRecords")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(e, "lstRecords")->currentText(), QString());
    // The lines as the file holds them: not trimmed, the empty one kept.
    QStringList items;
    for (int i = 0; i < child<QComboBox>(e, "lstRecords")->count(); ++i)
        items << child<QComboBox>(e, "lstRecords")->itemText(i);
    QCOMPARE(items, (QStringList{u"Magazzino"_qs, u"  Attività d'ufficio "_qs, QString(), Long60}));
    QCOMPARE(child<QLabel>(e, "lblData")->text(), u"07/03/2025"_qs);
    QCOMPARE(child<QLabel>(e, "lblOre")->text(), u"08:05:09"_qs);
    QCOMPARE(child<QLabel>(e, "lblAnno")->text(), u"2025"_qs);
    QCOMPARE(child<QLineEdit>(e, "txtNote")->maxLength(), 40);
    QCOMPARE(child<QLabel>(e, "lblRecapito")->text(), u"333 1234567"_qs);
    QCOMPARE(child<QLabel>(e, "lblRigo04")->text(), u"Telefono:"_qs);
    // Opening the window never shows a dialog.
    QVERIFY(dialogs_->shown.isEmpty());
}

void TestRilevazioni::greetsAndProposes_data()
{
    // Each row lists operations recorded before opening, then the expected proposal,
    // last-operation text and time worked today.
    QTest::addColumn<QStringList>("before"); // the clock reads 07/03/2025 08:05:09
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("worked");
    QTest::newRow("no operation") << QStringList{} << u"INGRESSO"_qs << u"Nessuna operazione registrata"_qs
                                  << u"0:00"_qs;
    // An entry at 05:05 with no exit counts as worked up to now: 3:00 at 08:05.
    QTest::newRow("entry 3 h ago") << QStringList{u"INGRESSO 07/03/2025 05:05:00"_qs} << u"USCITA"_qs
                                   << u"Ultima operazione: INGRESSO oggi alle 05:05"_qs << u"3:00"_qs;
    QTest::newRow("exit 10 min ago") << QStringList{u"INGRESSO 07/03/2025 06:00:00"_qs,
                                                    u"USCITA 07/03/2025 07:55:00"_qs}
                                     << u"INGRESSO"_qs << u"Ultima operazione: USCITA oggi alle 07:55"_qs << u"1:55"_qs;
    // The entry of the 6th lies 17 hours back, so INGRESSO is proposed again and nothing counts
    // for today.
    QTest::newRow("entry 17 h ago") << QStringList{u"INGRESSO 06/03/2025 15:05:00"_qs} << u"INGRESSO"_qs
                                    << u"Ultima operazione: INGRESSO il 06/03/2025 alle 15:05"_qs << u"0:00"_qs;
    QTest::newRow("entry dated tomorrow") << QStringList{u"INGRESSO 08/03/2025 08:00:00"_qs} << u"INGRESSO"_qs
                                          << u"Nessuna operazione registrata"_qs << u"0:00"_qs;
    // No file exists for 2025, yet the last operation is found in the 2024 file.
    QTest::newRow("last one in last year's file")
        << QStringList{u"USCITA 31/12/2024 18:00:00"_qs} << u"INGRESSO"_qs
        << u"Ultima operazione: USCITA il 31/12/2024 alle 18:00"_qs << u"0:00"_qs;
}

void TestRilevazioni::greetsAndProposes()
{
    QFETCH(QStringList, before);
    for (const QString& op : before)
        recorded(op);
    // Taken before opening, so the last check can prove that reading the history created no file.
    const QStringList files = folder_->attendanceFiles();
    auto e = openEntry();
    QTEST(child<QComboBox>(e, "cboOperazione")->currentText(), "proposed");
    QCOMPARE(child<QLabel>(e, "lblSaluto")->text(), u"Buongiorno, MARIO ROSSI"_qs);
    QTEST(child<QLabel>(e, "lblUltima")->text(), "last");
    QFETCH(QString, worked);
    QCOMPARE(child<QLabel>(e, "lblOggi")->text(), u"Tempo lavorato oggi: "_qs + worked);
    QCOMPARE(folder_->attendanceFiles(), files); // reading creates no file
}

void TestRilevazioni::sameOperationAgainIsAsked()
{
    // An INGRESSO one minute before the clock, so choosing INGRESSO again falls inside the
    // confirmation window.
    recorded(u"INGRESSO 07/03/2025 08:04:00"_qs);
    auto e = openEntry();
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
    child<QComboBox>(e, "cboOperazione")->setCurrentIndex(0); // INGRESSO again, against the proposal
    const QString question = u"Hai già registrato un INGRESSO alle 08:04. Registrarne un altro?"_qs;
    child<QPushButton>(e, "btnSalva")->click(); // unanswered: the default, No
    QCOMPARE(dialogs_->texts(), QStringList{question});
    QCOMPARE(dialogs_->shown[0].kind, DialogKind::Question);
    QVERIFY(e->isVisible());
    // Declined: the file still holds only the record written by recorded().
    QCOMPARE(folder_->read(File2025).size(), 316);

    dialogs_->clear();
    // This time the question is answered Yes, and the second record is appended.
    dialogs_->answers = {true};
    child<QPushButton>(e, "btnSalva")->click();
    QCOMPARE(dialogs_->texts(), QStringList({question, Saved}));
    QCOMPARE(folder_->read(File2025).size(), 2 * 316);
}

void TestRilevazioni::withoutActivityListOffersNothing()
{
    // With the activity file gone, opening is silent and the list is empty. Saving then gives only
    // the missing-activity warning.
    QVERIFY(QFile::remove(folder_->file(QLatin1String(ActivityList::FileName))));
    auto e = openEntry();
    QCOMPARE(child<QComboBox>(e, "lstRecords")->count(), 0);
    QVERIFY(dialogs_->shown.isEmpty());
    child<QPushButton>(e, "btnSalva")->click();
    QCOMPARE(dialogs_->texts(), QStringList{NoActivity});
    QVERIFY(folder_->attendanceFiles().isEmpty());
}

void TestRilevazioni::save_data()
{
    // Indexes into each combo box, where -1 keeps the window's own choice. An empty stored
    // activity marks a refused save.
    QTest::addColumn<int>("activity"); // index chosen in the list, -1 for none
    QTest::addColumn<int>("operazione");
    QTest::addColumn<int>("mensa");
    QTest::addColumn<QByteArray>("stored"); // empty: refused
    QTest::addColumn<QByteArray>("storedOperazione");
    QTest::addColumn<QByteArray>("storedMensa");

    // clang-format off
    QTest::newRow("defaults") << 0 << -1 << -1 << QByteArray("Magazzino") << QByteArray("INGRESSO")
                              << QByteArray("No");
    // Operation index 1 is USCITA, and canteen index 0 is Sì.
    QTest::newRow("exit with canteen")
        << 0 << 1 << 0 << QByteArray("Magazzino") << QByteArray("USCITA") << QByteArray("S\xEC");
    QTest::newRow("line with blanks, trimmed")
        << 1 << -1 << -1 << QByteArray("Attivit\xE0 d'ufficio") << QByteArray("INGRESSO") << QByteArray("No");
    QTest::newRow("over 50 characters, cut")
        << 3 << -1 << -1 << toCp1252(Long60.left(50)) << QByteArray("INGRESSO") << QByteArray("No");
    // An empty line is refused just like no choice at all.
    QTest::newRow("empty line") << 2 << -1 << -1 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("nothing chosen") << -1 << 1 << 0 << QByteArray() << QByteArray() << QByteArray();
    // clang-format on
}

void TestRilevazioni::save()
{
    QFETCH(int, activity);
    QFETCH(int, operazione);
    QFETCH(int, mensa);
    QFETCH(QByteArray, stored);

    auto e = openEntry();
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(activity);
    if (operazione >= 0)
        child<QComboBox>(e, "cboOperazione")->setCurrentIndex(operazione);
    if (mensa >= 0)
        child<QComboBox>(e, "cboMensa")->setCurrentIndex(mensa);
    child<QPushButton>(e, "btnSalva")->click();

    // A refusal is a Warning, keeps the window open and creates no file.
    if (stored.isEmpty()) {
        QCOMPARE(dialogs_->texts(), QStringList{NoActivity});
        QCOMPARE(dialogs_->shown[0].kind, DialogKind::Warning);
        QVERIFY(e->isVisible());
        QVERIFY(folder_->attendanceFiles().isEmpty()); // not even created
        return;
    }
    QCOMPARE(dialogs_->texts(), QStringList{Saved});
    QCOMPARE(dialogs_->shown[0].kind, DialogKind::Information);
    // A save closes the window as Accepted, after one Information dialog.
    QVERIFY(!e->isVisible());
    QCOMPARE(e->result(), int(QDialog::Accepted));
    const QByteArray bytes = folder_->read(File2025);
    QCOMPARE(bytes.size(), 316);
    QCOMPARE(field(bytes, Att::Attivita), stored);
    QTEST(field(bytes, Att::Operazione), "storedOperazione");
    QTEST(field(bytes, Att::Mensa), "storedMensa");
    // The label shows the operation just stored.
    QCOMPARE(child<QLabel>(e, "lblOperazione")->text(), QString::fromLatin1(field(bytes, Att::Operazione)));
}

void TestRilevazioni::recordBytes()
{
    auto e = openEntry(Code, u"  D'Angelo "_qs);
    // The surname is shown and stored without its surrounding blanks.
    QCOMPARE(child<QLabel>(e, "lblCognome")->text(), u"D'Angelo"_qs);
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(1);
    child<QComboBox>(e, "cboOperazione")->setCurrentIndex(1);
    child<QComboBox>(e, "cboMensa")->setCurrentIndex(0);
    QTest::keyClicks(child<QLineEdit>(e, "txtNote"), u"Uscita per visita medica, rientro alle 15 circa"_qs);
    // The note box stops at 40 characters, so only the first 40 typed reach the record.
    QCOMPARE(child<QLineEdit>(e, "txtNote")->text().size(), 40);
    child<QPushButton>(e, "btnSalva")->click();

    // Built by hand from the layout: each field is a length byte followed by its text.
    QByteArray expected(316, '\0');
    auto put = [&](int offset, const QByteArray& text) {
        expected[offset] = char(text.size());
        expected.replace(offset + 1, text.size(), text);
    };
    put(0, "D'Angelo");
    put(51, "Mario");
    put(102, "RSSMRA80A01H501U");
    put(119, "333 1234567");
    put(170, "01/02/2020");
    put(181, "31/12/2027");
    put(192, "USCITA");
    put(201, "S\xEC");
    put(204, "Attivit\xE0 d'ufficio");
    put(255, "Uscita per visita medica, rientro alle 1");
    put(296, "07/03/2025");
    put(307, "08:05:09");
    QCOMPARE(folder_->read(File2025), expected);
}

void TestRilevazioni::failedSaveThenSavedStoresOneRecord()
{
    // A folder where the file should be: it can be neither opened nor created.
    QVERIFY(QDir(folder_->path()).mkdir(File2025));
    auto e = openEntry();
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
    child<QComboBox>(e, "cboOperazione")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(e, "txtNote"), u"Turno serale"_qs);
    child<QPushButton>(e, "btnSalva")->click();

    QCOMPARE(dialogs_->texts(), QStringList{NoAccess});
    QCOMPARE(dialogs_->shown[0].kind, DialogKind::Error);
    // The window stays open with every choice unchanged.
    QVERIFY(e->isVisible()); // kept open with every choice, for another try
    QCOMPARE(child<QComboBox>(e, "lstRecords")->currentText(), u"Magazzino"_qs);
    QCOMPARE(child<QComboBox>(e, "cboOperazione")->currentText(), u"USCITA"_qs);
    QCOMPARE(child<QLineEdit>(e, "txtNote")->text(), u"Turno serale"_qs);

    QVERIFY(QDir(folder_->path()).rmdir(File2025));
    // Once the blocker is removed, the same window saves, and the file holds one record, not two.
    child<QPushButton>(e, "btnSalva")->click();
    QCOMPARE(dialogs_->texts(), (QStringList{NoAccess, Saved}));
    const QByteArray bytes = folder_->read(File2025);
    QCOMPARE(bytes.size(), 316);
    QCOMPARE(field(bytes, Att::Operazione), QByteArray("USCITA"));
    QCOMPARE(field(bytes, Att::Note), QByteArray("Turno serale"));
}

void TestRilevazioni::badFiscalCodeWritesNothing()
{
    // A code with a slash and "..", one starting with "../", a lower-case code and an empty one
    // are all refused.
    const QString codes[] = {u"RSSMRA80A01H501U/.."_qs, u"../RSSMRA80A01H5"_qs, u"rssmra80a01h501u"_qs, QString()};
    for (const QString& code : codes) {
        dialogs_->clear();
        auto e = openEntry(code);
        child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
        child<QPushButton>(e, "btnSalva")->click();
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown[0].kind, DialogKind::Error);
        QVERIFY(dialogs_->shown[0].text.contains(u"codice fiscale"_qs));
        QVERIFY(e->isVisible());
    }
    // After all four attempts the folder holds only the activity file, and nothing was written
    // above it.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QLatin1String(ActivityList::FileName)});
    QVERIFY(!QFile::exists(folder_->path() + u"../RSSMRA80A01H5_2025.rpd"_qs));
}

void TestRilevazioni::cancelTouchesNothing()
{
    auto e = openEntry();
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
    QTest::keyClicks(child<QLineEdit>(e, "txtNote"), u"niente"_qs);
    // Cancelling closes as Rejected without a dialog or any file, even with choices made.
    child<QPushButton>(e, "btnAnnulla")->click();
    QVERIFY(!e->isVisible());
    QCOMPARE(e->result(), int(QDialog::Rejected));
    QVERIFY(dialogs_->shown.isEmpty());
    QVERIFY(folder_->attendanceFiles().isEmpty());
}

void TestRilevazioni::stampIsTheOpeningInstant()
{
    // Opened in the last second of a year, saved in the next: the opening counts.
    clock_->set(Clock::rome(QDate(2024, 12, 31), QTime(23, 59, 59)));
    auto late = openEntry();
    clock_->advanceSecs(30);
    child<QComboBox>(late, "lstRecords")->setCurrentIndex(0);
    child<QPushButton>(late, "btnSalva")->click();

    // The second window opens after the advance, so its stamp is 01/01/2025 00:00:29 and it lands
    // in the 2025 file.
    auto early = openEntry();
    child<QComboBox>(early, "lstRecords")->setCurrentIndex(0);
    child<QComboBox>(early, "cboOperazione")->setCurrentIndex(1);
    child<QPushButton>(early, "btnSalva")->click();

    QCOMPARE(folder_->attendanceFiles(),
             (QStringList{u"RSSMRA80A01H501U_2024.rpd"_qs, u"RSSMRA80A01H501U_2025.rpd"_qs}));
    const QByteArray a = folder_->read(u"RSSMRA80A01H501U_2024.rpd"_qs);
    const QByteArray b = folder_->read(u"RSSMRA80A01H501U_2025.rpd"_qs);
    QCOMPARE(a.size(), 316);
    QCOMPARE(b.size(), 316);
    QCOMPARE(field(a, Att::Data), QByteArray("31/12/2024"));
    QCOMPARE(field(a, Att::Ore), QByteArray("23:59:59"));
    QCOMPARE(field(b, Att::Data), QByteArray("01/01/2025"));
    QCOMPARE(field(b, Att::Ore), QByteArray("00:00:29"));
}

void TestRilevazioni::keysDoNotChangeTheActivity()
{
    auto e = openEntry();
    // With nothing chosen, neither navigation keys, typed letters, Alt+Up nor Shift+F4 choose an
    // activity or open the list. Return does not close the window either.
    for (int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_M, Qt::Key_Space, Qt::Key_PageDown, Qt::Key_Return})
        QTest::keyClick(child<QComboBox>(e, "lstRecords"), Qt::Key(key));
    QTest::keyClick(child<QComboBox>(e, "lstRecords"), Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(child<QComboBox>(e, "lstRecords"), Qt::Key_F4, Qt::ShiftModifier);
    QVERIFY(!child<QComboBox>(e, "lstRecords")->view()->isVisible());
    QTest::keyClicks(child<QComboBox>(e, "lstRecords"), u"Magazzino"_qs);
    QCOMPARE(child<QComboBox>(e, "lstRecords")->currentIndex(), -1);
    QVERIFY(e->isVisible());

    // Once an activity is chosen, arrows, Delete and Backspace leave it in place.
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Delete, Qt::Key_Backspace})
        QTest::keyClick(child<QComboBox>(e, "lstRecords"), Qt::Key(key));
    QCOMPARE(child<QComboBox>(e, "lstRecords")->currentText(), u"Magazzino"_qs);
    QVERIFY(dialogs_->shown.isEmpty());
}

// Without a mouse the list opens with F4 or Alt+Down; the arrows move in the
// open list and Enter takes the activity.
void TestRilevazioni::activityChosenFromTheOpenList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("saveKey");
    QTest::newRow("F4, saved with Space") << int(Qt::Key_F4) << int(Qt::NoModifier) << int(Qt::Key_Space);
    QTest::newRow("Alt+Down, saved with Enter") << int(Qt::Key_Down) << int(Qt::AltModifier) << int(Qt::Key_Return);
}

void TestRilevazioni::activityChosenFromTheOpenList()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, saveKey);
    auto e = openEntry();
    // Key events need the active window, so the test waits until it is active first.
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    auto* list = child<QComboBox>(e, "lstRecords");
    list->setFocus();
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(list->view()->isVisible());
    // Home goes to the first line, and Down moves to the second, the line with blanks. Return
    // takes it and closes the list.
    QTest::keyClick(list->view(), Qt::Key_Home);
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), u"  Attivit\u00e0 d'ufficio "_qs);
    QVERIFY(e->isVisible());

    // Enter in a field never saves; on "Salva e chiudi" it does, as Space does.
    QTest::keyClick(child<QLineEdit>(e, "txtNote"), Qt::Key_Return);
    QVERIFY(folder_->attendanceFiles().isEmpty());
    // Saved by keyboard too: Tab to "Salva e chiudi", then the key.
    auto* salva = child<QPushButton>(e, "btnSalva");
    // Tabs toward the save button, giving up after ten presses so a broken focus chain fails the
    // test instead of looping.
    for (int i = 0; i < 10 && QApplication::focusWidget() != salva; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), salva);
    QTest::keyClick(salva, Qt::Key(saveKey));
    QCOMPARE(dialogs_->texts(), QStringList{Saved});
    QCOMPARE(field(folder_->read(File2025), Att::Attivita), QByteArray("Attivit\xE0 d'ufficio")); // stored trimmed
}

// Escape is "Annulla", wherever the focus is, the activity list included.
void TestRilevazioni::escapeCancels()
{
    auto e = openEntry();
    // Waits for activation so the Escape goes to the focused list.
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
    child<QComboBox>(e, "lstRecords")->setFocus();
    QTest::keyClick(child<QComboBox>(e, "lstRecords"), Qt::Key_Escape);
    QVERIFY(!e->isVisible());
    QCOMPARE(e->result(), int(QDialog::Rejected));
    QVERIFY(folder_->attendanceFiles().isEmpty());
    QVERIFY(dialogs_->shown.isEmpty());
}

QTEST_MAIN(TestRilevazioni)
#include "tst_rilevazioni.moc"
