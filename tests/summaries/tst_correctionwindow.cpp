// "Correggi giorno": the day's operations and corrections, a new correction
// with the day's hours before and after it, what is written and what is
// refused, and the timecard opening it for the day selected.
#include "Controls.h"
#include "FileBytes.h"
#include "SummaryFixture.h"
#include "TestFolder.h"
#include "WriteFaults.h"
#include "archives/AttendanceArchive.h"
#include "archives/CorrectionFile.h"
#include "archives/EmployeeArchive.h"
#include "archives/ProgramFolder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "summaries/CorreggiGiorno.h"
#include "summaries/OreLavorate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace orv;
using orvtest::CF;

namespace {

// Tests the day-correction window against a throwaway program folder. Before each test, init
// builds a fresh folder fixture, a clock fixed at Now and scripted dialogs, then records
// Thursday's and Friday's operations. A test optionally writes earlier corrections with write(),
// opens the window for one day with open(), sets the fields with fill() and clicks save. It then
// checks three things: the dialog's text and kind, the entries or raw bytes of the correction
// file, and what the window's labels and grids show afterwards. write() must run before open(),
// because the window reads the corrections when it opens.
const QDate Thursday(2025, 3, 13), Friday(2025, 3, 14);
// The FixedClock installed in init reports this instant, a week after the recorded days. actions()
// expects every saved correction's made field to hold this wall time, read back with a UTC spec.
const QDateTime Now = Clock::rome(QDate(2025, 3, 20), QTime(10, 0));
// The accepted reason: it is typed into "Motivo" and compared, unchanged, with the reason read
// back from the file and shown in the corrections grid.
const QString Reason = QStringLiteral("Timbratura dimenticata, confermata dal responsabile");

// The correction log and the attendance records of the fixture's employee for 2025, both inside
// the program folder.
QString corPath() { return ProgramFolder::file(QStringLiteral("RSSMRA80A01H501U_2025.cor")); }
QString rpdPath() { return ProgramFolder::file(QStringLiteral("RSSMRA80A01H501U_2025.rpd")); }

// Thursday: in at 08:00 with the canteen, out at 12:00, out again at 17:00
// (the entry after lunch forgotten). Friday: in at 14:00, never out.
void recordDays()
{
    // The employee card is written first. Then the year's attendance archive is opened and the
    // four operations are appended in time order. These QVERIFYs return only from this helper: a
    // failure marks the test failed, and the calling test still runs on.
    orvtest::rossiCard(ProgramFolder::path());
    AttendanceArchive a(ProgramFolder::path(), CF, QStringLiteral("2025"));
    QVERIFY(a.open());
    QVERIFY(a.append(orvtest::operation(u"13/03/2025"_qs, u"08:00:00"_qs, u"INGRESSO"_qs, u"Sì"_qs, u"Magazzino"_qs)));
    QVERIFY(a.append(orvtest::operation(u"13/03/2025"_qs, u"12:00:00"_qs, u"USCITA"_qs, u"No"_qs, u"Magazzino"_qs)));
    // Thursday's third operation, at index 2, carries the note "fine turno", which showsTheDay
    // expects in the fifth column of its row.
    QVERIFY(a.append(orvtest::operation(u"13/03/2025"_qs, u"17:00:00"_qs, u"USCITA"_qs, u"No"_qs, u"Magazzino"_qs,
                                        u"fine turno"_qs)));
    QVERIFY(a.append(orvtest::operation(u"14/03/2025"_qs, u"14:00:00"_qs, u"INGRESSO"_qs, u"No"_qs, u"Vigilanza"_qs)));
}

// The checksum a cancellation keeps of operation n of the file.
QByteArray hashOf(qint64 operation)
{
    // The whole attendance file is read, and record n starts at n times AttendanceRecord::Size
    // from the first byte. For n = 2 that is Thursday's 17:00 exit, the third record appended by
    // recordDays.
    const QByteArray all = orvtest::bytesOf(rpdPath());
    return CorrectionFile::operationHash(all.constData() + operation * AttendanceRecord::Size, AttendanceRecord::Size);
}

// What the file already holds before the window opens.
enum Prior { None, FridayExit, CancelledExit, RevokedExit };

// Writes nothing for None, so the correction file may not exist yet. Every other case starts from
// one correction for Friday, made 15/03/2025 at 09:00 by admin@ufficio with the reason
// "Dimenticata".
void write(const Prior prior)
{
    // The added exit never sets kind. The revoke row's "Prima: 9:00" depends on a
    // default-constructed Correction being an added operation.
    Correction c;
    c.day = Friday;
    c.made = QDateTime(QDate(2025, 3, 15), QTime(9, 0));
    c.who = QStringLiteral("admin@ufficio");
    c.reason = QStringLiteral("Dimenticata");
    switch (prior) {
    case None:
        return;
    case FridayExit: // out at 23:00
    // RevokedExit falls through: it writes the same exit, which gets seq 1, then a revoke whose
    // target 1 points at that exit.
    case RevokedExit:
        c.entry = false;
        // 23 × 60 = 1380 minutes after midnight, the value describe() prints as "A USCITA 1380".
        c.minuteOfDay = 23 * 60;
        QVERIFY(CorrectionFile::append(corPath(), c));
        if (prior == RevokedExit) {
            c.kind = CorrectionKind::Revoke;
            c.target = 1;
            QVERIFY(CorrectionFile::append(corPath(), c));
        }
        return;
    case CancelledExit: // Thursday's 17:00
        c.day = Thursday;
        c.kind = CorrectionKind::CancelOperation;
        // Position 2 counts from zero among the file's operations, so it names the 17:00 exit. The
        // hash ties the cancellation to that record's exact bytes.
        c.position = 2;
        c.operationHash = hashOf(2);
        QVERIFY(CorrectionFile::append(corPath(), c));
        return;
    }
}

// A correction in a few words, independent of the file's layout.
QString describe(const Correction& c)
{
    // One letter per kind, then the fields that matter. An exit at 02:00 on the next day gives "A
    // USCITA 120 +1", and 4:00 of absence code 3 gives "G 3 240".
    switch (c.kind) {
    case CorrectionKind::AddOperation:
        return QStringLiteral("A %1 %2%3")
            .arg(c.entry ? u"INGRESSO"_qs : u"USCITA"_qs)
            .arg(c.minuteOfDay)
            .arg(c.nextDay ? u" +1"_qs : QString());
    case CorrectionKind::CancelOperation:
        return QStringLiteral("N %1").arg(c.position);
    case CorrectionKind::Absence:
        return QStringLiteral("G %1 %2").arg(c.code).arg(c.minutes);
    case CorrectionKind::Revoke:
        return QStringLiteral("R %1").arg(c.target);
    }
    // Reached only for a kind value outside the four cases.
    return {};
}

// Returns an empty string for a cell with no item, so empty cells compare equal to QString()
// instead of dereferencing null.
QString cell(const QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }

// The exact texts of the success dialog and of the failure dialog.
const QString Saved = QStringLiteral("La correzione è stata salvata.");
const QString Failed = QStringLiteral("Impossibile salvare la correzione.");

} // namespace

// Runs the correction window through display, saving, refusals, failed writes, a hand-altered log,
// the timecard, the keyboard and the preview. Every test gets fresh fixtures from init, and
// cleanup destroys them.
class TestCorrectionWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheDay();
    void actions_data();
    void actions();
    void refused_data();
    void refused();
    void failedWrite_data();
    void failedWrite();
    void alteredFileIsNotSaved();
    void openedFromTheTimecard();
    void typedThroughByKeyboard_data();
    void typedThroughByKeyboard();
    void hintIsPlainUntilSomethingIsTyped();
    void previewPairsWhatWasRead();

private:
    std::unique_ptr<TfrmCorreggiGiorno> open(const QDate& day);
    // Sets the action and its fields; `row` is selected in the list the action acts on.
    void fill(TfrmCorreggiGiorno* w, int action, int choice, const QString& text, bool nextDay, int row,
              const QString& reason);

    // Owned through unique_ptr so that cleanup can destroy each fixture at a chosen point, in the
    // reverse order of creation.
    std::unique_ptr<orvtest::ProgramFolderFixture> dir_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

void TestCorrectionWindow::init()
{
    dir_ = std::make_unique<orvtest::ProgramFolderFixture>();
    clock_ = std::make_unique<FixedClock>(Now);
    dialogs_ = std::make_unique<ScriptedDialogs>();
    recordDays();
}

void TestCorrectionWindow::cleanup()
{
    // Dialogs and clock go before the folder they were created after.
    dialogs_.reset();
    clock_.reset();
    dir_.reset();
}

std::unique_ptr<TfrmCorreggiGiorno> TestCorrectionWindow::open(const QDate& day)
{
    // No parent, the employee's display name, the day and default payroll settings. The window
    // reads its data here, which is why the test must write any prior corrections first.
    auto w = std::make_unique<TfrmCorreggiGiorno>(nullptr, CF, u"ROSSI MARIO"_qs, day, PayrollSettings{});
    w->show();
    // A window that is not exposed only logs a warning, so the test still runs and fails on its
    // own checks if needed.
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("window not exposed");
    QCoreApplication::processEvents(); // what the window says once it is on screen
    return w;
}

void TestCorrectionWindow::fill(TfrmCorreggiGiorno* w, int action, int choice, const QString& text, bool nextDay,
                                int row, const QString& reason)
{
    // The action is set first. The action list's indexes equal TfrmCorreggiGiorno's action values,
    // and the later fields belong to the chosen action.
    child<QComboBox>(w, "cboAzione")->setCurrentIndex(action);
    switch (action) {
    case TfrmCorreggiGiorno::AddOperation:
        child<QComboBox>(w, "cboOperazione")->setCurrentIndex(choice);
        // The time is typed key by key so the window reacts as it does to typing. Absence hours
        // and the reason are set directly.
        QTest::keyClicks(child<QLineEdit>(w, "txtOra"), text);
        child<QCheckBox>(w, "chkGiornoDopo")->setChecked(nextDay);
        break;
    case TfrmCorreggiGiorno::Absence:
        child<QComboBox>(w, "cboCausale")->setCurrentIndex(choice);
        // A null text keeps the hours the window proposes. The "justify the day" row relies on
        // this to save 8:00.
        if (!text.isNull())
            child<QLineEdit>(w, "txtOreAssenza")->setText(text);
        break;
    case TfrmCorreggiGiorno::CancelOperation:
        // A row of -1 leaves nothing selected, which is how the refusal rows reach "nothing
        // selected".
        if (row >= 0)
            child<QTableWidget>(w, "grdOperazioni")->selectRow(row);
        break;
    case TfrmCorreggiGiorno::Revoke:
        if (row >= 0)
            child<QTableWidget>(w, "grdCorrezioni")->selectRow(row);
        break;
    }
    child<QLineEdit>(w, "txtMotivo")->setText(reason);
}

void TestCorrectionWindow::showsTheDay()
{
    write(CancelledExit);
    // With the 17:00 exit already cancelled, Thursday must list three operations and one
    // correction in force, and count 08:00 to 12:00 as 4:00.
    const auto w = open(Thursday);
    QCOMPARE(w->objectName(), u"frmCorreggiGiorno"_qs);
    QCOMPARE(w->windowTitle(), u" Orvalis - Correggi giorno"_qs);
    QCOMPARE(child<QLabel>(w, "titDipendente")->text(), u"ROSSI MARIO"_qs);
    QCOMPARE(child<QLabel>(w, "titCodFisc")->text(), CF);
    QCOMPARE(child<QLabel>(w, "titGiorno")->text(), u"Giovedì 13/03/2025"_qs);
    auto* ops = child<QTableWidget>(w, "grdOperazioni");
    QCOMPARE(ops->rowCount(), 3); // Friday's is not Thursday's
    // The note column is empty for an operation written without a note.
    const QStringList first{u"08:00:00"_qs, u"INGRESSO"_qs, u"Sì"_qs, u"Magazzino"_qs, QString()};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(cell(ops, 0, c), first[c]);
    QCOMPARE(cell(ops, 1, 1), u"USCITA"_qs);
    QCOMPARE(cell(ops, 2, 1), u"USCITA (annullata)"_qs);
    QCOMPARE(cell(ops, 2, 4), u"fine turno"_qs);
    auto* cors = child<QTableWidget>(w, "grdCorrezioni");
    QCOMPARE(cors->rowCount(), 1);
    // Columns: seq, when the correction was made, what it does, the reason, and its state.
    const QStringList line{u"1"_qs, u"15/03/2025 09:00"_qs, u"Annullata l'uscita delle 17:00:00"_qs, u"Dimenticata"_qs,
                           u"in vigore"_qs};
    for (int c = 0; c < line.size(); ++c)
        QCOMPARE(cell(cors, 0, c), line[c]);
    // The cancellation in force already counts in "before": no exit without its entry.
    QCOMPARE(child<QLabel>(w, "lblPrima")->text(), u"Prima: 4:00"_qs);
    // The breakdown under "before" lists four categories, all zero except ordinary hours.
    QCOMPARE(child<QLabel>(w, "lblPrimaOre")->text(),
             u"ordinarie 4:00, straordinarie 0:00, notturne 0:00, festive 0:00"_qs);
    QVERIFY(child<QPushButton>(w, "btnSalva")->isEnabled());
    // The reason field accepts at most 200 characters.
    QCOMPARE(child<QLineEdit>(w, "txtMotivo")->maxLength(), 200);
    QVERIFY(dialogs_->shown.isEmpty());
}

void TestCorrectionWindow::actions_data()
{
    QTest::addColumn<int>("prior");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("action");
    // Only the add and absence rows read choice. For the add rows, 0 is entry and 1 is exit.
    QTest::addColumn<int>("choice");   // entry/exit, or the absence code's index
    QTest::addColumn<QString>("text"); // the time, or the hours (null: as proposed)
    QTest::addColumn<bool>("nextDay");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("detail"); // part of the hours after
    QTest::addColumn<QString>("written");

    using W = TfrmCorreggiGiorno;
    const QString noExit = u"Prima: 0:00 Uscita mancante"_qs;
    const QString noEntry = u"Prima: 4:00 Ingresso mancante"_qs;
    // Friday: in at 14:00 and out at 23:00 gives 9:00, of which 1:00 is expected as night hours.
    // The stored minute is 23 × 60 = 1380.
    QTest::newRow("add an exit") << int(None) << Friday << int(W::AddOperation) << 1 << "23:00" << false << -1 << noExit
                                 << "Dopo: 9:00"
                                 << "ordinarie 9:00, straordinarie 0:00, notturne 1:00"
                                 << "A USCITA 1380";
    // With next day ticked, 02:00 means 26:00 counted from Friday's start, so 14:00 to 02:00 gives
    // 12:00. The stored minute is 120, flagged "+1".
    QTest::newRow("add a night shift's exit")
        << int(None) << Friday << int(W::AddOperation) << 1 << "02:00" << true << -1 << noExit << "Dopo: 12:00"
        << "notturne 4:00"
        << "A USCITA 120 +1";
    // An entry at 13:00 pairs Thursday's lone 17:00 exit: 08:00–12:00 plus 13:00–17:00 gives 8:00.
    // The stored minute is 780.
    QTest::newRow("add an entry") << int(None) << Thursday << int(W::AddOperation) << 0 << "13:00" << false << -1
                                  << noEntry << "Dopo: 8:00"
                                  << "ordinarie 8:00"
                                  << "A INGRESSO 780";
    // Cancelling the operation at index 2 drops the unpaired exit, leaving 08:00–12:00, 4:00, with
    // nothing missing.
    QTest::newRow("cancel an operation") << int(None) << Thursday << int(W::CancelOperation) << 0 << QString() << false
                                         << 2 << noEntry << "Dopo: 4:00"
                                         << "ordinarie 4:00"
                                         << "N 2";
    // Absence list index 2 is written as code 3, and 4:00 as 240 minutes. Justified hours do not
    // pair Friday's entry, so the worked hours stay 0:00 with the exit missing.
    QTest::newRow("justify hours") << int(None) << Friday << int(W::Absence) << 2 << "4:00" << false << -1 << noExit
                                   << "Dopo: 0:00 Uscita mancante"
                                   << "Permesso retribuito 4:00"
                                   << "G 3 240";
    // A day's share of 40 ordinary hours a week.
    QTest::newRow("justify the day") << int(None) << Friday << int(W::Absence) << 0 << QString() << false << -1
                                     << noExit << "Dopo: 0:00 Uscita mancante"
                                     << "Ferie 8:00"
                                     << "G 1 480";
    // The prior exit gives Friday 9:00 before. Revoking the correction in row 0, seq 1, puts the
    // day back to 0:00 with the exit missing.
    QTest::newRow("revoke") << int(FridayExit) << Friday << int(W::Revoke) << 0 << QString() << false << 0
                            << "Prima: 9:00"
                            << "Dopo: 0:00 Uscita mancante"
                            << "ordinarie 0:00"
                            << "R 1";
}

void TestCorrectionWindow::actions()
{
    QFETCH(int, prior);
    QFETCH(QDate, day);
    QFETCH(int, action);
    QFETCH(int, choice);
    QFETCH(QString, text);
    QFETCH(bool, nextDay);
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, detail);
    QFETCH(QString, written);
    // The prior corrections exist before the window opens, and already records how many there
    // were, 0 or 1 here.
    write(Prior(prior));
    const int already = int(CorrectionFile::read(corPath()).entries.size());
    const auto w = open(day);
    // Every day opens with 8:00 proposed as absence hours, whatever the action.
    QCOMPARE(child<QLineEdit>(w, "txtOreAssenza")->text(), u"8:00"_qs);
    QCOMPARE(child<QLabel>(w, "lblPrima")->text(), before);
    fill(w.get(), action, choice, text, nextDay, row, Reason);
    // Filling the fields changes only the "after" figures; "before" stays what the window read.
    QCOMPARE(child<QLabel>(w, "lblPrima")->text(), before);
    QCOMPARE(child<QLabel>(w, "lblDopo")->text(), after);
    QVERIFY2(child<QLabel>(w, "lblDopoOre")->text().contains(detail),
             qPrintable(child<QLabel>(w, "lblDopoOre")->text()));

    QTest::mouseClick(child<QPushButton>(w, "btnSalva"), Qt::LeftButton);
    QCOMPARE(dialogs_->texts(), QStringList{Saved});
    QCOMPARE(dialogs_->shown.first().kind, DialogKind::Message); // OK alone: nothing reads as "undo"
    const CorrectionLog log = CorrectionFile::read(corPath());
    QVERIFY(log.status);
    QVERIFY(!log.altered);
    QCOMPARE(int(log.entries.size()), already + 1);
    const Correction& c = log.entries.back();
    QCOMPARE(describe(c), written);
    // Sequence numbers count from 1, so the new one follows the existing entries.
    QCOMPARE(c.seq, already + 1);
    QCOMPARE(c.day, day);
    QCOMPARE(c.reason, Reason);
    QCOMPARE(c.made, QDateTime(Now.date(), Now.time(), Qt::UTC)); // Rome's wall time, as written
    // Only the part before '@' is checked, against the login name of the effective user.
    QCOMPARE(c.who.section(u'@', 0, 0), QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    if (c.kind == CorrectionKind::CancelOperation)
        QCOMPARE(c.operationHash, hashOf(c.position));

    // The window now shows the day as corrected.
    QCOMPARE(child<QLabel>(w, "lblPrima")->text(), QString(after).replace(u"Dopo"_qs, u"Prima"_qs));
    auto* cors = child<QTableWidget>(w, "grdCorrezioni");
    QCOMPARE(cors->rowCount(), already + 1);
    // The new correction is listed last, at row already, with its seq in the first column.
    QCOMPARE(cell(cors, already, 0), QString::number(already + 1));
    QCOMPARE(cell(cors, already, 3), Reason);
    QCOMPARE(cell(cors, already, 4), u"in vigore"_qs);
    if (c.kind == CorrectionKind::Revoke)
        QCOMPARE(cell(cors, 0, 4), u"revocata"_qs);
    if (c.kind == CorrectionKind::CancelOperation)
        QCOMPARE(cell(child<QTableWidget>(w, "grdOperazioni"), 2, 1), u"USCITA (annullata)"_qs);
    // The reason is cleared after a save, so the next correction needs its own reason.
    QCOMPARE(child<QLineEdit>(w, "txtMotivo")->text(), QString());
}

void TestCorrectionWindow::refused_data()
{
    QTest::addColumn<int>("prior");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("said");

    using W = TfrmCorreggiGiorno;
    const QString noReason = u"Indicare il motivo della correzione."_qs;
    const QString badTime = u"Indicare l'ora dell'operazione nella forma hh:mm, ad esempio 17:30."_qs;
    // Each row names the action and the one wrong field. The text given is what the refused() test
    // types into the time or hours field.
    QTest::newRow("no reason") << int(None) << Friday << int(W::AddOperation) << "23:00" << -1 << "" << noReason;
    QTest::newRow("blanks for a reason") << int(None) << Friday << int(W::AddOperation) << "23:00" << -1 << "   "
                                         << noReason;
    // The reason holds a character Windows-1252 cannot encode, and the warning quotes that
    // character back.
    QTest::newRow("a reason outside Windows-1252")
        << int(None) << Friday << int(W::AddOperation) << "23:00" << -1 << u"Turno ☃ di notte"_qs
        << u"Il motivo contiene un carattere che non può essere salvato: \"☃\".\n\nUsare lettere, cifre e i segni di "
           "punteggiatura comuni."_qs;
    QTest::newRow("no time") << int(None) << Friday << int(W::AddOperation) << "" << -1 << Reason << badTime;
    // 24:00 is refused as a time of day, although absence hours accept up to 24:00.
    QTest::newRow("a time past the day") << int(None) << Friday << int(W::AddOperation) << "24:00" << -1 << Reason
                                         << badTime;
    QTest::newRow("no operation selected") << int(None) << Thursday << int(W::CancelOperation) << "" << -1 << Reason
                                           << u"Selezionare nell'elenco delle operazioni quella da annullare."_qs;
    // CancelledExit has already cancelled the operation at index 2.
    QTest::newRow("an operation already cancelled") << int(CancelledExit) << Thursday << int(W::CancelOperation) << ""
                                                    << 2 << Reason << u"L'operazione selezionata è già annullata."_qs;
    // 0:00 falls below the accepted range of 0:01 to 24:00.
    QTest::newRow("no hours") << int(None) << Friday << int(W::Absence) << "0:00" << -1 << Reason
                              << u"Indicare le ore di assenza nella forma h:mm, da 0:01 a 24:00."_qs;
    QTest::newRow("no correction selected") << int(FridayExit) << Friday << int(W::Revoke) << "" << -1 << Reason
                                            << u"Selezionare nell'elenco delle correzioni quella da revocare."_qs;
    // With RevokedExit, row 0 is the exit that seq 2 has already revoked.
    QTest::newRow("a correction already revoked") << int(RevokedExit) << Friday << int(W::Revoke) << "" << 0 << Reason
                                                  << u"La correzione selezionata è già revocata."_qs;
}

// Nothing is written and the window says why.
void TestCorrectionWindow::refused()
{
    QFETCH(int, prior);
    QFETCH(QDate, day);
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, reason);
    QFETCH(QString, said);
    write(Prior(prior));
    // A file that does not exist reads as a fixed "<missing>" marker, so the final comparison also
    // shows that no file was created.
    const QByteArray old = orvtest::bytesOf(corPath());
    const auto w = open(day);
    // Choice 1 picks an exit for the add rows.
    fill(w.get(), action, 1, text, false, row, reason);
    // When the fault is in the reason, the other fields still make a correction and the preview
    // shows it. For any other fault, no "after" figure exists.
    if (!said.contains(u"motivo"_qs, Qt::CaseInsensitive)) // the fields make no correction yet
        QCOMPARE(child<QLabel>(w, "lblDopo")->text(), u"Dopo: —"_qs);
    QTest::mouseClick(child<QPushButton>(w, "btnSalva"), Qt::LeftButton);
    QCOMPARE(dialogs_->texts(), QStringList{said});
    QCOMPARE(dialogs_->shown.first().kind, DialogKind::Warning);
    QCOMPARE(orvtest::bytesOf(corPath()), old);
}

void TestCorrectionWindow::failedWrite_data()
{
    QTest::addColumn<int>("fault");
    // Fault codes: 0 a directory at the log's path, 1 a size limit equal to the current size, 2 a
    // limit ten bytes larger, so the write lands partly, 3 a symbolic link to a file elsewhere.
    QTest::newRow("a folder where the file goes") << 0;
    QTest::newRow("disk full") << 1;
    QTest::newRow("disk full part-way") << 2;
    QTest::newRow("a link where the file goes") << 3;
}

// A write that fails says so, never that it saved, and leaves the file and the window as they were.
void TestCorrectionWindow::failedWrite()
{
    QFETCH(int, fault);
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.path() + u"/loro"_qs;
    // Fault 0 writes nothing beforehand, so mkdir can later create a directory at the empty path.
    if (fault != 0)
        write(FridayExit);
    if (fault == 3) {
        QVERIFY(QFile::rename(corPath(), theirs));
        QVERIFY(QFile::link(theirs, corPath()));
    }
    // For the link, the bytes that must stay unchanged are those of the target file.
    const QByteArray old = orvtest::bytesOf(fault == 3 ? theirs : corPath());
    const auto w = open(Friday);
    // The directory appears only after opening, so the window opens normally and only the save
    // meets it.
    if (fault == 0) // made while the window is open
        QVERIFY(QDir().mkdir(corPath()));
    const QString before = child<QLabel>(w, "lblPrima")->text();
    const int lines = child<QTableWidget>(w, "grdCorrezioni")->rowCount();
    // A valid full-day absence, so the write itself is the only thing that can fail.
    fill(w.get(), TfrmCorreggiGiorno::Absence, 0, u"8:00"_qs, false, -1, Reason);
    {
        // The limit lives only in this block: it covers the click and ends when full is destroyed,
        // before the file is read back.
        std::optional<orvtest::FileSizeLimit> full;
        if (fault == 1 || fault == 2)
            full.emplace(rlim_t(old.size() + (fault == 2 ? 10 : 0)));
        QTest::mouseClick(child<QPushButton>(w, "btnSalva"), Qt::LeftButton);
    }
    QCOMPARE(dialogs_->texts(), QStringList{Failed});
    QCOMPARE(dialogs_->shown.first().kind, DialogKind::Error);
    if (fault == 0)
        QVERIFY(QFileInfo(corPath()).isDir());
    if (fault == 3)
        QVERIFY(QFileInfo(corPath()).isSymLink());
    // With fault 0 nothing readable is at the path. For the others, the bytes must match exactly,
    // so a partial write from fault 2 must not remain.
    QCOMPARE(orvtest::bytesOf(fault == 3 ? theirs : corPath()), fault == 0 ? QByteArray("<missing>") : old);
    if (fault == 1 || fault == 2) { // the old record still reads, the chain whole
        const CorrectionLog log = CorrectionFile::read(corPath());
        QCOMPARE(log.entries.size(), size_t(1));
        QVERIFY(!log.altered);
    }
    // A failed save leaves the window's figures and list unchanged, keeps the reason for another
    // try, and leaves save enabled.
    QCOMPARE(child<QLabel>(w, "lblPrima")->text(), before);
    QCOMPARE(child<QTableWidget>(w, "grdCorrezioni")->rowCount(), lines);
    QCOMPARE(child<QLineEdit>(w, "txtMotivo")->text(), Reason);
    QVERIFY(child<QPushButton>(w, "btnSalva")->isEnabled());
}

// A file changed outside the program is shown, not applied, and not added to:
// when changed while the window is open, and when found on opening.
void TestCorrectionWindow::alteredFileIsNotSaved()
{
    write(FridayExit);
    // The log holds the one Friday exit. A local copy of its bytes is edited by hand below.
    QByteArray bytes = orvtest::bytesOf(corPath());
    const QString notice = alteredCorrectionsNotice(u"ROSSI MARIO"_qs);
    {
        const auto w = open(Friday);
        QVERIFY(child<QPushButton>(w, "btnSalva")->isEnabled());
        QCOMPARE(child<QLabel>(w, "lblPrima")->text(), u"Prima: 9:00"_qs);
        fill(w.get(), TfrmCorreggiGiorno::Absence, 0, u"8:00"_qs, false, -1, Reason);
        bytes.replace("Dimenticata", "Dimenticato"); // the reason edited by hand
        orvtest::putFile(corPath(), bytes);
        QTest::mouseClick(child<QPushButton>(w, "btnSalva"), Qt::LeftButton);
        // The failure message is followed by the altered-log notice.
        QCOMPARE(dialogs_->texts(), QStringList{Failed + u"\n\n"_qs + notice});
        QCOMPARE(dialogs_->shown.first().kind, DialogKind::Error);
        // Once an alteration is detected, save is disabled and the notice stays on the window.
        QVERIFY(!child<QPushButton>(w, "btnSalva")->isEnabled());
        QCOMPARE(child<QLabel>(w, "lblAvviso")->text(), notice);
        // The program neither restores nor appends to the edited log.
        QCOMPARE(orvtest::bytesOf(corPath()), bytes);
    }
    // Forgets the first window's dialogs so the reopening is checked on its own.
    dialogs_->clear();
    const auto w = open(Friday);
    // The warning may arrive after open() returns, so the check retries until it appears. It is
    // shown over the window that is now on screen.
    QTRY_COMPARE(dialogs_->texts(), QStringList{notice});
    QCOMPARE(dialogs_->shown.first().kind, DialogKind::Warning);
    QVERIFY(dialogs_->shown.first().overShownWindow);
    QVERIFY(!child<QPushButton>(w, "btnSalva")->isEnabled());
    QCOMPARE(child<QLabel>(w, "lblAvviso")->text(), notice);
    // The altered exit is listed but not counted, so Friday falls back to its recorded 0:00.
    QCOMPARE(child<QLabel>(w, "lblPrima")->text(), u"Prima: 0:00 Uscita mancante"_qs); // not applied
    QCOMPARE(cell(child<QTableWidget>(w, "grdCorrezioni"), 0, 4), u"non applicata"_qs);
}

// "Correggi giorno" and a double-click open the day selected; the totals, or
// no day, are refused; a saved correction is in the timecard at once.
void TestCorrectionWindow::openedFromTheTimecard()
{
    // The timecard covers March 2025, so grid row n is day n + 1: row 13 is Friday the 14th and
    // row 12 Thursday the 13th.
    TfrmOreLavorate card(nullptr, CF, QDate(2025, 3, 1), QDate(2025, 3, 31));
    QVERIFY(showWhole(&card, TfrmOreLavorate::DesignSize));
    QVERIFY(QTest::qWaitForWindowActive(&card));
    auto* grid = child<QTableWidget>(&card, "grdGiorni");
    QCOMPARE(cell(grid, 13, 3), QString()); // Friday 14: no exit, no hours
    QStringList opened;
    // Stands in for the modal loop of each correction window the timecard opens. It records the
    // window's day and, on the first opening only, saves an exit at 23:00 using the action the
    // window starts with.
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* w = qobject_cast<TfrmCorreggiGiorno*>(d);
        QVERIFY(w);
        opened << child<QLabel>(w, "titGiorno")->text();
        if (opened.size() == 1) {
            // Index 1 is the exit.
            child<QComboBox>(w, "cboOperazione")->setCurrentIndex(1);
            child<QLineEdit>(w, "txtOra")->setText(u"23:00"_qs);
            child<QLineEdit>(w, "txtMotivo")->setText(Reason);
            QTest::mouseClick(child<QPushButton>(w, "btnSalva"), Qt::LeftButton);
        }
    });
    auto* button = child<QPushButton>(&card, "btnCorreggi");
    QCOMPARE(button->accessibleName(), u"Correggi giorno"_qs);
    // Neither a click with no row selected nor a click on the totals row opens a window. Both show
    // the same message.
    QTest::mouseClick(button, Qt::LeftButton); // no day selected
    grid->selectRow(grid->rowCount() - 1);     // the totals
    QTest::mouseClick(button, Qt::LeftButton);
    const QString pick = u"Selezionare un giorno del cartellino."_qs;
    QCOMPARE(dialogs_->texts(), (QStringList{pick, pick}));
    QCOMPARE(dialogs_->shown.first().kind, DialogKind::Message);
    QVERIFY(opened.isEmpty());

    dialogs_->clear();
    grid->selectRow(13);
    QTest::mouseClick(button, Qt::LeftButton);
    // The refusals opened nothing, so this is the first opening, the one that saves.
    QCOMPARE(opened, QStringList{u"Venerdì 14/03/2025"_qs});
    QCOMPARE(dialogs_->texts(), QStringList{Saved});
    QCOMPARE(cell(grid, 13, 3), u"9:00"_qs); // read again with the correction
    // The refreshed timecard keeps the selected row.
    QCOMPARE(grid->selectedItems().first()->row(), 13);

    // The row is scrolled into view first, so its rectangle lies on the viewport.
    grid->scrollToItem(grid->item(12, 2));
    doubleClick(grid->viewport(), grid->visualItemRect(grid->item(12, 2)).center());
    QCOMPARE(opened.last(), u"Giovedì 13/03/2025"_qs);
    card.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&card));
    // Alt+C is the button's mnemonic. This opening and the double-click's do not save, since the
    // runner saves only on the first.
    QTest::keyClick(&card, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(opened.size(), 3); // a mnemonic presses the button as a click would, released a moment later
    QCOMPARE(opened.last(), u"Giovedì 13/03/2025"_qs); // the row the double-click selected
}

void TestCorrectionWindow::typedThroughByKeyboard_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("proposed");  // the operation the window starts with
    // Only these two key names are special. Any other entry is typed as text into the focused
    // widget, and spaces inside it are characters, not presses.
    QTest::addColumn<QStringList>("keys");  // "Tab", "Space", or text typed where the focus is
    QTest::addColumn<QStringList>("stops"); // where each Tab lands
    QTest::addColumn<bool>("nextDay");
    QTest::addColumn<QString>("written");

    const QString reason = u"Uscita dimenticata dal dipendente"_qs;
    // clang-format off
    QTest::newRow("exit missing: exit proposed, the reason typed after the hour")
        << Friday << "Uscita" << QStringList{"Tab", "Tab", "Tab", "23:00", "Tab", reason, "Tab", "Space"}
        << QStringList{"cboOperazione", "chkGiornoDopo", "txtOra", "txtMotivo", "btnSalva"}
        << false << "A USCITA 1380";
    // Space on the next-day box ticks it, so 02:00 is saved as 120 with "+1".
    QTest::newRow("exit missing: next day ticked on purpose")
        << Friday << "Uscita" << QStringList{"Tab", "Tab", "Space", "Tab", "02:00", "Tab", reason, "Tab", "Space"}
        << QStringList{"cboOperazione", "chkGiornoDopo", "txtOra", "txtMotivo", "btnSalva"}
        << true << "A USCITA 120 +1";
    // With an entry proposed, the next-day box is left out of the Tab chain: one Tab goes from the
    // operation list straight to the time.
    QTest::newRow("entry missing: entry proposed, no next day to pass")
        << Thursday << "Ingresso" << QStringList{"Tab", "Tab", "13:00", "Tab", reason, "Tab", "Space"}
        << QStringList{"cboOperazione", "txtOra", "txtMotivo", "btnSalva"}
        << false << "A INGRESSO 780";
    // 12 March has no operations. An entry is proposed, and 08:00 is saved as 480.
    QTest::newRow("nothing missing: entry")
        << QDate(2025, 3, 12) << "Ingresso" << QStringList{"Tab", "Tab", "08:00", "Tab", reason, "Tab", "Space"}
        << QStringList{"cboOperazione", "txtOra", "txtMotivo", "btnSalva"}
        << false << "A INGRESSO 480";
    // clang-format on
}

// Real keys from the action list to the save button: Tab lands where the
// screen reads, the reason's blanks stay in "Motivo", and what is saved is
// what was typed.
void TestCorrectionWindow::typedThroughByKeyboard()
{
    QFETCH(QDate, day);
    QFETCH(QString, proposed);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, stops);
    QFETCH(bool, nextDay);
    QFETCH(QString, written);
    const auto w = open(day);
    // Keys go to the focused widget, so the window must be active before the first key.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(child<QComboBox>(w, "cboOperazione")->currentText(), proposed);
    // Focus starts on the action list, so the first Tab's landing is the first expected stop.
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(w, "cboAzione"));
    auto* nextDayBox = child<QCheckBox>(w, "chkGiornoDopo");
    QStringList landed;
    QString reason;
    for (const QString& key : keys) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (key == u"Tab") {
            QTest::keyClick(focus, Qt::Key_Tab);
            // Each Tab's landing is recorded by object name and compared with the expected stops
            // as a whole list.
            landed << QApplication::focusWidget()->objectName();
        } else if (key == u"Space") {
            QTest::keyClick(focus, Qt::Key_Space);
        } else {
            const bool before = nextDayBox->isChecked();
            QTest::keyClicks(focus, key);
            QCOMPARE(nextDayBox->isChecked(), before); // the blanks of a text never tick it
            // The reason is read back from the field itself, so both the displayed text and the
            // saved one can be compared with what was typed.
            if (focus->objectName() == u"txtMotivo")
                reason = child<QLineEdit>(w, "txtMotivo")->text();
        }
    }
    QCOMPARE(landed, stops);
    QCOMPARE(reason, u"Uscita dimenticata dal dipendente"_qs);
    // The save dialog appearing shows the final Space reached the save button.
    QCOMPARE(dialogs_->texts(), QStringList{Saved});
    const CorrectionLog log = CorrectionFile::read(corPath());
    QCOMPARE(int(log.entries.size()), 1);
    QCOMPARE(describe(log.entries.back()), written);
    QCOMPARE(log.entries.back().nextDay, nextDay);
    QCOMPARE(log.entries.back().reason, reason);
}

// Before anything is typed the hint says what to give, in plain ink; a wrong
// value turns it maroon.
void TestCorrectionWindow::hintIsPlainUntilSomethingIsTyped()
{
    const auto w = open(QDate(2025, 3, 12));
    auto* hint = child<QLabel>(w, "lblDopoOre");
    // The ink is read from the label's WindowText palette role.
    const QColor maroon(0x80, 0x00, 0x00);
    const auto ink = [&] { return hint->palette().color(QPalette::WindowText); };
    QCOMPARE(hint->text(), u"Indicare l'ora dell'operazione nella forma hh:mm, ad esempio 17:30."_qs);
    QVERIFY(ink() != maroon);
    // "25" is not yet a valid time: the text stays the same hint, only its ink turns maroon.
    QTest::keyClicks(child<QLineEdit>(w, "txtOra"), u"25"_qs);
    QCOMPARE(hint->text(), u"Indicare l'ora dell'operazione nella forma hh:mm, ad esempio 17:30."_qs);
    QCOMPARE(ink(), maroon);
    QTest::keyClicks(child<QLineEdit>(w, "txtOra"), u":00"_qs);
    QCOMPARE(ink(), maroon);
    // Emptying the field again returns the hint to plain ink.
    child<QLineEdit>(w, "txtOra")->clear();
    QVERIFY(ink() != maroon);
    // The same for the lists: nothing selected yet is a hint.
    child<QComboBox>(w, "cboAzione")->setCurrentIndex(TfrmCorreggiGiorno::CancelOperation);
    QCOMPARE(hint->text(), u"Selezionare nell'elenco delle operazioni quella da annullare."_qs);
    QVERIFY(ink() != maroon);
}

// Once open, the "after" figures come from what the window read: with the
// attendance file gone (a FIFO in its place would hang a reader) the preview
// of a cancellation still names the day's hours.
void TestCorrectionWindow::previewPairsWhatWasRead()
{
    const auto w = open(Thursday);
    // The attendance file is moved aside and a FIFO put in its place. Any attempt by the preview
    // to read it again would block, and the test would not finish.
    const QString aside = rpdPath() + QStringLiteral(".aside");
    QVERIFY(QFile::rename(rpdPath(), aside));
    QCOMPARE(::mkfifo(QFile::encodeName(rpdPath()).constData(), 0600), 0);
    // Cancelling Thursday's 17:00 exit gives 4:00, and an entry at 13:00 gives 8:00, both figured
    // from the data read when the window opened.
    fill(w.get(), TfrmCorreggiGiorno::CancelOperation, 0, QString(), false, 2, Reason);
    QCOMPARE(child<QLabel>(w, "lblDopo")->text(), u"Dopo: 4:00"_qs);
    fill(w.get(), TfrmCorreggiGiorno::AddOperation, 0, u"13:00"_qs, false, -1, Reason);
    QCOMPARE(child<QLabel>(w, "lblDopo")->text(), u"Dopo: 8:00"_qs);
    QVERIFY(dialogs_->shown.isEmpty());
    // The FIFO is removed and the real file put back before cleanup tears down the folder.
    QVERIFY(QFile::remove(rpdPath()));
    QVERIFY(QFile::rename(aside, rpdPath()));
}

// Creates the application and runs each private slot in turn, with init before and cleanup after
// each one.
QTEST_MAIN(TestCorrectionWindow)
#include "tst_correctionwindow.moc"
