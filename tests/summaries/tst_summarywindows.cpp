// The summary request, the summary view and the attendance export, driven as a
// user would through their controls, with the dialogs, the modal runs, the
// printer, the opener and the help scripted.
#include "Controls.h"
#include "SummaryFixture.h"
#include "WriteFaults.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "platform/report/ReportPrinter.h"
#include "registry/LineList.h"
#include "registry/TrovaDipendenti.h"
#include "shell/Forms.h"
#include "summaries/ExpPresenze.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/Riepilogo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace orv;

namespace {

using orvtest::CF;

// Forwards to orvtest::operation in the same order (date, time, operation, canteen field,
// activity, note). The note defaults to empty, so most records below pass only five fields.
AttendanceRecord op(const QString& data, const QString& ore, const QString& operazione, const QString& mensa,
                    const QString& attivita, const QString& note = {})
{
    return orvtest::operation(data, ore, operazione, mensa, attivita, note);
}

// The file as the clock-in would have left it, written in one go: a hundred
// thousand synced appends would only time the disk.
void writeOps(const QString& year, const std::vector<AttendanceRecord>& ops)
{
    QString path;
    // Asks the archive for the per-year file name the summary later reads, the same name emptyYear
    // and unreadableFile build by hand as CF followed by _2024.rpd in the temporary folder.
    QVERIFY(AttendanceArchive::fileName(ProgramFolder::path(), CF, year, path).ok());
    QFile f(path);
    // Append mode keeps whatever the year's file already holds. Each test starts from the empty
    // folder made in init, so one call per year gives exactly the records passed.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    // Each record goes out as exactly AttendanceRecord::Size bytes of its data(); comparing the
    // count returned catches a short write.
    for (const auto& r : ops)
        QCOMPARE(f.write(r.data(), AttendanceRecord::Size), qint64(AttendanceRecord::Size));
}

// findText gives -1 for text not in the list and setCurrentIndex(-1) clears the choice, so passing
// an empty string leaves the combo unchosen, as the "no end month" row of refusedRequests needs.
void choose(QComboBox* c, const QString& item) { c->setCurrentIndex(c->findText(item)); }

// The summary and the export read and write off the window's thread: what
// they show or say comes once that work is over.
// No read left, and what its end queued (a warning said once the window shows) done too.
void settle()
{
    // QTRY_COMPARE keeps processing events and polling until no background task is left, failing
    // after QTest's default timeout.
    QTRY_COMPARE(backgroundTasksRunning(), 0);
    // The short wait lets events posted by the end of that work reach their targets before the
    // caller looks at labels or recorded dialogs.
    QTest::qWait(20);
}

// What a summary view showed while it was open.
struct Seen {
    // The view's lines() as they stood after its read ended.
    QStringList lines;
    // Texts of the labels titTipologia, lblIntervallo and lblTotCosti, in that order.
    QString employee, interval, total;
    QStringList dialogs;
};

} // namespace

// QtTest calls init before and cleanup after every test function and every data row, so each slot
// gets a fresh temporary folder, fixed clock, form registry and summary menu.
class TestSummaryWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formShowStartsClean();
    void keyFilters();
    void fiscalCodeFromTheSearch();
    // Supplies one row per refused request; QtTest runs refusedRequests once per row, each with
    // its own init and cleanup.
    void refusedRequests_data();
    void refusedRequests();
    void oneDayAndBothEnds();
    void emptyYear();
    void activityOf50();
    void findNextCyclesAndKeyCarriesOver();
    void printout();
    void unreadableDate();
    void unreadableFile();
    void exportGridAndFile();
    void exportEmptyYearAndFailure();
    // Two rows, so exportXlsx runs once writing normally and once with writes capped at zero
    // bytes.
    void exportXlsx_data();
    void exportXlsx();
    void linkColoursHelpAndClose();
    void showsAHundredThousandLines();

private:
    // Fills the code field with CF and picks the four interval combos by their text, leaving the
    // year as it stands; callers that need another year set txtAnno first.
    void ask(const QString& gi, const QString& mi, const QString& gf, const QString& mf);
    // Clicks btnVisualizza, reads the summary view while it is shown and hands it to the optional
    // callback before it closes.
    Seen runSummary(const std::function<void(TfrmRiepilogo*)>& also = {});

    // Created in init and deleted last in cleanup, after the override pointing into it is cleared.
    QTemporaryDir* dir_ = nullptr;
    Forms* forms_ = nullptr;
    // Registered as the Form::Avvio window; cleanup deletes it itself, after forms_.
    // linkColoursHelpAndClose checks that leaving the menu shows it.
    QWidget* avvio_ = nullptr;
    // Made through forms_->own, and cleanup deletes forms_ but never menu_ directly.
    TfrmMenuRiepilogo* menu_ = nullptr;
    // Fixes the current time, so the year the menu proposes is known: formShowStartsClean expects
    // 2024.
    FixedClock* clock_ = nullptr;
};

void TestSummaryWindows::init()
{
    dir_ = new QTemporaryDir;
    // Points ProgramFolder at the temporary directory, so every archive, export and summary file
    // the windows touch lands there and goes with it; cleanup clears the override before deleting
    // the directory.
    ProgramFolder::setOverride(dir_->path() + u'/');
    clock_ = new FixedClock(Clock::rome(QDate(2024, 5, 10), QTime(9, 0)));
    forms_ = new Forms;
    avvio_ = new QWidget;
    forms_->adopt(Form::Avvio, avvio_, false);
    menu_ = forms_->own(Form::MenuRiepilogo, new TfrmMenuRiepilogo(*forms_));
    forms_->frmMenuRiepilogo = menu_;
    menu_->show();
    menu_->activateWindow();
    // The menu must be the active window for the key clicks in keyFilters and the focus checks in
    // formShowStartsClean and refusedRequests.
    QVERIFY(QTest::qWaitForWindowActive(menu_));
}

void TestSummaryWindows::cleanup()
{
    settle(); // no read still running in the folder about to go
    // The windows are deleted before the clock they read and before the folder they write into.
    delete forms_;
    delete avvio_;
    delete clock_;
    ProgramFolder::setOverride({});
    delete dir_;
    // The last search key outlives a summary view, as findNextCyclesAndKeyCarriesOver shows;
    // clearing it keeps one test's key from steering the next test's search.
    summaryLastKey().clear();
}

void TestSummaryWindows::ask(const QString& gi, const QString& mi, const QString& gf, const QString& mf)
{
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    choose(child<QComboBox>(menu_, "txtGiornoInizio"), gi);
    choose(child<QComboBox>(menu_, "txtMeseInizio"), mi);
    choose(child<QComboBox>(menu_, "txtGiornoFine"), gf);
    choose(child<QComboBox>(menu_, "txtMeseFine"), mf);
}

Seen TestSummaryWindows::runSummary(const std::function<void(TfrmRiepilogo*)>& also)
{
    Seen seen;
    // The runner calls the lambda for each modal dialog run during the click instead of waiting
    // for a user, and records each dialog's class name. Dialogs other than the summary view are
    // let through untouched.
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* v = qobject_cast<TfrmRiepilogo*>(d);
        if (!v)
            return;
        // The view reads the file off the window's thread, so its lines and labels are read only
        // after that work and what it queued are done.
        settle();
        seen.lines = v->lines();
        seen.employee = child<QLabel>(v, "titTipologia")->text();
        seen.interval = child<QLabel>(v, "lblIntervallo")->text();
        seen.total = child<QLabel>(v, "lblTotCosti")->text();
        // Runs while the view is still shown, so the callback can click its buttons and search
        // field.
        if (also)
            also(v);
    });
    // By the time the click returns, the scripted run has already called the lambda, so seen holds
    // what the view showed.
    QTest::mouseClick(child<QPushButton>(menu_, "btnVisualizza"), Qt::LeftButton);
    // Any other list of dialogs is only logged here. Tests that depend on the exact dialogs check
    // runner.classNames or the recorded texts themselves.
    if (runner.classNames != QStringList{QStringLiteral("orv::TfrmRiepilogo")})
        qWarning() << "dialogs run:" << runner.classNames;
    return seen;
}

// Changes every field, then hides and shows the menu: showing resets the year to the clock's,
// empties code and months, hides the wait label and puts focus on the code field.
void TestSummaryWindows::formShowStartsClean()
{
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    choose(child<QComboBox>(menu_, "txtMeseInizio"), QStringLiteral("Marzo"));
    child<QLineEdit>(menu_, "txtAnno")->setText(QStringLiteral("1999"));
    menu_->hide();
    menu_->show();
    QCOMPARE(child<QLineEdit>(menu_, "txtAnno")->text(), QStringLiteral("2024"));
    QCOMPARE(child<QLabel>(menu_, "lblAnnoInizio")->text(), QStringLiteral("2024"));
    QCOMPARE(child<QLabel>(menu_, "lblAnnoFine")->text(), QStringLiteral("2024"));
    QCOMPARE(child<QLineEdit>(menu_, "txtTipologia")->text(), QString());
    QCOMPARE(child<QComboBox>(menu_, "txtMeseInizio")->currentText(), QString());
    // The month combo keeps its 12 entries and the end-day combo its 31 after the reset; only the
    // current choice is cleared.
    QCOMPARE(child<QComboBox>(menu_, "txtMeseInizio")->count(), 12);
    QCOMPARE(child<QComboBox>(menu_, "txtGiornoFine")->count(), 31);
    QVERIFY(child<QLabel>(menu_, "lblAttendere")->isHidden());
    QCOMPARE(menu_->focusWidget(), child<QLineEdit>(menu_, "txtTipologia"));
}

void TestSummaryWindows::keyFilters()
{
    child<QLineEdit>(menu_, "txtAnno")->clear();
    child<QLineEdit>(menu_, "txtAnno")->setFocus();
    // The year field drops whatever is not a digit: from "2a0-2 3" only 2, 0, 2 and 3 remain,
    // giving "2023".
    QTest::keyClicks(child<QLineEdit>(menu_, "txtAnno"), QStringLiteral("2a0-2 3"));
    QCOMPARE(child<QLineEdit>(menu_, "txtAnno")->text(), QStringLiteral("2023"));
    QCOMPARE(child<QLabel>(menu_, "lblAnnoFine")->text(), QStringLiteral("2023")); // a live copy

    child<QLineEdit>(menu_, "txtTipologia")->setFocus();
    // Typed in lower case, the code comes out upper case and so equals CF.
    QTest::keyClicks(child<QLineEdit>(menu_, "txtTipologia"), QStringLiteral("rssmra80a01h501u"));
    QCOMPARE(child<QLineEdit>(menu_, "txtTipologia")->text(), CF);

    // A chosen month cannot be typed over.
    choose(child<QComboBox>(menu_, "txtMeseInizio"), QStringLiteral("Aprile"));
    child<QComboBox>(menu_, "txtMeseInizio")->setFocus();
    QTest::keyClicks(child<QComboBox>(menu_, "txtMeseInizio"), QStringLiteral("gen"));
    QCOMPARE(child<QComboBox>(menu_, "txtMeseInizio")->currentText(), QStringLiteral("Aprile"));

    // Enter walks the chain and never asks for the summary.
    ScriptedModalRunner runner;
    // Return on the start month moves focus to the end-day combo, the next field of the interval.
    QTest::keyClick(child<QComboBox>(menu_, "txtMeseInizio"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(menu_, "txtGiornoFine"));
    // No modal dialog ran, so the summary view was not opened by the key.
    QVERIFY(runner.classNames.isEmpty());
}

void TestSummaryWindows::fiscalCodeFromTheSearch()
{
    {
        // One card is appended inside this block, so the archive object is gone before the search
        // window reads the file.
        EmployeeArchive a(ProgramFolder::path());
        QVERIFY(a.open());
        EmployeeRecord card;
        card.set(Emp::Cognome, u"VERDI");
        card.set(Emp::Nome, u"ANNA");
        card.set(Emp::CodFisc, u"VRDNNA85C41F205X");
        QVERIFY(a.append(card));
    }
    ScriptedDialogs dialogs;
    QString mode;
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* search = qobject_cast<TfrmTrovaDipendenti*>(d);
        QVERIFY(search);
        // lblMemory tells the search which window asked for it; from this menu it must read
        // "riepilogo".
        mode = child<QLabel>(search, "lblMemory")->text();
        child<QLineEdit>(search, "txtCognome")->setText(QStringLiteral("VERDI"));
        search->btnCercaClick();
        QTRY_COMPARE(backgroundTasksRunning(), 0); // the search runs off the window's thread
        QCOMPARE(child<LineList>(search, "lstRecords")->count(), 1);
        child<LineList>(search, "lstRecords")->selectRow(0);
        // Double-clicking the only found row closes the search and writes that card's code into
        // the menu's code field, checked below.
        search->lstRecordsDblClick();
    });
    // The picture button beside the code field opens the search as a modal dialog, which the
    // runner above scripts.
    QTest::mouseClick(child<ClickableImage>(menu_, "btnCodFisc"), Qt::LeftButton);
    QCOMPARE(runner.classNames, QStringList{QStringLiteral("orv::TfrmTrovaDipendenti")});
    QCOMPARE(mode, QStringLiteral("riepilogo"));
    QCOMPARE(child<QLineEdit>(menu_, "txtTipologia")->text(), QStringLiteral("VRDNNA85C41F205X"));
}

void TestSummaryWindows::refusedRequests_data()
{
    // isWarning picks the expected dialog kind, Warning or Message; focus names the widget that
    // must own the keyboard after the refusal; text is the single message expected.
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("gi");
    QTest::addColumn<QString>("mi");
    QTest::addColumn<QString>("gf");
    QTest::addColumn<QString>("mf");
    QTest::addColumn<bool>("isWarning");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("three-digit year") << "202" << CF << "01" << "Marzo" << "02" << "Marzo" << true << "txtAnno"
                                      << "Attenzione: indicare l'anno solare utilizzando quattro cifre.";
    // One character short of the sixteen the code needs.
    QTest::newRow("code of 15") << "2024" << CF.left(15) << "01" << "Marzo" << "02" << "Marzo" << true
                                << "txtTipologia"
                                << "Attenzione: indicare il codice fiscale del dipendente utilizzando sedici cifre.";
    // Slashes and dots are refused by the letters-and-digits rule before any file name is built
    // from the code, which the end of refusedRequests checks.
    QTest::newRow("code naming a path") << "2024" << "../..//ETC/PASSW" << "01" << "Marzo" << "02" << "Marzo" << true
                                        << "txtTipologia" << QStringLiteral("Attenzione: il codice fiscale del dipendente può contenere soltanto lettere e cifre.");
    // The empty end month leaves the combo unchosen through choose, so only the missing month is
    // wrong in this row.
    QTest::newRow("no end month") << "2024" << CF << "01" << "Marzo" << "02" << "" << true << "txtMeseFine"
                                  << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a "
                                     "cascata.";
    // 2023 has no 29 February. Date errors come as a plain Message, not a Warning, and focus
    // returns to the start-day combo.
    QTest::newRow("29 Feb 2023") << "2023" << CF << "29" << "Febbraio" << "02" << "Marzo" << false
                                 << "txtGiornoInizio"
                                 << "Attenzione: la data 29/02/2023 di inizio intervallo non esiste.\n\nPer poter "
                                    "visualizzare il riepilogo è necessario indicare una data valida.";
    // Start 15 June and end 14 June in the same year: the end is one day earlier, so the interval
    // is refused and focus stays on the button.
    QTest::newRow("end before start")
        << "2024" << CF << "15" << "Giugno" << "14" << "Giugno" << false << "btnVisualizza"
        << "Attenzione: la data di fine intervallo (14/06/2024) non può essere anteriore a quella di inizio "
           "intervallo (15/06/2024).\n\nPer poter visualizzare il riepilogo è necessario indicare un intervallo di "
           "tempo valido.";
    // clang-format on
}

void TestSummaryWindows::refusedRequests()
{
    QFETCH(QString, anno);
    QFETCH(QString, cf);
    QFETCH(QString, gi);
    QFETCH(QString, mi);
    QFETCH(QString, gf);
    QFETCH(QString, mf);
    QFETCH(bool, isWarning);
    QFETCH(QString, focus);
    QFETCH(QString, text);

    // Records every message instead of showing it; texts() and shown are read below.
    ScriptedDialogs dialogs;
    ScriptedModalRunner runner;
    child<QLineEdit>(menu_, "txtAnno")->setText(anno);
    child<QLineEdit>(menu_, "txtTipologia")->setText(cf);
    choose(child<QComboBox>(menu_, "txtGiornoInizio"), gi);
    choose(child<QComboBox>(menu_, "txtMeseInizio"), mi);
    choose(child<QComboBox>(menu_, "txtGiornoFine"), gf);
    choose(child<QComboBox>(menu_, "txtMeseFine"), mf);
    QTest::mouseClick(child<QPushButton>(menu_, "btnVisualizza"), Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList{text});
    // Only the first dialog's kind is checked: each row expects exactly one message.
    QCOMPARE(dialogs.shown.first().kind, isWarning ? DialogKind::Warning : DialogKind::Message);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(child<QLabel>(menu_, "lblAttendere")->isHidden());
    // A refused request opens no modal dialog, so the summary view never appears.
    QVERIFY(runner.classNames.isEmpty());

    // The export request checks only the year and the code, with the same messages.
    dialogs.clear();
    // The export link needs no interval: rows refused for the year or the code are refused here
    // with the same text, and the others open the export window at once.
    QTest::mouseClick(child<LinkLabel>(menu_, "lnkWeb"), Qt::LeftButton);
    if (focus == u"txtAnno" || focus == u"txtTipologia") {
        QCOMPARE(dialogs.texts(), QStringList{text});
        QVERIFY(runner.classNames.isEmpty());
    } else {
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(runner.classNames, QStringList{QStringLiteral("orv::TfrmExpPresenze")});
    }
    // Nothing was named after a refused code.
    if (cf != CF)
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

void TestSummaryWindows::oneDayAndBothEnds()
{
    // Records on both sides of March: 29 February and 1 April fall just outside, two records share
    // 1 March, and 31 March is the last day inside.
    writeOps(QStringLiteral("2024"), {op("29/02/2024", "08:00:00", "INGRESSO", "No", "Magazzino"),
                                      op("01/03/2024", "08:01:00", "INGRESSO", "Sì", "Magazzino"),
                                      op("01/03/2024", "17:00:00", "USCITA", "Sì", "Magazzino", "fine turno"),
                                      op("15/03/2024", "08:00:00", "INGRESSO", "No", "Ufficio"),
                                      op("31/03/2024", "12:00:00", "USCITA", "No", "Ufficio"),
                                      op("01/04/2024", "08:00:00", "INGRESSO", "No", "Ufficio")});
    ScriptedDialogs dialogs;
    // A one-day interval: of the six records only the two on 1 March fall inside, so two lines and
    // a total of "2".
    ask("01", "Marzo", "01", "Marzo");
    Seen s = runSummary();
    QCOMPARE(s.lines.size(), 2);
    QVERIFY(s.lines[0].startsWith(u"DATA: 01/03/2024  ORE: 08:01:00"));
    QCOMPARE(s.total, QStringLiteral("2"));
    QCOMPARE(s.interval, QStringLiteral("Dal   01/03/2024   al   01/03/2024"));
    QCOMPARE(s.employee, QStringLiteral("ROSSI MARIO (codice fiscale: RSSMRA80A01H501U)"));
    // The wait label shown during the read is hidden again once the view has closed.
    QVERIFY(child<QLabel>(menu_, "lblAttendere")->isHidden());

    // All of March: 1 March twice, 15 and 31 March give four lines, and the records on 29 February
    // and 1 April stay out, so both ends are inclusive.
    ask("01", "Marzo", "31", "Marzo");
    s = runSummary();
    QCOMPARE(s.lines.size(), 4);
    QVERIFY(s.lines.first().startsWith(u"DATA: 01/03/2024"));
    QVERIFY(s.lines.last().startsWith(u"DATA: 31/03/2024"));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestSummaryWindows::emptyYear()
{
    ScriptedDialogs dialogs;
    // No records are written for 2019, so the summary reads a year that has none.
    child<QLineEdit>(menu_, "txtAnno")->setText(QStringLiteral("2019"));
    ask("01", "Gennaio", "31", "Dicembre");
    // On an empty view both print and find are refused with a message instead of acting.
    const Seen s = runSummary([](TfrmRiepilogo* v) {
        QTest::mouseClick(child<QPushButton>(v, "btnStampa"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(v, "btnTrova"), Qt::LeftButton);
    });
    QVERIFY(s.lines.isEmpty());
    QCOMPARE(s.employee, QStringLiteral("- - -"));
    QCOMPARE(s.total, QStringLiteral("0"));
    QCOMPARE(
        dialogs.texts(),
        QStringList({QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."),
                     QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")}));
    // The print refusal is a Warning, the search refusal a plain Message.
    QCOMPARE(dialogs.shown[0].kind, DialogKind::Warning);
    QCOMPARE(dialogs.shown[1].kind, DialogKind::Message);
    // Asking for the summary leaves behind an empty archive file for the year, CF followed by
    // _2019.rpd, of zero bytes.
    const QFileInfo f(dir_->path() + u'/' + CF + QStringLiteral("_2019.rpd"));
    QVERIFY(f.exists());
    QCOMPARE(f.size(), 0);
}

void TestSummaryWindows::activityOf50()
{
    const QString act = QStringLiteral("Inventario di fine mese del reparto ricambi auto A"); // 50
    // The length is asserted so the case stays about an activity of exactly 50 characters even if
    // the text is edited.
    QCOMPARE(act.size(), 50);
    writeOps(QStringLiteral("2024"), {op("10/05/2024", "08:00:00", "INGRESSO", "No", act, "ok")});
    ScriptedDialogs dialogs;
    ask("01", "Maggio", "31", "Maggio");
    const Seen s = runSummary();
    // Fields are separated by two spaces and the 50-character activity appears whole, followed by
    // the note.
    QCOMPARE(s.lines, QStringList{QStringLiteral("DATA: 10/05/2024  ORE: 08:00:00  INGRESSO  Mensa: No  ") + act +
                                  QStringLiteral("  Note: ok")});
}

void TestSummaryWindows::findNextCyclesAndKeyCarriesOver()
{
    // Case aside, "magaz" appears in rows 0, 2 and 3; rows 1 and 4 hold "Ufficio", and only row 4
    // has the note "solo qui".
    writeOps(QStringLiteral("2024"), {op("02/01/2024", "08:00:00", "INGRESSO", "No", "Magazzino"),
                                      op("02/01/2024", "17:00:00", "USCITA", "No", "Ufficio"),
                                      op("03/01/2024", "08:00:00", "INGRESSO", "No", "Carico MAGAZZINO"),
                                      op("03/01/2024", "17:00:00", "USCITA", "No", "magazzino nord"),
                                      op("04/01/2024", "08:00:00", "INGRESSO", "No", "Ufficio", "solo qui")});
    ScriptedDialogs dialogs;
    ask("01", "Gennaio", "31", "Gennaio");
    QList<int> walk;
    runSummary([&](TfrmRiepilogo* v) {
        // The view opens with no row selected, so the first search starts from the top.
        QCOMPARE(v->selectedRow(), -1);
        QTest::keyClicks(child<QLineEdit>(v, "txtTrova"), QStringLiteral("Magaz"));
        // Five clicks walk the matching rows 0, 2 and 3, then wrap round to 0 and go on to 2.
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(child<QPushButton>(v, "btnTrova"), Qt::LeftButton);
            walk << v->selectedRow();
        }
        // A key found only in the selected line is found again, last.
        child<QLineEdit>(v, "txtTrova")->setText(QStringLiteral("SOLO QUI"));
        QTest::mouseClick(child<QPushButton>(v, "btnTrova"), Qt::LeftButton);
        walk << v->selectedRow();
        QTest::mouseClick(child<QPushButton>(v, "btnTrova"), Qt::LeftButton);
        walk << v->selectedRow();
        // No match: the selection stays.
        child<QLineEdit>(v, "txtTrova")->setText(QStringLiteral("assente"));
        QTest::mouseClick(child<QPushButton>(v, "btnTrova"), Qt::LeftButton);
        walk << v->selectedRow();
        child<QLineEdit>(v, "txtTrova")->setText(QStringLiteral("magaz"));
        QTest::keyClick(child<QLineEdit>(v, "txtTrova"), Qt::Key_Return); // Enter searches too, and never closes
        walk << v->selectedRow();
        QVERIFY(v->isVisible());
    });
    // Trace: 0, 2, 3, 0, 2 from the five clicks; "SOLO QUI" from row 2 finds 4, and clicking again
    // wraps round to 4 itself; "assente" matches nothing and leaves 4; Enter with "magaz" from 4
    // wraps to 0.
    QCOMPARE(walk, QList<int>({0, 2, 3, 0, 2, 4, 4, 4, 0}));

    // A new summary: the same key continues after the first line.
    runSummary([&](TfrmRiepilogo* v) {
        child<QLineEdit>(v, "txtTrova")->setText(QStringLiteral("MAGAZ"));
        QTest::mouseClick(child<QPushButton>(v, "btnTrova"), Qt::LeftButton);
        // Row 0 also matches, so 2 shows the search resumed after row 0 instead of starting from
        // the top.
        QCOMPARE(v->selectedRow(), 2);
    });
    QVERIFY(dialogs.shown.isEmpty());
}

void TestSummaryWindows::printout()
{
    // The note holds angle brackets; the printed line is compared with the view's line as
    // captured, whatever its characters.
    writeOps(QStringLiteral("2024"), {op("07/05/2024", "08:00:00", "INGRESSO", "Sì", "Magazzino", "<nota>")});
    ScriptedDialogs dialogs;
    // Answers are used in order: the first print confirmation gets No, the second Yes.
    dialogs.answers = {false, true};
    report::RecordingPrinter printer;
    // The printer writes the report to this file, which is checked to be non-empty below.
    printer.pdfPath = dir_->path() + QStringLiteral("/riepilogo.pdf");
    ask("01", "Maggio", "31", "Maggio");
    QString line;
    runSummary([&](TfrmRiepilogo* v) {
        line = v->lines().value(0);
        QTest::mouseClick(child<QPushButton>(v, "btnStampa"), Qt::LeftButton); // No
        QCOMPARE(printer.printed.size(), 0);
        QTest::mouseClick(child<QPushButton>(v, "btnStampa"), Qt::LeftButton); // Yes
    });
    // Both clicks asked the same confirmation; only the Yes printed.
    QCOMPARE(dialogs.texts(), QStringList(2, QStringLiteral("Si vuole stampare il presente riepilogo?")));
    QCOMPARE(dialogs.shown[0].kind, DialogKind::Confirmation);
    QCOMPARE(printer.printed.size(), 1);
    const report::PreparedReport& r = printer.printed.first();
    QCOMPARE(r.name, QStringLiteral("Riepilogo presenze"));
    QCOMPARE(r.linesOf(QStringLiteral("txtTitolo")),
             QStringList{QStringLiteral("Riepilogo presenze del dipendente ROSSI MARIO (codice fiscale: "
                                        "RSSMRA80A01H501U)")});
    // The printed body is the view's line, a dashed separator, the interval and the total, in that
    // order.
    QCOMPARE(r.linesOf(QStringLiteral("txtRiepilogo")),
             QStringList({line, QStringLiteral("- - - - - - - - - - - - - - - -"),
                          QStringLiteral("INTERVALLO SELEZIONATO:    Dal   01/05/2024   al   31/05/2024"),
                          QStringLiteral("TOTALE OPERAZIONI:  1")}));
    QVERIFY(QFileInfo(printer.pdfPath).size() > 0);
    // When ORV_KEEP_PDF is set, the PDF is copied to the path it names, since the temporary folder
    // goes in cleanup.
    if (!qEnvironmentVariableIsEmpty("ORV_KEEP_PDF"))
        QFile::copy(printer.pdfPath, qEnvironmentVariable("ORV_KEEP_PDF"));
}

void TestSummaryWindows::unreadableDate()
{
    // The middle record's date is text the reader cannot parse; it is skipped, so two lines and a
    // total of "2" remain.
    writeOps(QStringLiteral("2024"), {op("02/01/2024", "08:00:00", "INGRESSO", "No", "Magazzino"),
                                      op("2 gennaio", "17:00:00", "USCITA", "No", "Magazzino"),
                                      op("03/01/2024", "08:00:00", "INGRESSO", "No", "Magazzino")});
    ScriptedDialogs dialogs;
    ask("01", "Gennaio", "31", "Gennaio");
    const Seen s = runSummary();
    QCOMPARE(s.lines.size(), 2);
    QCOMPARE(s.total, QStringLiteral("2"));
    QVERIFY(s.lines[1].startsWith(u"DATA: 03/01/2024"));
    // One skipped record gives one notice, built by unreadableNotice with a count of 1.
    QCOMPARE(dialogs.texts(), QStringList{unreadableNotice(1)});
    QCOMPARE(dialogs.shown.first().kind, DialogKind::Warning);
    QVERIFY(dialogs.shown.first().overShownWindow); // over the summary, not over the request
}

void TestSummaryWindows::unreadableFile()
{
    // A folder where the file should be: it cannot be opened, and the user is told.
    QVERIFY(QDir(dir_->path()).mkdir(CF + QStringLiteral("_2024.rpd")));
    ScriptedDialogs dialogs;
    ask("01", "Gennaio", "31", "Gennaio");
    const Seen s = runSummary();
    QVERIFY(s.lines.isEmpty());
    // Unlike the empty year's "0", the total reads "0,00" and the interval keeps the gg/mm/aaaa
    // form when the file cannot be opened.
    QCOMPARE(s.total, QStringLiteral("0,00"));
    QCOMPARE(s.interval, QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"));
    // The failure is told over the summary view once it shows.
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Attenzione: il file di archivio non risulta accessibile.")});
    QVERIFY(dialogs.shown.first().overShownWindow);
}

void TestSummaryWindows::exportGridAndFile()
{
    // The second note holds <, & and a double quote to check escaping in the written file; the
    // fourth activity holds a letter outside ASCII.
    writeOps(QStringLiteral("2024"), {op("02/01/2024", "08:00:00", "INGRESSO", "Sì", "Magazzino"),
                                      op("02/01/2024", "17:00:00", "USCITA", "No", "Magazzino", "a<b & \"c\""),
                                      op("03/01/2024", "08:00:00", "INGRESSO", "No", "Ufficio"),
                                      op("03/01/2024", "17:00:00", "USCITA", "Sì", "Attività di caricamento", ""),
                                      op("04/01/2024", "08:00:00", "INGRESSO", "No", "Ufficio", "ok")});
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* e = qobject_cast<TfrmExpPresenze*>(d);
        QVERIFY(e);
        // The grid is filled off the window's thread, so it is inspected only after settle.
        settle();
        QCOMPARE(e->windowTitle(), QStringLiteral(" Esporta archivio presenze in Microsoft Excel"));
        QCOMPARE(e->size(), TfrmExpPresenze::ClientSize);
        QCOMPARE(child<QLabel>(e, "panInfo")->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        // The grid has 9 columns against the file's 8: column 0 holds the row number, counted from
        // 1, so the fifth row shows "5".
        QCOMPARE(child<QTableView>(e, "grdRecords")->model()->columnCount(), 9);
        QCOMPARE(child<QTableView>(e, "grdRecords")->model()->headerData(7, Qt::Horizontal).toString(),
                 QStringLiteral("Attività svolta"));
        QCOMPARE(child<QTableView>(e, "grdRecords")->columnWidth(7), 350);
        QCOMPARE(e->grid().rowCount(), 5);
        QCOMPARE(e->cell(4, 0), QStringLiteral("5"));
        QCOMPARE(e->cell(0, 1), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(e->cell(0, 6), QStringLiteral("Sì"));
        // Waits until the window is on screen before the hover checks move the mouse over its
        // pictures.
        QVERIFY(QTest::qWaitForWindowExposed(e));
        const auto* status = child<QLabel>(e, "panInfo");
        // hover moves the mouse over the picture and returns the text the status label shows then.
        QCOMPARE(hover(child<ClickableImage>(e, "cmdEsporta"), status),
                 QStringLiteral("Esporta l'archivio in formato Microsoft Excel. (Alt+E)"));
        QCOMPARE(hover(child<ClickableImage>(e, "cmdGuida"), status),
                 QStringLiteral("Visualizza la pagina della guida sensibile al contesto. (Alt+G)"));
        QCOMPARE(hover(child<ClickableImage>(e, "cmdEsci"), status),
                 QStringLiteral("Esci da questo ambiente di lavoro. (Alt+U)"));
        // A single No to the confirmation: nothing is written, checked right after.
        dialogs.answers = {false};
        QTest::mouseClick(child<ClickableImage>(e, "cmdEsporta"), Qt::LeftButton); // No: nothing written
        settle();
        QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("Presenze.xls"))));
        // Yes to the confirmation, then Yes to opening the finished file.
        dialogs.answers = {true, true};
        QTest::mouseClick(child<ClickableImage>(e, "cmdEsporta"), Qt::LeftButton);
        settle();
        QTest::mouseClick(child<ClickableImage>(e, "cmdEsci"), Qt::LeftButton);
        // The exit picture closes the export window, ending the modal run.
        QVERIFY(!e->isVisible());
    });
    // The menu's export picture opens the export window without checking the interval combos.
    QTest::mouseClick(child<ClickableImage>(menu_, "cmdEsporta"), Qt::LeftButton);
    QCOMPARE(runner.classNames, QStringList{QStringLiteral("orv::TfrmExpPresenze")});
    const QString conferma = QStringLiteral(
        "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
        "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
    // The confirmation was asked twice, once per click, then the success question that leads to
    // opening the file.
    QCOMPARE(dialogs.texts(), QStringList({conferma, conferma,
                                           QStringLiteral("Le schede in archivio sono state esportate con "
                                                          "successo.\r\n\r\nSi vuole aprire il file di Excel?")}));
    QVERIFY(conferma.endsWith(u"archivio.\r\n\r\nSi vuole esportare i dati adesso?"));
    const QString path = ProgramFolder::file(QStringLiteral("Presenze.xls"));
    // The opener is handed the path wrapped in double quotes.
    QCOMPARE(opener.targets, QStringList{u'"' + path + u'"'});

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is compared byte for byte: an HTML page whose header carries worksheet settings,
    // then one table with a header row and one row per record.
    QByteArray expected =
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
        "<x:Name>Riepilogo Presenze Dipendente</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
        "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
        "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>";
    // Header cells in file order, each with the width written into its cell.
    const std::pair<const char*, int> head[] = {{"Cognome e nome dipendente", 250},
                                                {"Codice fiscale", 200},
                                                {"Operazione", 200},
                                                {"Data", 120},
                                                {"Ora", 120},
                                                {"Mensa", 80},
                                                {"Attivit\xE0 svolta", 450},
                                                {"Note", 400}};
    for (const auto& [title, width] : head)
        expected += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(width) + ">" +
                    title + "</td>";
    expected += "</tr>";
    // One row per record in file order; the note with special characters comes out as &lt;, &amp;
    // and &quot;, and records without a note give an empty cell.
    const char* rows[5][8] = {
        {"ROSSI MARIO", "RSSMRA80A01H501U", "INGRESSO", "02/01/2024", "08:00:00", "S\xEC", "Magazzino", ""},
        {"ROSSI MARIO", "RSSMRA80A01H501U", "USCITA", "02/01/2024", "17:00:00", "No", "Magazzino",
         "a&lt;b &amp; &quot;c&quot;"},
        {"ROSSI MARIO", "RSSMRA80A01H501U", "INGRESSO", "03/01/2024", "08:00:00", "No", "Ufficio", ""},
        {"ROSSI MARIO", "RSSMRA80A01H501U", "USCITA", "03/01/2024", "17:00:00", "S\xEC", "Attivit\xE0 di caricamento",
         ""},
        {"ROSSI MARIO", "RSSMRA80A01H501U", "INGRESSO", "04/01/2024", "08:00:00", "No", "Ufficio", "ok"}};
    for (const auto& row : rows) {
        expected += "<tr>";
        for (const char* cell : row)
            expected += QByteArray("<td style=\"text-align: left;\">") + cell + "</td>";
        expected += "</tr>";
    }
    expected += "</table></body></html>";
    QCOMPARE(f.readAll(), expected);
}

void TestSummaryWindows::exportEmptyYearAndFailure()
{
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    // No records are written for 2018, so the export shows an empty year.
    child<QLineEdit>(menu_, "txtAnno")->setText(QStringLiteral("2018"));
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    // The export is a folder: the file cannot be written.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Presenze.xls")));
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* e = qobject_cast<TfrmExpPresenze*>(d);
        settle();
        // With no records the grid still shows 10 rows, and the first cell is empty.
        QCOMPARE(e->grid().rowCount(), 10);
        QCOMPARE(child<QTableView>(e, "grdRecords")->model()->rowCount(), 10);
        QCOMPARE(e->cell(0, 0), QString());
        // No answers are scripted here, yet the write is attempted: the dialog texts below list
        // the confirmation and then the failure.
        QTest::mouseClick(child<ClickableImage>(e, "cmdEsporta"), Qt::LeftButton);
        settle();
        QVERIFY(e->isVisible()); // the screen stays open
    });
    // Calls the link's handler directly; the export needs only the year and the code.
    menu_->lnkWebClick(); // no interval needed
    QCOMPARE(runner.classNames.size(), 1);
    // Opening the export created the year's archive file, as the summary does in emptyYear.
    QVERIFY(QFileInfo::exists(ProgramFolder::file(CF + QStringLiteral("_2018.rpd"))));
    QCOMPARE(dialogs.texts(), QStringList({QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi "
                                                          "minuti a seconda del numero di schede presenti in "
                                                          "archivio.\r\n\r\nSi vuole esportare i dati adesso?"),
                                           QStringLiteral("Attenzione: il sistema non permette di esportare i "
                                                          "dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
                                                          "aperto.")}));
    // The write failure is a plain Message, and nothing is handed to the opener.
    QCOMPARE(dialogs.shown.last().kind, DialogKind::Message);
    QVERIFY(opener.targets.isEmpty());
}

// The workbook beside the .xls, asked for by keyboard: the same questions, the
// file replaced whole or, when the disk is full, the old one left as it was.
void TestSummaryWindows::exportXlsx_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("written") << false;
    QTest::newRow("disk full") << true;
}

void TestSummaryWindows::exportXlsx()
{
    QFETCH(bool, diskFull);
    writeOps(QStringLiteral("2024"), {op("02/01/2024", "08:00:00", "INGRESSO", "Sì", "Magazzino"),
                                      op("02/01/2024", "17:00:00", "USCITA", "No", "Magazzino", "=1+1")});
    // An older file is put at the target first, so the disk-full row can show it survives
    // unchanged.
    const QString path = ProgramFolder::file(QStringLiteral("Presenze.xlsx"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("il file di ieri");
    }
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    child<QLineEdit>(menu_, "txtTipologia")->setText(CF);
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* e = qobject_cast<TfrmExpPresenze*>(d);
        QVERIFY(e);
        QVERIFY(QTest::qWaitForWindowActive(e));
        settle();
        hover(child<QTableView>(e, "grdRecords"), child<QLabel>(e, "panInfo")); // from off the picture
        QCOMPARE(hover(child<ClickableImage>(e, "cmdEsportaXlsx"), child<QLabel>(e, "panInfo")),
                 QStringLiteral("Esporta in Excel (XLSX) (Alt+X)"));
        dialogs.answers = {true, true};
        // The size limit of zero holds only while the optional is engaged; reset lifts it once the
        // write has ended.
        std::optional<orvtest::FileSizeLimit> full;
        if (diskFull)
            full.emplace(0);
        // Alt+X is the shortcut of the workbook picture, so the export is asked for by keyboard
        // alone.
        QTest::keyClick(e, Qt::Key_X, Qt::AltModifier);
        settle();
        full.reset();
        QVERIFY(e->isVisible());
    });
    // Alt+E on the menu opens the export window, like its export picture.
    QTest::keyClick(menu_, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(runner.classNames, QStringList{QStringLiteral("orv::TfrmExpPresenze")});
    const QString conferma = QString::fromUtf16(ExportText::Conferma);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (diskFull) {
        QCOMPARE(dialogs.texts(), QStringList({conferma, QString::fromUtf16(ExportText::Fallita)}));
        QCOMPARE(bytes, QByteArray("il file di ieri"));
        QVERIFY(opener.targets.isEmpty());
        // A failed write leaves no temporary or hidden file behind in the folder.
        QCOMPARE(
            QDir(dir_->path()).entryList({QStringLiteral("*.tmp"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
            QStringList());
    } else {
        QCOMPARE(dialogs.texts(), QStringList({conferma, QString::fromUtf16(ExportText::Apri)}));
        // On success the old contents are replaced whole and the opener gets the quoted path.
        QVERIFY(bytes.startsWith("PK\x03\x04")); // a zip: the workbook
        QCOMPARE(opener.targets, QStringList{u'"' + path + u'"'});
        QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("Presenze.xls")))); // only the format asked for
    }
}

void TestSummaryWindows::linkColoursHelpAndClose()
{
    // Press and release at the link's centre, so the release falls inside it.
    const QPoint c = child<LinkLabel>(menu_, "lnkWeb")->rect().center();
    QTest::mousePress(child<LinkLabel>(menu_, "lnkWeb"), Qt::LeftButton, {}, c);
    // The link takes the pressed colour while the button is held.
    QCOMPARE(child<LinkLabel>(menu_, "lnkWeb")->color(), TfrmMenuRiepilogo::LinkPressed);
    ScriptedDialogs dialogs; // the request is refused: no code
    // Clearing the code makes the click completed by the release refused, so no export window
    // opens here.
    child<QLineEdit>(menu_, "txtTipologia")->clear();
    QTest::mouseRelease(child<LinkLabel>(menu_, "lnkWeb"), Qt::LeftButton, {}, c);
    QCOMPARE(child<LinkLabel>(menu_, "lnkWeb")->color(), TfrmMenuRiepilogo::LinkRest);
    // Pressing the export picture colours the link too, and releasing it restores the rest colour.
    QTest::mousePress(child<ClickableImage>(menu_, "cmdEsporta"), Qt::LeftButton);
    QCOMPARE(child<LinkLabel>(menu_, "lnkWeb")->color(), TfrmMenuRiepilogo::LinkPressed);
    QTest::mouseRelease(child<ClickableImage>(menu_, "cmdEsporta"), Qt::LeftButton);
    QCOMPARE(child<LinkLabel>(menu_, "lnkWeb")->color(), TfrmMenuRiepilogo::LinkRest);

    RecordingHelp help;
    // The menu's help picture asks for the Riepilogo topic, the first of the three recorded.
    QTest::mouseClick(child<ClickableImage>(menu_, "imgGuida"), Qt::LeftButton);
    ask("01", "Gennaio", "02", "Gennaio");
    // The summary view's help picture asks for the same topic.
    runSummary([](TfrmRiepilogo* v) { QTest::mouseClick(child<ClickableImage>(v, "imgGuida"), Qt::LeftButton); });
    {
        // This runner lives only in this block, so the exit checks below run without it.
        ScriptedModalRunner runner([](QDialog* d) {
            settle();
            if (auto* e = qobject_cast<TfrmExpPresenze*>(d))
                QTest::mouseClick(child<ClickableImage>(e, "cmdGuida"), Qt::LeftButton);
        });
        menu_->cmdEsportaClick();
    }
    // Topics are recorded in order: menu, summary view, export window.
    QCOMPARE(help.topics, QList<HelpTopic>({HelpTopic::Riepilogo, HelpTopic::Riepilogo, HelpTopic::ExpPresenze}));

    // Leaving goes back to the main menu.
    avvio_->hide();
    QTest::mouseClick(child<QPushButton>(menu_, "btnEsci"), Qt::LeftButton);
    QVERIFY(avvio_->isVisible());
    QVERIFY(!menu_->isVisible());
}

void TestSummaryWindows::showsAHundredThousandLines()
{
    // A busy year: the view takes every line and paints its first page. How long it takes is
    // measured by the benchmarks, not here.
    std::vector<AttendanceRecord> ops;
    // 100000 records spread over the 366 days of 2024 by i % 366; odd i give USCITA, and i
    // divisible by 3 give "Sì".
    ops.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        ops.push_back(op(formatDate(QDate(2024, 1, 1).addDays(i % 366)), "08:00:00", i % 2 ? "USCITA" : "INGRESSO",
                         i % 3 ? "No" : "Sì", "Magazzino centrale", QStringLiteral("nota %1").arg(i)));
    writeOps(QStringLiteral("2024"), ops);

    ScriptedDialogs dialogs;
    ask("01", "Gennaio", "31", "Dicembre");
    runSummary([&](TfrmRiepilogo* v) {
        // Builds the whole-year summary directly and hands it to the open view, replacing what the
        // click loaded.
        SummaryResult r = buildSummary(ProgramFolder::path(), CF, u"2024", u"01/01/2024", u"31/12/2024");
        QCOMPARE(r.lines.size(), 100000);
        v->showSummary(std::move(r), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
        // Grabbing the view paints it, so the first page is drawn with all lines loaded.
        QVERIFY(!v->grab().isNull());
        QCOMPARE(v->lineCount(), 100000);
    });
}

QTEST_MAIN(TestSummaryWindows)
#include "tst_summarywindows.moc"
