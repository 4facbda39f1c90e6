// A month with the administrator's corrections, seen through every output: the
// timecard window, its printout, the CSV and XLSX exports and the monthly
// summary show the same corrected hours and absences; a corrections file
// edited outside the program is shown, never applied. The attendance file is
// never touched.
#include "Controls.h"
#include "FileBytes.h"
#include "SummaryFixture.h"
#include "TestFolder.h"
#include "archives/AttendanceArchive.h"
#include "archives/CorrectionFile.h"
#include "archives/EmployeeArchive.h"
#include "archives/ProgramFolder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/report/ReportPrinter.h"
#include "shell/Forms.h"
#include "summaries/HoursWidgets.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/OreLavorate.h"
#include "summaries/RiepilogoMensile.h"
#include "summaries/TimecardPrintout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>
#include <QXmlStreamReader>

using namespace orv;

namespace {

using orvtest::CF;
using P = TimecardPrintout;

// Builds one employee's March attendance and a corrections file beside it in a fixture program
// folder, then opens the summary menu's windows and checks what each one renders. init records raw
// operations with AttendanceArchive, snapshots the .rpd bytes, and only then appends corrections
// through the helpers below. The made-minute argument of each helper gives every correction its
// own time after 17:00. Each test opens a window through open<W>, which clicks a menu button and
// runs a script inside the intercepted modal dialog, and cleanup compares the .rpd with the
// snapshot. Now is the instant given to the FixedClock in init.
const QDateTime Now = Clock::rome(QDate(2024, 3, 20), QTime(10, 0));

// Both paths are built from the employee's CF and the year, so every helper reaches the same pair
// of files that init fills.
QString rpdPath() { return ProgramFolder::path() + CF + u"_2024.rpd"_qs; }
QString corPath() { return ProgramFolder::path() + CF + u"_2024.cor"_qs; }

// Each text is "date time kind" and is split on single spaces into the first three fields of the
// operation; the last two fields are the same for every operation recorded here.
void record(const QStringList& ops)
{
    AttendanceArchive a(ProgramFolder::path(), CF, u"2024"_qs);
    QVERIFY(a.open());
    for (const QString& text : ops) {
        const QStringList p = text.split(u' ');
        QVERIFY(a.append(orvtest::operation(p[0], p[1], p[2], u"No"_qs, u"Magazzino"_qs)));
    }
}

// Fills only the fields that every kind shares; the kind-specific helpers below set the rest
// before appending.
Correction correction(CorrectionKind kind, const QDate& day, const QString& reason, int minute)
{
    Correction c;
    c.kind = kind;
    c.day = day;
    c.reason = reason;
    c.who = u"admin@ufficio"_qs;
    // made is 17:00 plus the given minutes, so made 0 prints as "17:00" and made 9 as "17:09" in
    // the corrections list.
    c.made = QDateTime(QDate(2024, 3, 19), QTime(17, 0)).addSecs(minute * 60);
    return c;
}

// The order of these calls is what a revoke's target counts, starting from 1: in init the holiday
// of the 12th is the sixth call, and the printout names it "n. 6".
void append(const Correction& c) { QVERIFY(CorrectionFile::append(corPath(), c)); }

// minuteOfDay counts from midnight, so 16 * 60 places the exit at 16:00; entry false makes the
// added operation an exit.
void addExit(const QDate& day, int minuteOfDay, const QString& reason, int made)
{
    Correction c = correction(CorrectionKind::AddOperation, day, reason, made);
    c.entry = false;
    c.minuteOfDay = minuteOfDay;
    append(c);
}

// Cancels the day's `index`-th recorded operation, as the correction window
// offers it; `hashOf` names another one whose bytes the cancellation keeps.
void cancel(const QDate& day, int index, const QString& reason, int made, int hashOf = -1)
{
    // The operations come from reading the day back, so cancel must run after record, and index
    // follows their order there: on the 6th, index 1 is the 08:01 entry.
    const DayCorrections dc = readDayCorrections(ProgramFolder::path(), CF, day);
    QVERIFY(dc.status);
    QVERIFY(size_t(index) < dc.operations.size());
    Correction c = correction(CorrectionKind::CancelOperation, day, reason, made);
    c.position = dc.operations[size_t(index)].position;
    // The position always comes from index, but the hash comes from hashOf when it is given, so
    // passing another operation's index yields a cancellation whose hash does not match its place,
    // which the second row of correctionsNotApplied relies on.
    c.operationHash = dc.operations[size_t(hashOf < 0 ? index : hashOf)].hash;
    append(c);
}

// The expected rows show code 1 as Ferie and code 2 as Malattia; minutes is the length of the
// absence, 8 * 60 for a full 8:00 day.
void absence(const QDate& day, int code, int minutes, const QString& reason, int made)
{
    Correction c = correction(CorrectionKind::Absence, day, reason, made);
    c.code = code;
    c.minutes = minutes;
    append(c);
}

void revoke(const QDate& day, int target, const QString& reason, int made)
{
    Correction c = correction(CorrectionKind::Revoke, day, reason, made);
    // target is the number of the correction being withdrawn, counted in the order of the append
    // calls.
    c.target = target;
    append(c);
}

// findText gives -1 for a missing item, and setCurrentIndex(-1) then leaves the combo box with no
// selection.
void choose(QComboBox* c, const QString& item) { c->setCurrentIndex(c->findText(item)); }

// Every cell of the first worksheet, by reference ("B7"): texts as written,
// numbers as stored. A row or cell that does not name its place follows the one before.
QHash<QString, QString> xlsxCells(const QString& path)
{
    QHash<QString, QString> out;
    // The XML is read from the worksheet entry inside the workbook's zip through
    // orvtest::unzipped; the test skips this part when no unzip program is found.
    QXmlStreamReader sheet(orvtest::unzipped(path, u"xl/worksheets/sheet1.xml"_qs));
    QString ref;
    int row = 0, column = 0;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        const auto a = sheet.attributes();
        if (sheet.name() == u"row") {
            // A row without r takes the number after the previous row, and each row restarts the
            // count used for cells that lack their own reference.
            row = a.hasAttribute(u"r"_qs) ? a.value(u"r"_qs).toInt() : row + 1;
            column = 0;
        } else if (sheet.name() == u"c") {
            // The fallback letter is 'A' plus the cell's position in its row, so the third
            // unreferenced cell of row 6 becomes C6.
            ref = a.hasAttribute(u"r"_qs) ? a.value(u"r"_qs).toString()
                                          : QString(QChar(u'A' + column)) + QString::number(row);
            ++column;
        } else if (sheet.name() == u"v" || sheet.name() == u"t") {
            // Values and text runs both go under the most recent cell reference, and several runs
            // in one cell are concatenated.
            out[ref] += sheet.readElementText();
        }
    }
    return out;
}

// Letter for a 0-based column index: 5 is F, 18 is S, 20 is U.
QString column(int c) { return QString(QChar(u'A' + c)); }

} // namespace

// QTest runs init before each test slot and cleanup after it, so every test starts from the same
// freshly recorded month and set of corrections.
class TestCorrectedHours : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyOutputShowsTheCorrectedMonth();
    void correctionsNotApplied_data();
    void correctionsNotApplied();
    void anAddedExitEndsTheService();
    void aCorrectionAfterTheMonth();

private:
    // Clicks the named menu button and runs script on each modal dialog of type W that the click
    // executes; the test fails if no such dialog appeared.
    template <class W>
    void open(const char* button, const std::function<void(W*)>& script);

    orvtest::ProgramFolderFixture* dir_ = nullptr;
    Forms* forms_ = nullptr;
    QWidget* avvio_ = nullptr;
    TfrmMenuRiepilogo* menu_ = nullptr;
    FixedClock* clock_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    QByteArray attendance_; // the .rpd as the clock-in wrote it
};

// March 2024: a forgotten exit, a badge read twice, two days of holiday, one
// of sickness, and a day of holiday given and withdrawn.
void TestCorrectedHours::init()
{
    dir_ = new orvtest::ProgramFolderFixture;
    clock_ = new FixedClock(Now);
    dialogs_ = new ScriptedDialogs;
    forms_ = new Forms;
    avvio_ = new QWidget;
    // The start form is registered with Forms, but cleanup deletes it itself, after forms_.
    forms_->adopt(Form::Avvio, avvio_, false);
    // The menu is owned by forms_, so deleting forms_ in cleanup disposes of it.
    menu_ = forms_->own(Form::MenuRiepilogo, new TfrmMenuRiepilogo(*forms_));
    forms_->frmMenuRiepilogo = menu_;
    menu_->show();

    // Writes the employee card for CF with an expiry later than every date used here.
    orvtest::rossiCard(ProgramFolder::path(), u"31/12/2030"_qs);
    // The raw month: the 4th is a complete day, the 5th has no exit, and on the 6th the badge was
    // read twice, one minute apart.
    record({"04/03/2024 08:00:00 INGRESSO", "04/03/2024 16:00:00 USCITA", "05/03/2024 08:00:00 INGRESSO",
            "06/03/2024 08:00:00 INGRESSO", "06/03/2024 08:01:00 INGRESSO", "06/03/2024 16:00:00 USCITA"});
    // The snapshot is taken after the operations and before any correction, so cleanup shows that
    // the corrections live only in the .cor file.
    attendance_ = orvtest::bytesOf(rpdPath());
    // Correction 1: the exit at 16:00 closes the open entry of the 5th and gives the 8:00 day the
    // grid expects.
    addExit(QDate(2024, 3, 5), 16 * 60, u"Uscita non timbrata"_qs, 0);
    // Correction 2 cancels index 1 of the 6th, the 08:01 entry, which leaves 08:00-16:00.
    cancel(QDate(2024, 3, 6), 1, u"Badge letto due volte"_qs, 1);
    // Corrections 3 and 4 are holidays of 8:00 on the 7th and the 8th, which make the 16:00 of
    // Ferie in the totals.
    absence(QDate(2024, 3, 7), 1, 8 * 60, u"Ferie richieste il 01/03"_qs, 2);
    absence(QDate(2024, 3, 8), 1, 8 * 60, u"Ferie richieste il 01/03"_qs, 3);
    // Correction 5 uses code 2, a day of Malattia.
    absence(QDate(2024, 3, 11), 2, 8 * 60, u"Certificato medico n. 4521"_qs, 4);
    absence(QDate(2024, 3, 12), 1, 8 * 60, u"Ferie"_qs, 5);
    // Correction 7 withdraws correction 6, so the 12th is marked as corrected but shows no
    // absence.
    revoke(QDate(2024, 3, 12), 6, u"Il dipendente ha lavorato"_qs, 6);

    // These fields select CF and the range from the 1st to the 31st of March, which each window
    // opened from the menu reads.
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    choose(child<QComboBox>(menu_, "txtGiornoInizio"), u"01"_qs);
    choose(child<QComboBox>(menu_, "txtMeseInizio"), u"Marzo"_qs);
    choose(child<QComboBox>(menu_, "txtGiornoFine"), u"31"_qs);
    choose(child<QComboBox>(menu_, "txtMeseFine"), u"Marzo"_qs);
}

// Runs after every test, including the tests that retake attendance_ after recording more
// operations.
void TestCorrectedHours::cleanup()
{
    // Whatever was shown, printed or exported, the attendance file is as the clock-in wrote it.
    QCOMPARE(orvtest::bytesOf(rpdPath()), attendance_);
    // forms_ is deleted before the start form and the fakes, and the folder fixture is released
    // last.
    delete forms_;
    delete avvio_;
    delete dialogs_;
    delete clock_;
    delete dir_;
}

template <class W>
void TestCorrectedHours::open(const char* button, const std::function<void(W*)>& script)
{
    bool ran = false;
    // The lambda ignores dialogs of other types; the runner is alive for the whole click below.
    ScriptedModalRunner runner([&](QDialog* d) {
        if (auto* w = qobject_cast<W*>(d)) {
            ran = true;
            script(w);
        }
    });
    QTest::mouseClick(child<QPushButton>(menu_, button), Qt::LeftButton);
    // ran stays false if the button never executed a W.
    QVERIFY(ran);
}

// Prints and exports both formats from inside the open timecard, checks each result after the
// window closes, and then opens the monthly summary.
void TestCorrectedHours::everyOutputShowsTheCorrectedMonth()
{
    report::RecordingPrinter printer;
    ScriptedFileDialog files;
    RecordingOpener opener;
    const QString csv = dir_->file(u"cartellino.csv"_qs), xlsx = dir_->file(u"cartellino.xlsx"_qs);
    // The save dialog answers in call order: the CSV export takes the first path and the XLSX
    // export the second.
    files.answers = {csv, xlsx};
    // Yes to the print question, then no to opening each exported file; the comparison at the end
    // checks these three prompts in this order.
    dialogs_->answers = {true, false, false};
    open<TfrmOreLavorate>("btnOreLavorate", [&](TfrmOreLavorate* w) {
        // Lets pending events run before the grid is read.
        QTest::qWait(0);
        const QStringList rows = hoursRowTexts(child<QTableWidget>(w, "grdGiorni"));
        // Rows start at the 1st, so index 3 is the 4th; every corrected day carries the asterisk,
        // the 12th as well even though its only absence was revoked.
        QCOMPARE(rows.mid(3, 10),
                 (QStringList{u"04/03/2024  Lunedì  08:00-16:00  8:00  8:00            "_qs,
                              u"05/03/2024 *  Martedì  08:00-16:00  8:00  8:00            "_qs,
                              u"06/03/2024 *  Mercoledì  08:00-16:00  8:00  8:00            "_qs,
                              u"07/03/2024 *  Giovedì                Ferie 8:00  "_qs,
                              u"08/03/2024 *  Venerdì                Ferie 8:00  "_qs,
                              u"09/03/2024  Sabato                  "_qs, u"10/03/2024  Domenica                  "_qs,
                              u"11/03/2024 *  Lunedì                Malattia 8:00  "_qs,
                              u"12/03/2024 *  Martedì                  "_qs,
                              u"13/03/2024  Mercoledì                  "_qs}));
        // Three worked days of 8:00 make 24:00, all of it ordinary; the 24:00 after the meal count
        // is the month's absences, 16:00 of Ferie plus 8:00 of Malattia.
        QCOMPARE(rows.last(),
                 u"TOTALE    Giorni lavorati: 3  24:00  24:00  0:00  0:00  0:00  0  24:00  Giorni con anomalie: 0"_qs);
        QVERIFY(child<QLabel>(w, "lblLegenda")->isVisibleTo(w));
        QCOMPARE(child<QLabel>(w, "lblLegenda")->text(), u"* giorno corretto dall'amministratore"_qs);
        // No notice was shown, because every correction applied.
        QCOMPARE(dialogs_->texts(), QStringList());
        // These run inside the modal script, while the window is still open.
        w->btnStampaClick();
        w->btnEsportaCsvClick();
        w->btnEsportaXlsxClick();
    });

    // On paper: the same figures, the legend, the month's absences and its corrections above the signatures.
    QCOMPARE(printer.printed.size(), 1);
    const report::PreparedReport& rep = printer.printed.first();
    QCOMPARE(rep.pages.size(), 1);
    const report::PreparedPage& page = rep.pages.first();
    // Lines are collected per named report element; P::Days holds the day rows, and index 4 is the
    // 5th, as in the grid.
    const QStringList days = rep.linesOf(QString::fromLatin1(P::Days));
    QCOMPARE(days.mid(4, 3),
             (QStringList{
                 u"05/03/2024 * Martedì    08:00-16:00                  8:00   8:00"_qs,
                 u"06/03/2024 * Mercoledì  08:00-16:00                  8:00   8:00"_qs,
                 u"07/03/2024 * Giovedì                                                                    8:00        "
                 u"Ferie 8:00"_qs}));
    // The absence total and the share of each code come after the working figures; the whole list
    // is compared, so only the two codes used in the month appear.
    QCOMPARE(rep.linesOf(QString::fromLatin1(P::Totals)),
             (QStringList{
                 u"Giorni lavorati:      3"_qs, u"Ore lavorate:         24:00"_qs, u"Ore ordinarie:        24:00"_qs,
                 u"Ore straordinarie:    0:00"_qs, u"Ore notturne:         0:00"_qs, u"Ore festive:          0:00"_qs,
                 u"Pasti (giorni):       0"_qs, u"Giorni con anomalie:  0"_qs, u"Ore di assenza:           24:00"_qs,
                 u"Ferie:                    16:00"_qs, u"Malattia:                 8:00"_qs}));
    QCOMPARE(page.find(QString::fromLatin1(P::Legend))->text, u"* giorno corretto dall'amministratore"_qs);
    QCOMPARE(page.find(QString::fromLatin1(P::CorrectionsTitle))->text, u"Correzioni del mese"_qs);
    // One line per correction in append order; the revoked holiday stays listed with "(revocata)",
    // and the revoke names its target by number and by description.
    QCOMPARE(
        rep.linesOf(QString::fromLatin1(P::Corrections)),
        (QStringList{u"05/03/2024  Aggiunta uscita alle 16:00                    Uscita non timbrata                 "
                     u"19/03/2024 17:00  admin@ufficio"_qs,
                     u"06/03/2024  Annullato l'ingresso delle 08:01:00           Badge letto due volte               "
                     u"19/03/2024 17:01  admin@ufficio"_qs,
                     u"07/03/2024  Ferie 8:00                                    Ferie richieste il 01/03            "
                     u"19/03/2024 17:02  admin@ufficio"_qs,
                     u"08/03/2024  Ferie 8:00                                    Ferie richieste il 01/03            "
                     u"19/03/2024 17:03  admin@ufficio"_qs,
                     u"11/03/2024  Malattia 8:00                                 Certificato medico n. 4521          "
                     u"19/03/2024 17:04  admin@ufficio"_qs,
                     u"12/03/2024  Ferie 8:00 (revocata)                         Ferie                               "
                     u"19/03/2024 17:05  admin@ufficio"_qs,
                     u"12/03/2024  Revocata la correzione n. 6 (Ferie 8:00)      Il dipendente ha lavorato           "
                     u"19/03/2024 17:06  admin@ufficio"_qs}));
    // Checks the vertical order of the page: totals, corrections title, the list, the employee's
    // signature and the footer, each ending above the start of the next.
    const double listBottom = page.findAll(QString::fromLatin1(P::Corrections)).last()->rect.bottom();
    QVERIFY(page.find(QString::fromLatin1(P::Totals))->rect.bottom() <
            page.find(QString::fromLatin1(P::CorrectionsTitle))->rect.top());
    QVERIFY(listBottom < page.find(QString::fromLatin1(P::SignEmployee))->rect.top());
    QVERIFY(page.find(QString::fromLatin1(P::SignEmployee))->rect.bottom() <
            page.find(QString::fromLatin1(P::Footer))->rect.top());

    // CSV: a column per absence code and the mark of a corrected day.
    const QList<QByteArray> lines = orvtest::bytesOf(csv).split('\n');
    // The file starts with the UTF-8 byte order mark and ends its lines with CR LF, so splitting
    // on LF leaves a CR at the end of each line; all eight absence columns are present although
    // the month uses only two.
    QCOMPARE(lines[0], QByteArray("\xEF\xBB\xBF"
                                  "Dipendente;Codice fiscale;Data;Giorno;Orari;Ore lavorate;Ordinarie;Straordinarie;"
                                  "Notturne;Festive;Ferie;Malattia;Permesso retribuito;Permesso non retribuito;"
                                  "Festivit\xC3\xA0;Infortunio;Congedo parentale;Assenza ingiustificata;Pasti;Anomalie;"
                                  "Corretto\r"));
    // The line index equals the day of the month; the 4th was not corrected, so its last field is
    // empty.
    QCOMPARE(lines[4], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;04/03/2024;Luned\xC3\xAC;08:00-16:00;8:00;8:00;0:00;"
                                  "0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0;;\r"));
    QCOMPARE(lines[5], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;05/03/2024;Marted\xC3\xAC;08:00-16:00;8:00;8:00;0:00;"
                                  "0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0;;*\r"));
    // The 7th has no times and has 8:00 only in the Ferie column.
    QCOMPARE(lines[7], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;07/03/2024;Gioved\xC3\xAC;;0:00;0:00;0:00;0:00;0:00;"
                                  "8:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0;;*\r"));
    QCOMPARE(lines[11], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;11/03/2024;Luned\xC3\xAC;;0:00;0:00;0:00;0:00;0:00;"
                                   "0:00;8:00;0:00;0:00;0:00;0:00;0:00;0:00;0;;*\r"));
    QCOMPARE(lines[32], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;Totale;;Giorni lavorati: 3;24:00;24:00;0:00;0:00;"
                                   "0:00;16:00;8:00;0:00;0:00;0:00;0:00;0:00;0:00;0;Giorni con anomalie: 0;\r"));

    // XLSX read back: the same heads and marks, and every figure's days add up to its total.
    if (QStandardPaths::findExecutable(u"unzip"_qs).isEmpty())
        QSKIP("unzip is not installed");
    // Worksheet rows are one ahead of the CSV lines, so U6 is the corrected 5th and U5 the
    // uncorrected 4th.
    const QHash<QString, QString> cells = xlsxCells(xlsx);
    QCOMPARE(cells.value(u"K1"_qs), u"Ferie"_qs);
    QCOMPARE(cells.value(u"R1"_qs), u"Assenza ingiustificata"_qs);
    QCOMPARE(cells.value(u"U1"_qs), u"Corretto"_qs);
    QCOMPARE(cells.value(u"U6"_qs), u"*"_qs);
    QCOMPARE(cells.value(u"U5"_qs), QString());
    QCOMPARE(cells.value(u"C33"_qs), u"Totale"_qs);
    // Columns F to S, from worked hours to meals; rows 2 to 32 are the 31 days and row 33 is the
    // total.
    for (int c = 5; c <= 18; ++c) {
        const double unit = c == 18 ? 1 : 24 * 60; // durations are fractions of a day; meals a count
        qint64 sum = 0;
        // Adding whole minutes rather than day fractions keeps rounding out of the equality; 8:00
        // is stored as one third of a day, which is 480 minutes.
        for (int r = 2; r <= 32; ++r)
            sum += qRound64(cells.value(column(c) + QString::number(r)).toDouble() * unit);
        QCOMPARE(qRound64(cells.value(column(c) + u"33"_qs).toDouble() * unit), sum);
    }
    // 16 * 60 is the two days of Ferie in column K, and 8 * 60 is the one day of Malattia in
    // column L.
    QCOMPARE(qRound64(cells.value(u"K33"_qs).toDouble() * 24 * 60), 16 * 60);
    QCOMPARE(qRound64(cells.value(u"L33"_qs).toDouble() * 24 * 60), 8 * 60);

    // LibreOffice opens the workbook and shows, cell for cell, what the CSV export holds.
    if (const QString soffice = QStandardPaths::findExecutable(u"soffice"_qs); !soffice.isEmpty()) {
        QProcess office;
        // A user profile inside the test folder keeps the conversion away from any existing
        // profile; the output goes to the office subfolder under the workbook's base name.
        office.start(soffice, {u"-env:UserInstallation=file://"_qs + dir_->file(u"profile"_qs), u"--headless"_qs,
                               u"--convert-to"_qs, u"csv:Text - txt - csv (StarCalc):59,34,76,1"_qs, u"--outdir"_qs,
                               dir_->file(u"office"_qs), xlsx});
        // Waits up to 300000 ms, five minutes, for the conversion.
        QVERIFY(office.waitForFinished(300000));
        QByteArray shown = orvtest::bytesOf(dir_->file(u"office/cartellino.csv"_qs));
        // An empty result reports the converter's error output; the comparison below drops the
        // quotes from its output, turns its LF endings into CR LF and skips the three BOM bytes of
        // our file.
        QVERIFY2(!shown.isEmpty(), office.readAllStandardError().constData());
        // Its texts are quoted, ours only when they must be; none of these needs it.
        QCOMPARE(shown.replace('"', QByteArray()).replace('\n', "\r\n"), orvtest::bytesOf(csv).mid(3));
    }

    // The monthly summary: the same hours, a column for each code of the month.
    open<TfrmRiepilogoMensile>("btnRiepilogoMensile", [&](TfrmRiepilogoMensile* w) {
        // QTRY_VERIFY keeps processing events until busy() reports false, or fails on timeout.
        QTRY_VERIFY(!w->busy());
        auto* grid = child<QTableWidget>(w, "grdDipendenti");
        // After the fixed columns come only the codes used in the month, Ferie and then Malattia,
        // followed by Pasti.
        QCOMPARE(grid->horizontalHeaderItem(9)->text(), u"Ferie"_qs);
        QCOMPARE(grid->horizontalHeaderItem(10)->text(), u"Malattia"_qs);
        QCOMPARE(grid->horizontalHeaderItem(11)->text(), u"Pasti"_qs);
        // Two codes still fit: no sideways scrolling, "Anomalie" whole.
        int widths = 0;
        // Sums every column except the last, Anomalie; that sum plus fixed room for the last
        // column must fit in the viewport.
        for (int c = 0; c < grid->columnCount() - 1; ++c)
            widths += grid->columnWidth(c);
        QVERIFY2(widths + 84 <= grid->viewport()->width(), qPrintable(QString::number(widths)));
        QCOMPARE(
            hoursRowTexts(grid),
            (QStringList{u"ROSSI  MARIO  RSSMRA80A01H501U  3  24:00  24:00  0:00  0:00  0:00  16:00  8:00  0  0"_qs,
                         u"TOTALE      3  24:00  24:00  0:00  0:00  0:00  16:00  8:00  0  0"_qs}));
        // The printed summary lists the month's absences on their own indented line.
        QVERIFY(w->printLines().contains(QString(23, u' ') + u"Assenze: Ferie 16:00, Malattia 8:00"_qs));
        // The table built from the same summary stores durations in seconds, so two 8:00 holidays
        // are 16 * 3600; front is the employee's row and back the total row.
        const Table t = monthlyTable(w->summary(), 2024, 3);
        QCOMPARE(t.columns[9].title, u"Ferie"_qs);
        QCOMPARE(t.rows.front()[9].value, qint64(16 * 3600));
        QCOMPARE(t.rows.front()[10].value, qint64(8 * 3600));
        QCOMPARE(t.rows.back()[9].value, qint64(16 * 3600));
    });
    // The three prompts in the order they were answered: the print question, then the
    // open-after-export question for the CSV and then for the XLSX, each naming its path.
    QCOMPARE(dialogs_->texts(), (QStringList{u"Si vuole stampare il cartellino presenze?"_qs,
                                             u"I dati sono stati esportati con successo nel file:\r\n"_qs + csv +
                                                 u"\r\n\r\nSi vuole aprire il file?"_qs,
                                             u"I dati sono stati esportati con successo nel file:\r\n"_qs + xlsx +
                                                 u"\r\n\r\nSi vuole aprire il file?"_qs}));
}

// What is shown when the corrections cannot all be applied: the notice over
// the timecard, the original figures of what was not applied, and on paper
// the correction marked as not applied.
void TestCorrectedHours::correctionsNotApplied_data()
{
    QTest::addColumn<bool>("edited");      // one byte of the corrections file changed by hand
    QTest::addColumn<QStringList>("days"); // 05/03 to 07/03 in the grid
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QStringList>("cancelOnPaper"); // the lines of the cancellation not applied
    QTest::addColumn<QString>("monthly");           // the employee's row of the monthly summary
    QTest::addColumn<QStringList>("monthlyNotices");

    // The edited file drops every correction and leaves the raw month: no exit on the 5th, both
    // entries on the 6th, no holiday on the 7th, while the asterisks stay. 8:00 on the 4th plus
    // 7:59 on the 6th (08:01-16:00) gives 15:59 over two days, with two anomalies.
    QTest::newRow("file edited outside the program")
        << true
        << QStringList{u"05/03/2024 *  Martedì  08:00-?                Uscita mancante"_qs,
                       u"06/03/2024 *  Mercoledì  08:00-?  08:01-16:00  7:59  7:59            Uscita mancante"_qs,
                       u"07/03/2024 *  Giovedì                  "_qs}
        << u"TOTALE    Giorni lavorati: 2  15:59  15:59  0:00  0:00  0:00  0  0:00  Giorni con anomalie: 2"_qs
        << QStringList{alteredCorrectionsNotice(u"ROSSI MARIO"_qs)}
        << QStringList{u"06/03/2024  Annullato l'ingresso delle 08:01:00 (non      Badge letto due volte               19/03/2024 17:01  admin@ufficio"_qs,
                       u"            applicata)"_qs}
        << u"ROSSI  MARIO  RSSMRA80A01H501U  2  15:59  15:59  0:00  0:00  0:00  0  2"_qs
        << QStringList{alteredCorrectionsListNotice({u"ROSSI MARIO"_qs})};
    // Only the new cancellation fails, because its hash belongs to the 08:00 operation while its
    // position is that of 08:01. The 6th keeps both entries, 7:59 and one anomaly, and the other
    // corrections still apply: 23:59 over three days plus the 24:00 of absences.
    QTest::newRow("cancelled operation no longer in its place")
        << false
        << QStringList{u"05/03/2024 *  Martedì  08:00-16:00  8:00  8:00            "_qs,
                       u"06/03/2024 *  Mercoledì  08:00-?  08:01-16:00  7:59  7:59            Uscita mancante"_qs,
                       u"07/03/2024 *  Giovedì                Ferie 8:00  "_qs}
        << u"TOTALE    Giorni lavorati: 3  23:59  23:59  0:00  0:00  0:00  0  24:00  Giorni con anomalie: 1"_qs
        << QStringList{unmatchedCancelsNotice(1)}
        << QStringList{u"06/03/2024  Annullata un'operazione del 06/03/2024 (non   Badge letto due volte               19/03/2024 17:08  admin@ufficio"_qs,
                       u"            più presente: il file delle presenze è"_qs,
                       u"            cambiato) (non applicata)"_qs}
        << u"ROSSI  MARIO  RSSMRA80A01H501U  3  23:59  23:59  0:00  0:00  0:00  16:00  8:00  0  1"_qs << QStringList();
}

// Either corrupts the corrections file or adds a mismatched cancellation, then checks the
// timecard, its printout and the monthly summary against the row's data.
void TestCorrectedHours::correctionsNotApplied()
{
    QFETCH(bool, edited);
    QFETCH(QStringList, days);
    QFETCH(QString, total);
    QFETCH(QStringList, notices);
    QFETCH(QStringList, cancelOnPaper);
    QFETCH(QString, monthly);
    QFETCH(QStringList, monthlyNotices);
    // putFile rewrites the file with one byte changed, bypassing CorrectionFile::append.
    if (edited) {
        QByteArray cor = orvtest::bytesOf(corPath());
        cor[119] = 'u'; // the first reason, "Uscita non timbrata", now "uscita non timbrata"
        orvtest::putFile(corPath(), cor);
    } else {
        // The badge read twice cancelled again, as if the attendance file had changed underneath.
        revoke(QDate(2024, 3, 6), 2, u"Annullamento da rifare"_qs, 7);
        // Correction 8 revokes correction 2, the original cancellation; correction 9 cancels
        // position 1 with the hash of index 0 and is made at minute 8, the "17:08" on paper.
        cancel(QDate(2024, 3, 6), 1, u"Badge letto due volte"_qs, 8, 0);
    }
    report::RecordingPrinter printer;
    // One yes, for the print question.
    dialogs_->answers = {true};
    open<TfrmOreLavorate>("btnOreLavorate", [&](TfrmOreLavorate* w) {
        QTest::qWait(0);
        const QStringList rows = hoursRowTexts(child<QTableWidget>(w, "grdGiorni"));
        QCOMPARE(rows.mid(4, 3), days);
        QCOMPARE(rows.last(), total);
        QCOMPARE(dialogs_->texts(), notices);
        // The first dialog shown by the window is a warning.
        QCOMPARE(dialogs_->shown.first().kind, DialogKind::Warning);
        w->btnStampaClick();
    });
    QCOMPARE(printer.printed.size(), 1);
    // The corrections list is joined into one text so that a cancellation wrapped over several
    // lines can be matched as a single block.
    const QString list = printer.printed.first().linesOf(QString::fromLatin1(P::Corrections)).join(u'\n');
    QVERIFY2(list.contains(cancelOnPaper.join(u'\n')), qPrintable(list));

    // Forgets the dialogs recorded so far, so only the monthly summary's notices are compared.
    dialogs_->clear();
    open<TfrmRiepilogoMensile>("btnRiepilogoMensile", [&](TfrmRiepilogoMensile* w) {
        QTRY_VERIFY(!w->busy());
        QCOMPARE(hoursRowTexts(child<QTableWidget>(w, "grdDipendenti")).first(), monthly);
    });
    QCOMPARE(dialogs_->texts(), monthlyNotices);
}

// "Presenti ora" pairs the same corrected operations: an exit added ends the service.
void TestCorrectedHours::anAddedExitEndsTheService()
{
    // Adds an entry on the 20th to the month already recorded; the snapshot is retaken because
    // cleanup compares against it.
    record({"20/03/2024 08:00:00 INGRESSO"});
    attendance_ = orvtest::bytesOf(rpdPath());
    // The same wall-clock instant as Now, built here in the Rome time zone.
    const QDateTime now(QDate(2024, 3, 20), QTime(10, 0), QTimeZone("Europe/Rome"));
    // At 10:00 the open 08:00 entry counts the employee as present.
    QCOMPARE(presentNow(ProgramFolder::path(), now).rows.size(), size_t(1));
    // Correction 8, after init's seven: an exit at 9:00 pairs with the 8:00 entry, so nobody is
    // present at 10:00.
    addExit(QDate(2024, 3, 20), 9 * 60, u"Uscito per visita medica"_qs, 9);
    QCOMPARE(presentNow(ProgramFolder::path(), now).rows.size(), size_t(0));
    // Withdrawing correction 8 reopens the entry, and presence again dates from 08:00.
    revoke(QDate(2024, 3, 20), 8, u"Timbratura registrata per errore"_qs, 10);
    const PresentResult back = presentNow(ProgramFolder::path(), now);
    QCOMPARE(back.rows.size(), size_t(1));
    QCOMPARE(back.rows[0].since, QDateTime(QDate(2024, 3, 20), QTime(8, 0)));
}

// An exit added on 1 April closes the entry of 31 March: March shows the day
// marked and lists the correction, on screen, on paper and in the export.
void TestCorrectedHours::aCorrectionAfterTheMonth()
{
    // An entry at 22:00 with no exit, recorded after init's operations.
    record({"29/03/2024 22:00:00 INGRESSO"});
    attendance_ = orvtest::bytesOf(rpdPath());
    // Correction 8: an exit at 6:00 dated the next day, the 30th, which closes the 22:00 entry
    // across midnight.
    addExit(QDate(2024, 3, 30), 6 * 60, u"Uscita non timbrata"_qs, 9);
    report::RecordingPrinter printer;
    ScriptedFileDialog files;
    RecordingOpener opener;
    const QString csv = dir_->file(u"cartellino.csv"_qs);
    files.answers = {csv};
    dialogs_->answers = {true, false};
    // The range now ends on the 29th, before the day of the correction itself.
    choose(child<QComboBox>(menu_, "txtGiornoFine"), u"29"_qs);
    open<TfrmOreLavorate>("btnOreLavorate", [&](TfrmOreLavorate* w) {
        QTest::qWait(0);
        const QStringList rows = hoursRowTexts(child<QTableWidget>(w, "grdGiorni"));
        // Index 28 is the 29th; the entry and the added exit make a single 8:00 span, and the day
        // is marked even though the correction is dated after it.
        QCOMPARE(rows[28], u"29/03/2024 *  Venerdì  22:00-06:00  8:00  8:00    8:00        "_qs);
        QVERIFY(child<QLabel>(w, "lblLegenda")->isVisibleTo(w));
        w->btnStampaClick();
        w->btnEsportaCsvClick();
    });
    QCOMPARE(printer.printed.size(), 1);
    const report::PreparedReport& rep = printer.printed.first();
    QVERIFY(rep.linesOf(QString::fromLatin1(P::Days)).join(u'\n').contains(u"29/03/2024 * Venerd"_qs));
    // Init's seven corrections come first; the eighth is listed although its date is outside the
    // range, wrapped onto a second line that names the day it affects.
    QCOMPARE(
        rep.linesOf(QString::fromLatin1(P::Corrections)).mid(7),
        (QStringList{u"30/03/2024  Aggiunta uscita alle 06:00 (con effetto sul   Uscita non timbrata                 "
                     "19/03/2024 17:09  admin@ufficio"_qs,
                     u"            29/03/2024)"_qs}));
    const QList<QByteArray> lines = orvtest::bytesOf(csv).split('\n');
    QVERIFY2(lines[29].startsWith("ROSSI MARIO;RSSMRA80A01H501U;29/03/2024;") && lines[29].endsWith(";*\r"),
             lines[29].constData());
}

QTEST_MAIN(TestCorrectedHours)
#include "tst_correctedhours.moc"
