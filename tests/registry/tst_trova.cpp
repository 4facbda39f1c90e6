// The employee search on a real window, with a real card screen to land on.
#include "Controls.h"
#include "ToolsFixture.h"
#include "archives/ProgramFolder.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/report/ReportPrinter.h"
#include "registry/Anagrafica.h"
#include "registry/LineList.h"
#include "registry/TrovaDipendenti.h"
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

using Criteria = QList<std::pair<QString, QString>>;

namespace {

// The stored surname is this text plus "E", 35 characters in all, so the list line keeps its first
// 30 and drops the rest.
const QString LongSurname = QStringLiteral("DELLA ROVERE SFORZA VISCONTI ESTEN"); // 34 + "E" below

// Double-clicks an entry the way a user does.
void openEntry(LineList* list, int row)
{
    // Double-clicks the centre of the row's rectangle in viewport coordinates, which is where a
    // user would click.
    doubleClick(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
}

} // namespace

class TestTrova : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Holds the card screen that chosen cards are loaded into. init builds it anew for each test.
    std::unique_ptr<Forms> forms_;
    // Only summaryModeFillsTheFiscalCode sets this. While it is null, a chosen fiscal code is
    // dropped.
    QLineEdit* requestField_ = nullptr; // the summary request's fiscal code, when a test has one
    // Ends with a slash so file names can be appended to it directly.
    QString folder() const { return dir_->path() + u'/'; }

    // File order matters: positions 1 and 5 give the same line.
    void writeCards()
    {
        // Archive positions are 1-based in write order: ROSSI 1, rossini 2, BIANCHI 3, the long
        // surname 4, the later ROSSI 5 and VERDI 6.
        Card rossi{"ROSSI", "MARIO"};
        Card rossiLater = rossi;
        // The two ROSSI cards differ only in their notes, which the list line does not show.
        rossiLater.more = {{Emp::Note, QStringLiteral("la scheda più recente")}};
        Card verdi{"VERDI", "ANNA"};
        // The residence has an accented capital, for the case-folding rows of search_data.
        verdi.comuneRes = QStringLiteral("CITTÀ DI CASTELLO");
        Card lungo{LongSurname + u'E', "LUCA"};
        // This card has no contact number, so the phone column of its line is blank.
        lungo.recapito = QString();
        fixture::writeArchive(folder(),
                              {rossi.record(), Card{"rossini", "anna"}.record(), Card{"BIANCHI", "MARCO"}.record(),
                               lungo.record(), rossiLater.record(), verdi.record()});
    }
    using Mode = TfrmTrovaDipendenti::Mode;
    // Opened as its openers do: the card screen takes a card, the summary request a fiscal code.
    std::unique_ptr<TfrmTrovaDipendenti> open(Mode mode = Mode::Dipendenti)
    {
        auto w = std::make_unique<TfrmTrovaDipendenti>();
        w->setMode(mode);
        // In card mode the chosen archive position goes to the card screen's loadPosition, as the
        // real opener wires it.
        connect(w.get(), &TfrmTrovaDipendenti::cardChosen, forms_->frmAnagrafica, &TfrmAnagrafica::loadPosition);
        connect(w.get(), &TfrmTrovaDipendenti::fiscalCodeChosen, this, [this](const QString& codFisc) {
            if (requestField_)
                requestField_->setText(codFisc);
        });
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get()); // the double clicks go through the window
        return w;
    }
    static void search(TfrmTrovaDipendenti& w, const Criteria& criteria)
    {
        // Each pair names a criterion field and the text to put in it, in the order given.
        for (const auto& [name, text] : criteria) {
            auto* field = w.findChild<QLineEdit*>(name);
            QVERIFY2(field, qPrintable(name));
            field->setFocus();
            // A single character at 0x80 or above makes the whole text go in through setText
            // instead of key clicks.
            bool ascii = true;
            for (QChar c : text)
                ascii = ascii && c.unicode() < 0x80;
            if (ascii)
                QTest::keyClicks(field, text);
            else
                field->setText(text); // the test keyboard types ASCII only
        }
        QTest::mouseClick(child<QPushButton>(&w, "btnCerca"), Qt::LeftButton);
        // The search runs as background work, so the checks wait until no background task is left.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
    }

private slots:
    void init()
    {
        // Each test gets a fresh folder, and the program folder override points all archive access
        // at it.
        dir_ = std::make_unique<QTemporaryDir>();
        ProgramFolder::setOverride(folder());
        forms_ = std::make_unique<Forms>();
        forms_->frmAnagrafica = forms_->own(Form::Anagrafica, new TfrmAnagrafica(*forms_));
        writeCards();
    }
    void cleanup()
    {
        // The forms are destroyed while the override still points at the test folder, and only
        // then is the override cleared.
        forms_.reset();
        ProgramFolder::setOverride({});
    }

    void search_data()
    {
        // The expected lists put lowercase rossini between ROSSI and VERDI, so the list is not in
        // raw code-point order.
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QStringList>("names"); // first 12 characters of each line, in list order
        using C = Criteria;
        // clang-format off
        QTest::newRow("no criteria")
            << C{} << QStringList{"BIANCHI MARC", LongSurname.left(12), "ROSSI MARIO ", "ROSSI MARIO ", "rossini anna",
                                  "VERDI ANNA  "};
        // ASCII letters match in any case: rOsS finds both ROSSI cards and rossini.
        QTest::newRow("one criterion, mixed case")
            << C{{"txtCognome", "rOsS"}} << QStringList{"ROSSI MARIO ", "ROSSI MARIO ", "rossini anna"};
        // A card must match both criteria, so MAR leaves out rossini anna.
        QTest::newRow("two criteria") << C{{"txtCognome", "ross"}, {"txtNome", "MAR"}}
                                      << QStringList{"ROSSI MARIO ", "ROSSI MARIO "};
        // The typed trailing blank stays part of the criterion, and no surname contains "rossi ",
        // so nothing is found.
        QTest::newRow("typed blank kept") << C{{"txtCognome", "rossi "}} << QStringList{};
        // Only ASCII letters are folded. A lowercase à does not match the stored À, while "cittÀ",
        // with the capital as stored, does.
        QTest::newRow("accented capital not lowered") << C{{"txtComuneRes", "città"}} << QStringList{};
        QTest::newRow("accented capital as stored") << C{{"txtComuneRes", "cittÀ"}} << QStringList{"VERDI ANNA  "};
        // clang-format on
    }
    void search()
    {
        QFETCH(Criteria, criteria);
        QFETCH(QStringList, names);
        auto w = open();
        search(*w, criteria);
        // After a search the result panel takes the place of the start panel.
        QVERIFY(child<QWidget>(w, "panContainer")->isVisible());
        QVERIFY(!child<QWidget>(w, "panAvvio")->isVisible());
        // lblConta counts the criteria filled in, not the cards found.
        QCOMPARE(child<QLabel>(w, "lblConta")->text(), QString::number(criteria.size()));
        QStringList got;
        for (const QString& l : child<LineList>(w, "lstRecords")->lines())
            got.append(l.left(12));
        QCOMPARE(got, names);
        // The singular "scheda" is used only for exactly one card. Zero cards also take the
        // plural, as findInAnEmptyList shows.
        QCOMPARE(child<QLabel>(w, "lblTrovate")->text(),
                 QStringLiteral("Il presente riepilogo contiene %1 %2.")
                     .arg(names.size())
                     .arg(names.size() == 1 ? QStringLiteral("scheda") : QStringLiteral("schede")));
        // After the search, focus rests on the find field, ready for Trova.
        QCOMPARE(w->focusWidget(), child<QLineEdit>(w, "txtTrova"));
    }

    void longSurnameIsCutAtColumn30()
    {
        auto w = open();
        search(*w, {{"txtNome", "luca"}});
        QCOMPARE(child<LineList>(w, "lstRecords")->count(), 1);
        const QString line = child<LineList>(w, "lstRecords")->lines().first();
        // The first 37 characters are the 30-column name field followed by "  C.F. ".
        QCOMPARE(line.left(37), LongSurname.left(30) + QStringLiteral("  C.F. "));
        // The empty phone still fills its 20 blank columns between the Tel. and Da: captions.
        QVERIFY(line.contains(QStringLiteral("  Tel. ") + QString(20, u' ') + QStringLiteral("  Da: ")));
    }

    void equalLinesOpenTheLaterCard()
    {
        auto w = open();
        search(*w, {{"txtCognome", "rossi"}, {"txtNome", "mario"}});
        // Both ROSSI MARIO cards are listed, with identical lines.
        QCOMPARE(child<LineList>(w, "lstRecords")->count(), 2);
        // Double-clicking the first of the two identical lines must open position 5, the later
        // card, which its notes tell apart.
        openEntry(child<LineList>(w, "lstRecords"), 0);
        // Opening an entry closes the search window.
        QVERIFY(!w->isVisible());
        auto* card = forms_->frmAnagrafica;
        QCOMPARE(child<QLabel>(card, "lblPosizione")->text(), QStringLiteral("5"));
        QCOMPARE(child<QLineEdit>(card, "txtCognome")->text(), QStringLiteral("ROSSI"));
        QCOMPARE(child<QLineEdit>(card, "txtNote")->text(), QStringLiteral("la scheda più recente"));
    }

    void doubleClickBelowTheEntries_data()
    {
        QTest::addColumn<int>("selected");     // -1: none
        QTest::addColumn<QString>("position"); // on the card screen afterwards
        // BIANCHI is at archive position 3, so the card screen shows "3".
        QTest::newRow("an entry selected: it opens") << 0 << "3";
        QTest::newRow("nothing selected: the screen just closes") << -1 << "";
    }
    void doubleClickBelowTheEntries()
    {
        QFETCH(int, selected);
        QFETCH(QString, position);
        auto w = open();
        search(*w, {{"txtCognome", "bianchi"}});
        // Row -1 leaves nothing selected.
        child<LineList>(w, "lstRecords")->selectRow(selected);
        // The point is 20 pixels right of and 10 above the viewport's bottom-left corner, which
        // lies below the single BIANCHI line. The next line confirms that it hits no entry.
        const QPoint below = child<LineList>(w, "lstRecords")->viewport()->rect().bottomLeft() + QPoint(20, -10);
        QVERIFY(!child<LineList>(w, "lstRecords")->indexAt(below).isValid());
        doubleClick(child<LineList>(w, "lstRecords")->viewport(), below);
        QVERIFY(!w->isVisible());
        // An empty position label means the card screen loaded nothing.
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), position);
    }

    void summaryModeFillsTheFiscalCode()
    {
        // A stand-in for the summary request's field.
        QWidget request;
        // The field is a child of request, so it is deleted along with request at the end of the
        // test.
        auto* field = new QLineEdit(&request);
        requestField_ = field;

        Card verdi{"VERDI", "ANNA"};
        verdi.codFisc = QStringLiteral("VRDNNA90E41C745Z");
        fixture::writeArchive(folder(), {Card{"ROSSI", "MARIO"}.record(), verdi.record()});
        // In summary mode, choosing an entry sends that card's fiscal code to the connected slot
        // instead of loading the card.
        auto w = open(Mode::Riepilogo);
        search(*w, {{"txtNome", "anna"}});
        openEntry(child<LineList>(w, "lstRecords"), 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(field->text(), QStringLiteral("VRDNNA90E41C745Z"));
        // In this mode the window's lblMemory reads "riepilogo".
        QCOMPARE(child<QLabel>(w, "lblMemory")->text(), QStringLiteral("riepilogo"));
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), QString());
        // Cleared so that windows in later tests do not write into a field that no longer exists.
        requestField_ = nullptr;
    }

    void otherModeHandsNothingBack()
    {
        // In Free mode, opening an entry still closes the window, but the card screen's position
        // stays empty.
        auto w = open(Mode::Free);
        search(*w, {{"txtCognome", "bianchi"}});
        openEntry(child<LineList>(w, "lstRecords"), 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), QString());
    }

    void findNextCycles()
    {
        // ScriptedDialogs records every dialog, so the final check can show that none appeared.
        ScriptedDialogs dialogs;
        auto w = open();
        search(*w, {});
        // List: BIANCHI, DELLA ROVERE, ROSSI, ROSSI, rossini, VERDI.
        QTest::keyClicks(child<QLineEdit>(w, "txtTrova"), QStringLiteral("RoS"));
        QList<int> seen;
        // Five presses over three matches: rows 2, 3 and 4, then back to row 2 and on to 3, with
        // no dialog at the wrap.
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(child<QPushButton>(w, "btnTrova"), Qt::LeftButton);
            seen.append(child<LineList>(w, "lstRecords")->selectedRow());
        }
        QCOMPARE(seen, (QList<int>{2, 3, 4, 2, 3}));
        // A new word starts again from the top; a word found nowhere leaves the selection.
        child<QLineEdit>(w, "txtTrova")->setText(QStringLiteral("anna"));
        QTest::mouseClick(child<QPushButton>(w, "btnTrova"), Qt::LeftButton);
        // A new word starts from the top, so "anna" first matches rossini anna at row 4, not VERDI
        // ANNA at row 5.
        QCOMPARE(child<LineList>(w, "lstRecords")->selectedRow(), 4);
        child<QLineEdit>(w, "txtTrova")->setText(QStringLiteral("zzz"));
        QTest::mouseClick(child<QPushButton>(w, "btnTrova"), Qt::LeftButton);
        // "zzz" matches no line, so the selection stays on row 4 and nothing is reported.
        QCOMPARE(child<LineList>(w, "lstRecords")->selectedRow(), 4);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void findInAnEmptyList()
    {
        ScriptedDialogs dialogs;
        auto w = open();
        search(*w, {{"txtCognome", "nessuno"}});
        QCOMPARE(child<QLabel>(w, "lblTrovate")->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
        // In an empty list, Trova shows one message of kind Message instead of searching.
        QTest::mouseClick(child<QPushButton>(w, "btnTrova"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Message);
    }

    void archiveFailureStaysOnTheCriteria()
    {
        // A directory with the archive's name in place of the file makes the archive impossible to
        // open.
        QVERIFY(QFile::remove(folder() + QStringLiteral("Dipendenti.pro")));
        QVERIFY(QDir().mkdir(folder() + QStringLiteral("Dipendenti.pro")));
        ScriptedDialogs dialogs;
        auto w = open();
        search(*w, {{"txtCognome", "rossi"}});
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                            "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                            "installazione del programma.")});
        // On failure the window stays on the start panel with its waiting label, and no result
        // panel appears.
        QVERIFY(child<QWidget>(w, "panAvvio")->isVisible());
        QVERIFY(child<QLabel>(w, "lblAttendere")->isVisible());
    }

    void printsTheList()
    {
        // The recorder collects each print in printer.printed, so the printed report can be
        // checked.
        report::RecordingPrinter printer;
        auto w = open();
        search(*w, {{"txtCognome", "ross"}});
        QTest::mouseClick(child<QPushButton>(w, "btnStampa"), Qt::LeftButton);
        QCOMPARE(printer.printed.size(), 1);
        QCOMPARE(printer.printed[0].linesOf(QStringLiteral("txtTitolo")),
                 QStringList{"Riepilogo dipendenti in archivio"});
        // The printed summary lines are exactly the lines shown in the list.
        QCOMPARE(printer.printed[0].linesOf(QStringLiteral("txtRiepilogo")), child<LineList>(w, "lstRecords")->lines());
        QCOMPARE(printer.printed[0].name, QString("Elenco dipendenti"));
    }

    // Criteria, search, find in the list and open the card, by keys alone.
    void byKeyboardAlone()
    {
        auto w = open();
        // The window must be active so that key events reach its focused widget.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The text goes into txtCognome, which has focus when the window opens.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ROSS"));
        for (int i = 0; i < 10; ++i) // past the other criteria to "Chiudi", then "Cerca"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnAnnulla"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnCerca"));
        // Space presses the focused Cerca button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QCOMPARE(child<LineList>(w, "lstRecords")->count(), 3);

        // When the search ends, focus is on the find field.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "txtTrova"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rossini"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to "Trova"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // rossini is row 2 of the three results: ROSSI, ROSSI, rossini.
        QCOMPARE(child<LineList>(w, "lstRecords")->selectedRow(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<LineList>(w, "lstRecords"));
        // Return on the list opens the selected entry, archive position 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), QStringLiteral("2"));
    }

    // Reached by Tab, the list has a current entry but nothing selected: Enter opens it.
    void enterOpensTheEntryWithTheFrame()
    {
        auto w = open();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ROSSINI"));
        QTest::keyClick(child<QPushButton>(w, "btnCerca"), Qt::Key_Space);
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        auto* list = child<LineList>(w, "lstRecords");
        QCOMPARE(list->count(), 1);
        // TabFocusReason gives the same focus reason as reaching the list with Tab.
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(0, 0));
        // The current index is set but the selection is cleared, which is the state the comment
        // above describes.
        list->selectRow(-1);
        QCOMPARE(list->selectedRow(), -1);
        // Return must open the current entry even though nothing is selected.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QCOMPARE(child<QLabel>(forms_->frmAnagrafica, "lblPosizione")->text(), QStringLiteral("2"));
    }

    void enterMovesAlongTheCriteria()
    {
        auto w = open();
        // The surname criterion has focus when the window opens.
        QCOMPARE(w->focusWidget(), child<QLineEdit>(w, "txtCognome"));
        // criteria() gives the fields in the order Return moves through them.
        const QList<QLineEdit*> order = w->criteria();
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(order[i], Qt::Key_Return);
            // Return moves focus to the next field, and from the last field back to the first.
            QCOMPARE(w->focusWidget(), order[(i + 1) % order.size()]);
        }
        QVERIFY(child<QWidget>(w, "panAvvio")->isVisible()); // Enter never searches
    }
};

QTEST_MAIN(TestTrova)
#include "tst_trova.moc"
