// The worked-hours windows opened from the summary request, driven through
// their controls with the dialogs, modal runs, file dialog and printer scripted.
#include "Controls.h"
#include "FileBytes.h"
#include "SummaryFixture.h"
#include "TestFolder.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/ProgramFolder.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/report/ReportPrinter.h"
#include "shell/Forms.h"
#include "summaries/HoursWidgets.h"
#include "summaries/Impostazioni.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/OreLavorate.h"
#include "summaries/PresentiOra.h"
#include "summaries/RiepilogoMensile.h"
#include "summaries/TimecardPrintout.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace orv;

namespace {

using orvtest::CF;
// Fiscal code of the second employee. It gets one card and a 07:30–09:30 span on 20/03, so the
// monthly summary shows it as a second row with 2:00.
const QString Verdi = QStringLiteral("VRDNNA85C41F205X");

// Each op string is "date time operation [meal]", split on single blanks. A missing fourth part
// becomes "No". Every operation reopens the archive for its own year, which is the last four
// characters of the date. A failing QVERIFY here returns only from this helper, not from its
// caller.
void record(const QString& cf, const QString& surname, const QStringList& ops)
{
    for (const QString& text : ops) {
        const QStringList p = text.split(u' ');
        // Every operation gets the activity "Magazzino". The meal flag comes from the fourth part,
        // so "12:30:00 USCITA Sì" sets it.
        AttendanceRecord r = orvtest::operation(p[0], p[1], p[2], p.value(3, QStringLiteral("No")), u"Magazzino"_qs);
        r.set(Att::CodFisc, cf);
        r.set(Att::Cognome, surname);
        // For "04/03/2024", right(4) gives "2024", so all of this fixture's operations go to the
        // 2024 archive.
        AttendanceArchive a(ProgramFolder::path(), cf, p[0].right(4));
        QVERIFY(a.open());
        QVERIFY(a.append(r));
    }
}

// Appends one employee card. The fixed hire and expiry dates enclose every date the tests use.
void card(const QString& surname, const QString& name, const QString& cf)
{
    EmployeeArchive a(ProgramFolder::path());
    QVERIFY(a.open());
    EmployeeRecord c;
    c.set(Emp::Cognome, surname);
    c.set(Emp::Nome, name);
    c.set(Emp::CodFisc, cf);
    c.set(Emp::Assunzione, u"01/01/2020");
    c.set(Emp::Scadenza, u"31/12/2030");
    QVERIFY(a.append(c));
}

// findText returns -1 for an item not in the list, and setCurrentIndex(-1) then clears the
// selection instead of failing.
void choose(QComboBox* c, const QString& item) { c->setCurrentIndex(c->findText(item)); }

// A cell with no item reads as an empty string, so comparing with QString() matches both empty and
// absent cells.
QString cell(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }

} // namespace

// Each slot starts from the folder, clock, dialogs, help and menu that init builds, and cleanup
// deletes them all.
class TestHoursWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void timecardRefusedLikeTheSummary();
    void timecardShowsDaysTotalsAndFinds();
    void timecardPrintsOnePageWithSignatures();
    void timecardExports_data();
    void timecardExports();
    void monthlySummary();
    void presentNow();
    void settings_data();
    void settings();
    void settingsWindowNamesTheBadLines();
    void settingsThatAreNoFile_data();
    void settingsThatAreNoFile();

private:
    // Clicks the button and runs the script inside the modal loop of the first dialog of class W.
    template <class W>
    void open(QPushButton* button, const std::function<void(W*)>& script);

    // Created in init and deleted in cleanup, like every pointer below.
    orvtest::ProgramFolderFixture* dir_ = nullptr;
    Forms* forms_ = nullptr;
    QWidget* avvio_ = nullptr;
    TfrmMenuRiepilogo* menu_ = nullptr;
    FixedClock* clock_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    RecordingHelp* help_ = nullptr;
};

// The folder fixture is created first, before any card or record is written under
// ProgramFolder::path().
void TestHoursWindows::init()
{
    dir_ = new orvtest::ProgramFolderFixture;
    // With the clock fixed at 20/03/2024 10:00, print footers read 20/03/2024, the present-now
    // title reads 10:00, and the 20/03 entry with no exit still counts as in service.
    clock_ = new FixedClock(Clock::rome(QDate(2024, 3, 20), QTime(10, 0)));
    dialogs_ = new ScriptedDialogs;
    help_ = new RecordingHelp;
    forms_ = new Forms;
    avvio_ = new QWidget;
    // avvio_ is handed to forms_, but cleanup deletes it on its own, after forms_.
    forms_->adopt(Form::Avvio, avvio_, false);
    // own() gives the menu to forms_, and frmMenuRiepilogo points at the same window.
    menu_ = forms_->own(Form::MenuRiepilogo, new TfrmMenuRiepilogo(*forms_));
    forms_->frmMenuRiepilogo = menu_;
    menu_->show();

    // The third card's code, "NERI UGO", is not sixteen letters and digits. It gets no row in the
    // monthly summary, and skippedCardsNotice(1) is expected there.
    card(u"Verdi"_qs, u"Anna"_qs, Verdi);
    card(u"ROSSI"_qs, u"MARIO"_qs, CF);
    card(u"Neri"_qs, u"Ugo"_qs, u"NERI UGO"_qs);
    // Traced: 04/03 gives 4:30 + 3:30 = 8:00 with one meal; 05/03 22:00 to 06/03 06:00 gives 8:00,
    // all of it night; 07/03 has an entry only; 08/03 08:05–16:05 gives 8:00; 20/03 has an entry
    // with no exit. So three days are worked for 24:00, and 07/03 is the one anomaly.
    record(CF, u"ROSSI"_qs,
           {"04/03/2024 08:00:00 INGRESSO", "04/03/2024 12:30:00 USCITA Sì", "04/03/2024 13:30:00 INGRESSO Sì",
            "04/03/2024 17:00:00 USCITA", "05/03/2024 22:00:00 INGRESSO", "06/03/2024 06:00:00 USCITA",
            "07/03/2024 08:00:00 INGRESSO", "08/03/2024 08:05:00 INGRESSO", "08/03/2024 16:05:00 USCITA",
            "20/03/2024 08:00:00 INGRESSO"});
    // The exit at 09:30 comes before the clock's 10:00, so this employee is not listed as present
    // now.
    record(Verdi, u"Verdi"_qs, {"20/03/2024 07:30:00 INGRESSO", "20/03/2024 09:30:00 USCITA"});
    // The request is the CF employee over 01 to 31 Marzo. Each test that clicks a menu button
    // reads it.
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    choose(child<QComboBox>(menu_, "txtGiornoInizio"), u"01"_qs);
    choose(child<QComboBox>(menu_, "txtMeseInizio"), u"Marzo"_qs);
    choose(child<QComboBox>(menu_, "txtGiornoFine"), u"31"_qs);
    choose(child<QComboBox>(menu_, "txtMeseFine"), u"Marzo"_qs);
}

// forms_ goes first so its windows are gone before the clock, dialogs and help they were built
// with. dir_ goes last.
void TestHoursWindows::cleanup()
{
    delete forms_;
    delete avvio_;
    delete help_;
    delete dialogs_;
    delete clock_;
    delete dir_;
}

template <class W>
void TestHoursWindows::open(QPushButton* button, const std::function<void(W*)>& script)
{
    // ran stays false if no dialog of class W was run modally, and the check after the click then
    // fails.
    bool ran = false;
    // The runner calls this for every dialog run modally. Dialogs of other classes pass through
    // without the script.
    ScriptedModalRunner runner([&](QDialog* d) {
        if (auto* w = qobject_cast<W*>(d)) {
            ran = true;
            QVERIFY(w->windowTitle().startsWith(u" Orvalis - "_qs));
            if constexpr (!std::is_same_v<W, TfrmImpostazioni>) // a small window of its own
                QVERIFY(w->windowState() & Qt::WindowMaximized);
            // The script runs while the dialog is in its modal loop, so everything it checks
            // happens before mouseClick returns.
            script(w);
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(ran);
}

// 30 February 2024 does not exist. The timecard must refuse it with the summary's own message and
// open no window, so the runner records no class name.
void TestHoursWindows::timecardRefusedLikeTheSummary()
{
    choose(child<QComboBox>(menu_, "txtGiornoInizio"), u"30"_qs);
    choose(child<QComboBox>(menu_, "txtMeseInizio"), u"Febbraio"_qs);
    // Built with no callback: it only records which classes were run modally.
    ScriptedModalRunner runner;
    QTest::mouseClick(child<QPushButton>(menu_, "btnOreLavorate"), Qt::LeftButton);
    QVERIFY(runner.classNames.isEmpty());
    QCOMPARE(dialogs_->texts(),
             QStringList{u"Attenzione: la data 30/02/2024 di inizio intervallo non esiste.\n\nPer poter visualizzare "
                         u"il riepilogo è necessario indicare una data valida."_qs});
}

void TestHoursWindows::timecardShowsDaysTotalsAndFinds()
{
    open<TfrmOreLavorate>(child<QPushButton>(menu_, "btnOreLavorate"), [&](TfrmOreLavorate* w) {
        // 31 rows for the days of March, plus one totals row.
        QCOMPARE(child<QTableWidget>(w, "grdGiorni")->rowCount(), 32); // the days, then the totals
        QCOMPARE(child<QLabel>(w, "titTipologia")->text(), u"ROSSI MARIO (codice fiscale: RSSMRA80A01H501U)"_qs);
        // Row 3 is 04/03. Column 2 lists both spans, columns 3 and 4 hold 8:00, column 8 holds the
        // one meal, and night (column 6) is empty.
        const QStringList monday{u"04/03/2024"_qs, u"Lunedì"_qs, u"08:00-12:30  13:30-17:00"_qs,
                                 u"8:00"_qs,       u"8:00"_qs,   QString(),
                                 QString(),        QString(),    u"1"_qs,
                                 QString(),        QString()};
        for (int c = 0; c < monday.size(); ++c)
            QCOMPARE(cell(child<QTableWidget>(w, "grdGiorni"), 3, c), monday[c]);
        // Row 4 is 05/03. The night span's exit falls on 06/03, but the span is listed on the
        // entry's day.
        QCOMPARE(cell(child<QTableWidget>(w, "grdGiorni"), 4, 2),
                 u"22:00-06:00"_qs); // the night shift counts on its entry's day
        QCOMPARE(cell(child<QTableWidget>(w, "grdGiorni"), 4, 6), u"8:00"_qs); // and all of it at night
        // Row 6 is 07/03, the day with an entry and no exit.
        QCOMPARE(cell(child<QTableWidget>(w, "grdGiorni"), 6, 10), u"Uscita mancante"_qs);
        // Row 19 is 20/03. The entry has no exit, but the fixed clock is still that day, so it
        // shows as in service rather than missing.
        QCOMPARE(cell(child<QTableWidget>(w, "grdGiorni"), 19, 10), u"In servizio"_qs);
        // Worked days 04, 05 and 08 give 3 × 8:00 = 24:00. Night is 8:00 and meals are 1. The
        // anomalies count only 07/03, not the day still in service.
        QCOMPARE(hoursRowTexts(child<QTableWidget>(w, "grdGiorni")).last(),
                 u"TOTALE    Giorni lavorati: 3  24:00  24:00  0:00  8:00  0:00  1  0:00  Giorni con anomalie: 1"_qs);
        QCOMPARE(child<QLabel>(w, "lblGiorni")->text(), u"3"_qs);
        QCOMPARE(child<QLabel>(w, "lblOre")->text(), u"24:00"_qs);
        QCOMPARE(child<QLabel>(w, "lblPasti")->text(), u"1"_qs);
        QCOMPARE(child<QLabel>(w, "lblAnomalie")->text(), u"1"_qs);

        // The search text is matched against the cells' text. "mancante" first matches row 6.
        child<QLineEdit>(w, "txtTrova")->setText(u"mancante"_qs);
        w->btnTrovaClick();
        QCOMPARE(child<QTableWidget>(w, "grdGiorni")->currentRow(), 6);
        // The current row is 6, yet the new text lands on row 0 (Friday 01/03), not row 7. So a
        // changed text searches from the top, and lowercase "venerdì" matches "Venerdì".
        child<QLineEdit>(w, "txtTrova")->setText(u"venerdì"_qs);
        w->btnTrovaClick();
        QCOMPARE(child<QTableWidget>(w, "grdGiorni")->currentRow(), 0);
        // The same text again continues after the current row, to Friday 08/03 at row 7.
        w->btnTrovaClick();
        QCOMPARE(child<QTableWidget>(w, "grdGiorni")->currentRow(), 7);
        w->imgGuidaClick();
    });
    QCOMPARE(help_->topics, QList<HelpTopic>{HelpTopic::OreLavorate});
    // Neither the search nor the help click may show a dialog.
    QVERIFY(dialogs_->shown.isEmpty());
}

void TestHoursWindows::timecardPrintsOnePageWithSignatures()
{
    report::RecordingPrinter printer;
    printer.pdfPath = dir_->file(u"cartellino.pdf"_qs);
    // Answers are used in order: the first print question gets "No", the second gets yes.
    dialogs_->answers = {false, true};
    open<TfrmOreLavorate>(child<QPushButton>(menu_, "btnOreLavorate"), [&](TfrmOreLavorate* w) {
        w->btnStampaClick(); // "No"
        QVERIFY(printer.printed.isEmpty());
        w->btnStampaClick();
    });
    // Only the second click printed.
    QCOMPARE(printer.printed.size(), 1);
    const report::PreparedReport& r = printer.printed.first();
    // All 31 days, the totals and both signatures must fit on one portrait page.
    QCOMPARE(r.pages.size(), 1);
    const report::PreparedPage& p = r.pages.first();
    QCOMPARE(p.orientation, QPageLayout::Portrait);
    const auto textOf = [&](const char* name) { return p.find(QString::fromLatin1(name))->text; };
    QCOMPARE(textOf(TimecardPrintout::Title), u"CARTELLINO PRESENZE"_qs);
    QCOMPARE(textOf(TimecardPrintout::Employee), u"Dipendente: ROSSI MARIO"_qs);
    QCOMPARE(textOf(TimecardPrintout::FiscalCode), u"Codice fiscale: RSSMRA80A01H501U"_qs);
    QCOMPARE(textOf(TimecardPrintout::Period), u"Periodo: dal 01/03/2024 al 31/03/2024"_qs);
    QCOMPARE(textOf(TimecardPrintout::SignEmployee), u"Firma del dipendente"_qs);
    QCOMPARE(textOf(TimecardPrintout::SignEmployer), u"Firma del datore di lavoro"_qs);
    // The footer date comes from the fixed clock, not the system date.
    QCOMPARE(textOf(TimecardPrintout::Footer), u"Stampa eseguita in data 20/03/2024"_qs);
    const QStringList days = r.linesOf(QString::fromLatin1(TimecardPrintout::Days));
    // One line per day of March, including days with no operations.
    QCOMPARE(days.size(), 31);
    QCOMPARE(days[3],
             u"04/03/2024   Lunedì     08:00-12:30  13:30-17:00     8:00   8:00                                 1"_qs);
    QVERIFY(days[6].endsWith(u"Uscita mancante"_qs));
    QVERIFY(r.linesOf(QString::fromLatin1(TimecardPrintout::Totals)).contains(u"Ore lavorate:         24:00"_qs));
    // Everything inside the paper: the signatures sit above the footer.
    const double bottom = p.find(QString::fromLatin1(TimecardPrintout::SignEmployer))->rect.bottom();
    // The employer's signature must end above the footer's top edge.
    QVERIFY(bottom < p.find(QString::fromLatin1(TimecardPrintout::Footer))->rect.top());
    // The recording printer also writes a PDF, and it must be more than a near-empty file.
    QVERIFY(QFile(printer.pdfPath).size() > 1000);
}

void TestHoursWindows::timecardExports_data()
{
    // The same two-click script runs once for each export format.
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("xlsx") << true;
    QTest::newRow("csv") << false;
}

void TestHoursWindows::timecardExports()
{
    QFETCH(bool, xlsx);
    const QString ext = xlsx ? u"xlsx"_qs : u"csv"_qs;
    // The proposed name joins the fiscal code with the period's year and month. The test checks
    // that the file dialog offered exactly this path.
    const QString proposed = dir_->file(u"Cartellino_RSSMRA80A01H501U_2024-03."_qs + ext);
    ScriptedFileDialog files;
    RecordingOpener opener;
    // Saved where proposed; then over a folder standing where the file goes.
    files.answers = {proposed, dir_->path() + u"cartella."_qs + ext};
    // A folder already stands at the second chosen path, so the second export cannot write its
    // file.
    QVERIFY(QDir().mkpath(dir_->path() + u"cartella."_qs + ext));
    // The single "yes" answers the success question "Si vuole aprire il file?". The failed export
    // asks nothing, so no second answer is needed.
    dialogs_->answers = {true};
    open<TfrmOreLavorate>(child<QPushButton>(menu_, "btnOreLavorate"), [&](TfrmOreLavorate* w) {
        QTest::mouseClick(xlsx ? child<QPushButton>(w, "btnEsportaXlsx") : child<QPushButton>(w, "btnEsportaCsv"),
                          Qt::LeftButton);
        QTest::mouseClick(xlsx ? child<QPushButton>(w, "btnEsportaXlsx") : child<QPushButton>(w, "btnEsportaCsv"),
                          Qt::LeftButton);
    });
    QCOMPARE(files.asked.size(), 2);
    QCOMPARE(files.asked[0].proposed, proposed);
    QVERIFY(QFile::exists(proposed));
    // The opener gets the path wrapped in double quotes.
    QCOMPARE(opener.targets, QStringList{u'"' + proposed + u'"'});
    // The success text uses "\r\n" line breaks, while the error text uses "\n\r\n\r".
    QCOMPARE(dialogs_->texts(),
             (QStringList{u"I dati sono stati esportati con successo nel file:\r\n"_qs + proposed +
                              u"\r\n\r\nSi vuole aprire il file?"_qs,
                          QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi "
                                         "che il file non sia già aperto e "
                                         "che la cartella scelta permetta la scrittura.")}));
    // The failure is shown as an error, not as a plain message.
    QCOMPARE(dialogs_->shown[1].kind, DialogKind::Error);
    if (!xlsx) {
        QFile f(proposed);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // One header line, 31 day lines, one totals line, and an empty piece after the final "\n".
        // Each line keeps its "\r".
        QCOMPARE(lines.size(), 1 + 31 + 1 + 1);
        QCOMPARE(lines[4], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;04/03/2024;Luned\xC3\xAC;08:00-12:30  13:30-17:00;"
                                      "8:00;8:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;1;;\r"));
        QCOMPARE(lines[32], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;Totale;;Giorni lavorati: 3;24:00;24:00;0:00;8:00;"
                                       "0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;1;Giorni con anomalie: 1;\r"));
    }
}

void TestHoursWindows::monthlySummary()
{
    report::RecordingPrinter printer;
    ScriptedFileDialog files;
    open<TfrmRiepilogoMensile>(child<QPushButton>(menu_, "btnRiepilogoMensile"), [&](TfrmRiepilogoMensile* w) {
        // The month starts from the request's "Marzo".
        QCOMPARE(child<QComboBox>(w, "cboMese")->currentText(), u"Marzo"_qs);
        // Read off the window's thread, with the busy cursor and a word on how far it is.
        auto* progress = w->findChild<QLabel*>(u"lblProgresso"_qs);
        QVERIFY(progress);
        // Polls until the background load ends, within QTRY's default timeout.
        QTRY_VERIFY(!w->busy());
        QCOMPARE(progress->text(), QString());
        QVERIFY(!w->findChild<QPushButton*>(u"btnAnnulla"_qs)->isVisible());
        // Two employee rows and a totals row: 3 + 1 = 4 days and 24:00 + 2:00 = 26:00. The third
        // card is left out.
        QCOMPARE(hoursRowTexts(child<QTableWidget>(w, "grdDipendenti")),
                 (QStringList{u"ROSSI  MARIO  RSSMRA80A01H501U  3  24:00  24:00  0:00  8:00  0:00  1  1"_qs,
                              u"Verdi  Anna  VRDNNA85C41F205X  1  2:00  2:00  0:00  0:00  0:00  0  0"_qs,
                              u"TOTALE      4  26:00  26:00  0:00  8:00  0:00  1  1"_qs}));
        // The count is of employees listed, not rows, so the totals row is not included.
        QCOMPARE(child<QLabel>(w, "lblTotale")->text(), u"2"_qs);
        // Changing the month starts a new load. April has no operations, so the hours read 0:00.
        choose(child<QComboBox>(w, "cboMese"), u"Aprile"_qs);
        QTRY_VERIFY(!w->busy());
        QCOMPARE(cell(child<QTableWidget>(w, "grdDipendenti"), 0, 4), u"0:00"_qs);
        w->btnStampaClick();
        // The file dialog has no answer scripted, so the export stops there, but its proposed name
        // is still recorded.
        w->btnEsportaCsvClick(); // cancelled in the dialog
    });
    // The first dialog tells of the one card that could not be summarised.
    QCOMPARE(dialogs_->texts().first(), skippedCardsNotice(1));
    QCOMPARE(printer.printed.size(), 1);
    // Both the print title and the proposed CSV name follow the month shown, which is April.
    QCOMPARE(printer.printed.first().pages.first().find(u"txtTitolo"_qs)->text,
             u"Riepilogo mensile delle ore lavorate - Aprile 2024"_qs);
    QCOMPARE(files.asked.first().proposed, dir_->file(u"Riepilogo_2024-04.csv"_qs));
}

void TestHoursWindows::presentNow()
{
    report::RecordingPrinter printer;
    open<TfrmPresentiOra>(child<QPushButton>(menu_, "btnPresentiOra"), [&](TfrmPresentiOra* w) {
        // Waits for every background task to finish before reading the list.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        // Only the open 08:00 entry of 20/03 is listed. The second employee's span closed at
        // 09:30.
        QCOMPARE(hoursRowTexts(child<QTableWidget>(w, "grdPresenti")),
                 QStringList{u"ROSSI  MARIO  RSSMRA80A01H501U  08:00"_qs});
        QCOMPARE(child<QLabel>(w, "lblTotale")->text(), u"1"_qs);
        w->btnStampaClick();
    });
    QCOMPARE(printer.printed.size(), 1);
    QCOMPARE(printer.printed.first().pages.first().find(u"txtTitolo"_qs)->text,
             u"Dipendenti presenti il 20/03/2024 alle ore 10:00"_qs);
}

// The settings window: what it shows, what it saves, and a save that fails.
void TestHoursWindows::settings_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<bool>("folderInPlace"); // the file's place taken: the save fails
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("saved");
    // "38,5" uses a decimal comma and is saved as 38 × 60 + 30 = 2310 minutes.
    QTest::newRow("saved") << "38,5" << false << QStringList{u"Le impostazioni sono state salvate."_qs} << true;
    QTest::newRow("a bad value")
        << "quaranta" << false
        << QStringList{u"Le ore settimanali ordinarie devono essere un numero da 1 a 60 (ad esempio 40 oppure 37,5)."_qs}
        << false;
    // "nan" is refused with the same text as a word, so it cannot pass as a number.
    QTest::newRow("nan")
        << "nan" << false
        << QStringList{u"Le ore settimanali ordinarie devono essere un numero da 1 a 60 (ad esempio 40 oppure 37,5)."_qs}
        << false;
    QTest::newRow("the save fails")
        << "38,5" << true
        << QStringList{u"Attenzione: non è stato possibile salvare le impostazioni; restano quelle di prima.\n\n"
                       "Accertarsi che la cartella del programma permetta la scrittura."_qs}
        << false;
}

// Each row fills the form, saves, and then checks the message shown and the file on disk.
void TestHoursWindows::settings()
{
    QFETCH(QString, hours);
    QFETCH(bool, folderInPlace);
    QFETCH(QStringList, said);
    QFETCH(bool, saved);
    // Only the company name is set. The other fields keep their defaults, which is what an unsaved
    // settings file must still equal.
    const PayrollSettings before{u"OLD SRL"_qs};
    // With a folder at the settings path, reading fails too, so the window shows an empty company
    // name with the default values.
    if (folderInPlace)
        QVERIFY(QDir().mkpath(PayrollSettings::path()));
    else
        QVERIFY(PayrollSettings::save(PayrollSettings::path(), before));
    open<TfrmImpostazioni>(child<QPushButton>(menu_, "btnImpostazioni"), [&](TfrmImpostazioni* w) {
        const auto field = [&](const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        QCOMPARE(field("txtRagioneSociale")->text(), folderInPlace ? QString() : u"OLD SRL"_qs);
        // With no hours stored, the field shows the default 40, and the night window shows
        // 22:00–06:00.
        QCOMPARE(field("txtOreSettimanali")->text(), u"40"_qs);
        QCOMPARE(field("txtNotteDalle")->text(), u"22:00"_qs);
        QCOMPARE(field("txtNotteAlle")->text(), u"06:00"_qs);
        QCOMPARE(field("txtPatrono")->text(), QString());
        dialogs_->shown.clear(); // a folder in the file's place cannot be read either
        field("txtRagioneSociale")->setText(u"ACME SRL"_qs);
        field("txtOreSettimanali")->setText(hours);
        field("txtPatrono")->setText(u"19/09"_qs);
        QTest::mouseClick(w->findChild<QPushButton*>(u"btnSalva"_qs), Qt::LeftButton);
    });
    // Exactly one dialog after the click, whether a confirmation, a refusal or a failure.
    QCOMPARE(dialogs_->texts(), said);
    PayrollSettings now;
    const Status st = PayrollSettings::load(PayrollSettings::path(), now);
    // The folder must still be there. The load status is not checked in this case.
    if (folderInPlace) {
        QVERIFY(QFileInfo(PayrollSettings::path()).isDir());
        return;
    }
    QVERIFY(st);
    if (saved)
        QCOMPARE(now, (PayrollSettings{u"ACME SRL"_qs, 38 * 60 + 30, 22 * 60, 6 * 60, 9, 19}));
    else
        QCOMPARE(now, before);
}

// A file with bad lines: the window opens with the good values and the
// defaults for the bad ones, says which lines, and refuses a night window
// that ends when it starts.
void TestHoursWindows::settingsWindowNamesTheBadLines()
{
    QFile f(PayrollSettings::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RagioneSociale=ACME SRL\r\nOreSettimanali=nan\r\nNotturnoDalle=21:00\r\nNotturnoAlle=21:00\r\n"
            "Patrono=19/09\r\n");
    f.close();
    // The exact bytes are kept to prove that a refused save never rewrites the file.
    const QByteArray before = orvtest::bytesOf(PayrollSettings::path());
    open<TfrmImpostazioni>(child<QPushButton>(menu_, "btnImpostazioni"), [&](TfrmImpostazioni* w) {
        // Lets pending events run before the fields and dialogs are read.
        QTest::qWait(0);
        const auto field = [&](const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        QCOMPARE(field("txtRagioneSociale")->text(), u"ACME SRL"_qs);
        QCOMPARE(field("txtOreSettimanali")->text(), u"40"_qs);
        QCOMPARE(field("txtNotteDalle")->text(), u"22:00"_qs);
        QCOMPARE(field("txtNotteAlle")->text(), u"06:00"_qs);
        QCOMPARE(field("txtPatrono")->text(), u"19/09"_qs);
        QCOMPARE(dialogs_->texts(),
                 QStringList{
                     u"Il file delle impostazioni contiene valori non validi: al loro posto si usano i valori "
                     "predefiniti.\n"
                     "- riga 2 \"OreSettimanali=nan\": Le ore settimanali ordinarie devono essere un numero "
                     "da 1 a 60 (ad esempio 40 oppure 37,5).\n"
                     "- riga 3 \"NotturnoDalle=21:00\", riga 4 \"NotturnoAlle=21:00\": L'orario notturno "
                     "deve finire a un'ora diversa da quella in cui inizia (ad esempio dalle 22:00 alle 06:00)."_qs});
        dialogs_->shown.clear();
        // Equal start and end hours are refused on save as well, and focus moves to the end field.
        field("txtNotteDalle")->setText(u"23:00"_qs);
        field("txtNotteAlle")->setText(u"23:00"_qs);
        QTest::mouseClick(w->findChild<QPushButton*>(u"btnSalva"_qs), Qt::LeftButton);
        QCOMPARE(dialogs_->texts(), QStringList{u"L'orario notturno deve finire a un'ora diversa da quella in cui "
                                                "inizia (ad esempio dalle 22:00 alle 06:00)."_qs});
        QCOMPARE(QApplication::focusWidget(), field("txtNotteAlle"));
    });
    QCOMPARE(orvtest::bytesOf(PayrollSettings::path()), before);
}

void TestHoursWindows::settingsThatAreNoFile_data()
{
    QTest::addColumn<QString>("kind");
    // One row per kind of special file put in place of the settings file.
    for (const char* k : {"fifo", "device"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

// A FIFO in the settings' place would freeze the window waiting for a writer,
// a device would be read without end: refused at once, with the defaults shown.
void TestHoursWindows::settingsThatAreNoFile()
{
    QFETCH(QString, kind);
    // Converts the path to the local byte encoding for the POSIX calls.
    const QByteArray name = QFile::encodeName(PayrollSettings::path());
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) // the device of /dev/zero
        QSKIP("mknod needs root");
    // The whole open-and-cancel must take under a second, which proves the window never blocks on
    // the special file.
    QElapsedTimer took;
    took.start();
    open<TfrmImpostazioni>(child<QPushButton>(menu_, "btnImpostazioni"), [&](TfrmImpostazioni* w) {
        QCOMPARE(w->findChild<QLineEdit*>(u"txtOreSettimanali"_qs)->text(), u"40"_qs);
        // Cancel closes the window without saving, so the special file is not replaced.
        QTest::mouseClick(w->findChild<QPushButton*>(u"btnAnnulla"_qs), Qt::LeftButton);
    });
    QVERIFY(took.elapsed() < 1000);
    QCOMPARE(dialogs_->texts(),
             QStringList{u"Il file delle impostazioni non si può leggere: si usano i valori predefiniti."_qs});
    struct stat st {};
    // lstat looks at the entry itself, which must still be there and not a regular file.
    QCOMPARE(::lstat(name.constData(), &st), 0);
    QVERIFY(!S_ISREG(st.st_mode)); // left as it was
}

// QTEST_MAIN provides the application object that the widgets need.
QTEST_MAIN(TestHoursWindows)
#include "tst_hourswindows.moc"
