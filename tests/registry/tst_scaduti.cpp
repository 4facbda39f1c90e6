// The expired-contracts screen on a real window, at a fixed date.
#include "Controls.h"
#include "ToolsFixture.h"
#include "archives/ProgramFolder.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/report/ReportPrinter.h"
#include "registry/Anagrafica.h"
#include "registry/LineList.h"
#include "registry/Scaduti.h"
#include "shell/Forms.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using fixture::Card;

// Runs TfrmScaduti on a real window against archives written into a fresh temporary folder, with
// the clock fixed at 15/05/2025 23:59:30 Rome time. init sets the folder override, the clock and a
// Forms holding a TfrmAnagrafica; cleanup releases them in the reverse order. Each test connects
// cardChosen to the card screen's loadPosition and waits for the list, which is built in the
// background, before checking it. Tests that open a card then read the card screen's position
// label and fields to see which archive record arrived.
class TestScaduti : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Holds the card screen that chosen cards are loaded into through frmAnagrafica.
    std::unique_ptr<Forms> forms_;
    std::unique_ptr<FixedClock> clock_;
    QString folder() const { return dir_->path() + u'/'; }

    // Builds a record for surname with first name ANNA and the end date as raw text, so impossible
    // or badly formed dates can be written to the archive.
    static EmployeeRecord card(const char* surname, const char* end)
    {
        Card c{QString::fromLatin1(surname), QStringLiteral("ANNA")};
        c.scadenza = QString::fromLatin1(end);
        return c.record();
    }
    // The list is built off the window's thread once it shows.
    static void showAndWait(TfrmScaduti& w)
    {
        w.show();
        // Waits for the window to be exposed, then polls until background tasks reach zero, by
        // which time the list is filled.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(backgroundTasksRunning(), 0);
    }
    // Keeps the first space-separated word of each list line, the surname, so the order can be
    // compared without the dates.
    static QStringList surnames(const LineList* list)
    {
        QStringList out;
        for (const QString& l : list->lines())
            out.append(l.section(u' ', 0, 0));
        return out;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ProgramFolder::setOverride(folder());
        // At 15/05/2025, a contract ending that day counts as ended and one ending 16/05/2025 does
        // not.
        clock_ = std::make_unique<FixedClock>(Clock::rome(QDate(2025, 5, 15), QTime(23, 59, 30)));
        forms_ = std::make_unique<Forms>();
        forms_->frmAnagrafica = forms_->own(Form::Anagrafica, new TfrmAnagrafica(*forms_));
    }
    void cleanup()
    {
        forms_.reset();
        clock_.reset();
        ProgramFolder::setOverride({});
    }

    void listsEndedContractsInOrder()
    {
        // File order V, B, R; the list reads B, R, V.
        fixture::writeArchive(folder(),
                              {card("VITALI", "14/05/2025"), card("NERI", "16/05/2025"), card("BRUNO", "15/05/2025"),
                               card("RICCI", "01/01/2020"), card("SALA", "31/12/2030")});
        ScriptedDialogs dialogs;
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        // BRUNO (15/05/2025), RICCI (2020) and VITALI (14/05/2025) have ended, while NERI (16/05)
        // and SALA (2030) have not. The list is sorted by surname, not by date or file order.
        QCOMPARE(surnames(child<LineList>(&w, "lstRecords")), QStringList({"BRUNO", "RICCI", "VITALI"}));
        // Each line ends with two spaces, "A:" and the contract's end date.
        QVERIFY(child<LineList>(&w, "lstRecords")->lines()[0].endsWith(QStringLiteral("  A: 15/05/2025")));
        QVERIFY(dialogs.shown.isEmpty());
        // After showing, focus starts in the find field.
        QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, "txtTrova"));
    }

    void unreadableDateIsSkippedAndReported()
    {
        // GIALLI's 31/02/2020 is no real date and NERI's 1/5/2020 lacks leading zeros, so both
        // cards are skipped and counted.
        fixture::writeArchive(folder(),
                              {card("VITALI", "14/05/2025"), card("GIALLI", "31/02/2020"), card("BRUNO", "15/05/2025"),
                               card("NERI", "1/5/2020"), card("RICCI", "01/01/2020")});
        ScriptedDialogs dialogs;
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        // The cards after the unreadable ones are still examined.
        QCOMPARE(surnames(child<LineList>(&w, "lstRecords")), QStringList({"BRUNO", "RICCI", "VITALI"}));
        // The warning may arrive after the list, so it is polled. It is one warning that counts
        // both skipped cards.
        QTRY_COMPARE(dialogs.texts(), QStringList{TfrmScaduti::unreadableText(2)});
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Warning);
        QVERIFY(dialogs.shown[0].overShownWindow); // over the list, not over the card screen
        // The text says " 2 schede " for two cards and "una scheda" for one.
        QVERIFY(TfrmScaduti::unreadableText(2).contains(QStringLiteral(" 2 schede ")));
        QVERIFY(TfrmScaduti::unreadableText(1).contains(QStringLiteral("una scheda")));
    }

    void emptyArchive()
    {
        // No archive is written, so the window starts from nothing.
        ScriptedDialogs dialogs;
        report::RecordingPrinter printer;
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        QCOMPARE(child<LineList>(&w, "lstRecords")->count(), 0);
        QVERIFY(QFile::exists(folder() + QStringLiteral("Dipendenti.pro"))); // created by the first reader
        // Trova on an empty list warns instead of searching.
        QTest::mouseClick(child<QPushButton>(&w, "btnTrova"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
        // Stampa still prints one report, with its title and name but no lines.
        QTest::mouseClick(child<QPushButton>(&w, "btnStampa"), Qt::LeftButton);
        QCOMPARE(printer.printed.size(), 1);
        QCOMPARE(printer.printed[0].linesOf(QStringLiteral("txtTitolo")), QStringList{"Riepilogo contratti scaduti"});
        QCOMPARE(printer.printed[0].name, QString("Contratti scaduti"));
        QCOMPARE(printer.printed[0].linesOf(QStringLiteral("txtRiepilogo")), QStringList{});
    }

    void unreadableArchiveIsReported()
    {
        // A folder at the archive's path makes it unreadable: the list stays empty and the access
        // warning follows.
        QVERIFY(QDir().mkdir(folder() + QStringLiteral("Dipendenti.pro")));
        ScriptedDialogs dialogs;
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        QCOMPARE(child<LineList>(&w, "lstRecords")->count(), 0);
        QTRY_COMPARE(dialogs.texts(),
                     QStringList{QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                                "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                                "installazione del programma.")});
        QVERIFY(w.isVisible()); // still usable: find, print, close
    }

    void findAndOpenACard()
    {
        fixture::writeArchive(folder(),
                              {card("VITALI", "14/05/2025"), card("BRUNO", "15/05/2025"), card("RICCI", "01/01/2020")});
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        // Lowercase "ricci" finds RICCI, so the search ignores case. In sorted order BRUNO, RICCI,
        // VITALI, that is row 1.
        QTest::keyClicks(child<QLineEdit>(&w, "txtTrova"), QStringLiteral("ricci"));
        QTest::mouseClick(child<QPushButton>(&w, "btnTrova"), Qt::LeftButton);
        QCOMPARE(child<LineList>(&w, "lstRecords")->selectedRow(), 1);

        const QRect r =
            child<LineList>(&w, "lstRecords")->visualRect(child<LineList>(&w, "lstRecords")->model()->index(1, 0));
        // Double-clicking RICCI closes the list and loads card 3, RICCI's place in the archive
        // file, not its list row.
        doubleClick(child<LineList>(&w, "lstRecords")->viewport(), r.center());
        QVERIFY(!w.isVisible());
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(forms_->frmAnagrafica, "txtCognome")->text(), QStringLiteral("RICCI"));
        QCOMPARE(child<QLineEdit>(forms_->frmAnagrafica, "txtScadenza")->text(), QStringLiteral("01/01/2020"));
    }

    void doubleClickBelowTheEntries_data()
    {
        QTest::addColumn<int>("selected");     // -1: none
        QTest::addColumn<QString>("position"); // on the card screen afterwards
        // VITALI is row 1 in the sorted list and the first card in the file, hence position "1".
        // With no selection, the position label stays empty.
        QTest::newRow("an entry selected: it opens") << 1 << "1";
        QTest::newRow("nothing selected: the screen just closes") << -1 << "";
    }
    void doubleClickBelowTheEntries()
    {
        QFETCH(int, selected);
        QFETCH(QString, position);
        fixture::writeArchive(folder(), {card("VITALI", "14/05/2025"), card("BRUNO", "15/05/2025")});
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        QCOMPARE(child<LineList>(&w, "lstRecords")->count(), 2);
        child<LineList>(&w, "lstRecords")->selectRow(selected);
        // Twenty pixels in and ten above the viewport's bottom edge, below both rows. The next
        // check guards that premise.
        const QPoint below = child<LineList>(&w, "lstRecords")->viewport()->rect().bottomLeft() + QPoint(20, -10);
        QVERIFY(!child<LineList>(&w, "lstRecords")->indexAt(below).isValid());
        doubleClick(child<LineList>(&w, "lstRecords")->viewport(), below);
        QVERIFY(!w.isVisible());
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), position);
    }

    // From the find field to the list and into a card, by keys alone; Escape closes as "Chiudi".
    void byKeyboardAlone()
    {
        fixture::writeArchive(folder(), {card("VITALI", "14/05/2025"), card("BRUNO", "15/05/2025")});
        TfrmScaduti w;
        connect(&w, &TfrmScaduti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        showAndWait(w);
        // The window is made active so key clicks reach the focused control.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "txtTrova"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&w, "btnTrova"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<LineList>(&w, "lstRecords"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(child<LineList>(&w, "lstRecords")->selectedRow(), 1); // VITALI, the first card
        // Return on the selected entry opens it, as a double-click does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), QStringLiteral("1"));

        // This second window is left unconnected: Escape from the find field must close it on its
        // own.
        TfrmScaduti again;
        showAndWait(again);
        QTest::keyClick(child<QLineEdit>(&again, "txtTrova"), Qt::Key_Escape);
        QVERIFY(!again.isVisible());
    }
};

// Runs the slots with init and cleanup around each one.
QTEST_MAIN(TestScaduti)
#include "tst_scaduti.moc"
