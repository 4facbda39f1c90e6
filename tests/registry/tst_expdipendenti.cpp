// The archive export screen on a real window: the grid, the two questions, the
// file written byte for byte, the opener, the failure message, hints and help.
#include "Controls.h"
#include "ToolsFixture.h"
#include "archives/ProgramFolder.h"
#include "archives/SpreadsheetExport.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"
#include "registry/ExpDipendenti.h"
#include "registry/ExportGrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using fixture::Card;

namespace {

// The grid's rows as the window's table shows them.
ExportGridModel* modelOf(TfrmExpDipendenti* w)
{
    // The cast gives null if the table's model is not an ExportGridModel, so every caller depends
    // on the window installing that model.
    return qobject_cast<ExportGridModel*>(child<QTableView>(w, "grdRecords")->model());
}

// These texts must match what ScriptedDialogs records, character for character. The questions are
// split by "\r\n\r\n", while the failure uses "\n\r\n\r".
const QString AskExport = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString AskOpen =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString Failure = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                       "Accertarsi che il file di Excel non sia già aperto.");

// The grid is filled off the window's thread once it shows.
void showAndWait(TfrmExpDipendenti& w)
{
    // The grid fills off the window's thread once the window is shown. Waiting until no background
    // task runs keeps a caller from reading a partly filled model.
    w.show();
    QTRY_COMPARE(backgroundTasksRunning(), 0);
}

// Clicks an export command and waits for the writing, done off the window's thread.
void exportBy(TfrmExpDipendenti& w, const char* command)
{
    // A real mouse click on the picture, rather than a direct call, so the command's wiring is
    // covered too. The wait then covers the write done in the background.
    QTest::mouseClick(child<ClickableImage>(&w, command), Qt::LeftButton);
    QTRY_COMPARE(backgroundTasksRunning(), 0);
}

// Extracts one member of the XLSX archive by running unzip with -p and returns its standard
// output. The caller checks first that unzip is installed.
QByteArray unzipped(const QString& xlsx, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

// Builds a row of 25 cells, one per exported column, from 1-based column numbers. Cells not named
// stay empty, so row({{1, "A"}}) gives "A" followed by 24 empty cells.
QStringList row(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList r(25);
    for (const auto& [i, v] : cells)
        r[i - 1] = v; // 1-based, as the file's columns
    return r;
}

} // namespace

// init gives each slot a fresh temporary folder and points ProgramFolder at it. The archive, the
// .xls and the .xlsx all live there and are removed with the folder.
class TestExpDipendenti : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString folder() const { return dir_->path() + u'/'; }
    QString xls() const { return folder() + QStringLiteral("Dipendenti.xls"); }
    QByteArray readXls() const
    {
        QFile f(xls());
        // A missing file reads as "<missing>", so a failed comparison shows a readable value
        // instead of an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Three cards. The first has extra fields, Sesso among them, which the export leaves out. The
    // second has its own tax code and town, and the third an empty contact.
    QList<EmployeeRecord> threeCards() const
    {
        // The spaces around the surname disappear in the export, as the expected name "ROSSI
        // MARIO" shows.
        Card a{"  ROSSI ", "MARIO"};
        a.more = {{Emp::Pagamento, QStringLiteral("Bonifico")},
                  {Emp::Note, QStringLiteral("Turni <notte> & festivi")},
                  {Emp::Password, QStringLiteral("20250101083000")},
                  {Emp::Sesso, QStringLiteral("M")}}; // not exported
        Card b{"BIANCHI", "ANNA"};
        b.codFisc = QStringLiteral("BNCNNA85C41F205X");
        b.comuneRes = QStringLiteral("FORLÌ");
        Card c{"VERDI", "LUCA"};
        c.recapito = QString();
        return {a.record(), b.record(), c.record()};
    }
    // Fills the cells every fixture card has: name, tax code, town, contact and the shared values
    // in columns 23 and 24. Card-specific cells from more are then laid over them, 1-based like
    // row.
    static QStringList expectedRow(const QString& name, const QString& cf, const QString& town, const QString& contact,
                                   const QList<std::pair<int, QString>>& more = {})
    {
        QStringList r = row({{1, name}, {2, cf}, {7, town}, {8, contact}, {23, "01/03/2014"}, {24, "31/12/2030"}});
        for (const auto& [i, v] : more)
            r[i - 1] = v;
        return r;
    }

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous slot's folder and its files before the new
        // one is made.
        dir_ = std::make_unique<QTemporaryDir>();
        ProgramFolder::setOverride(folder());
    }
    // Clears the override so that the next slot does not inherit a folder about to be deleted.
    void cleanup() { ProgramFolder::setOverride({}); }

    // Checks the grid's shape, its numbering, its fixed sizes, and that each row equals the export
    // row built straight from the archive record.
    void gridOfThreeCards()
    {
        fixture::writeArchive(folder(), threeCards());
        TfrmExpDipendenti w;
        showAndWait(w);
        QCOMPARE(modelOf(&w)->rowCount(), 3);
        // There are 26 columns: the row number first, then the 25 exported columns. Export column
        // n is therefore grid column n.
        QCOMPARE(modelOf(&w)->columnCount(), 26);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(modelOf(&w)->index(r, 0).data().toString(), QString::number(r + 1));
        QCOMPARE(modelOf(&w)->index(0, 1).data().toString(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(modelOf(&w)->index(1, 7).data().toString(), QStringLiteral("FORLÌ"));
        QCOMPARE(modelOf(&w)->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Comune / Stato estero di nascita"));
        // The number column is 60 wide, column 17 is 300 wide, and rows are 21 high.
        QCOMPARE(child<QTableView>(&w, "grdRecords")->horizontalHeader()->sectionSize(0), 60);
        QCOMPARE(child<QTableView>(&w, "grdRecords")->horizontalHeader()->sectionSize(17), 300);
        QCOMPARE(child<QTableView>(&w, "grdRecords")->verticalHeader()->sectionSize(0), 21);
        // The grid's texts are the file's cells.
        EmployeeArchive a(folder());
        QVERIFY(a.open().ok());
        for (int r = 0; r < 3; ++r) {
            EmployeeRecord rec;
            QVERIFY(a.read(r, rec).ok());
            // Each grid row must equal the row computed from the stored record, so what the grid
            // shows and what the file holds cannot differ.
            QCOMPARE(modelOf(&w)->exportRow(r), employeeExportRow(rec.view()));
        }
    }

    // Answers yes to both questions, compares the whole .xls with the expected document, and then
    // checks directly the bytes a spreadsheet depends on.
    void exportsThreeCards()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {true, true};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        showAndWait(w);
        exportBy(w, "cmdEsporta");

        QCOMPARE(dialogs.texts(), QStringList({AskExport, AskOpen}));
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Confirmation);
        QCOMPARE(dialogs.shown[1].kind, DialogKind::Confirmation);
        QCOMPARE(opener.targets, QStringList{u'"' + xls() + u'"'});

        // Fields a card does not set keep the values Card fills in by default, which is why the
        // second and third rows repeat the first card's tax code, town or contact.
        const std::vector<QStringList> rows = {
            expectedRow("ROSSI MARIO", "RSSMRA80A01H501U", "ROMA", "06 1234567",
                        {{14, "Bonifico"}, {17, "Turni <notte> & festivi"}, {25, "20250101083000"}}),
            expectedRow("BIANCHI ANNA", "BNCNNA85C41F205X", "FORLÌ", "06 1234567"),
            expectedRow("VERDI LUCA", "RSSMRA80A01H501U", "ROMA", ""),
        };
        const QByteArray bytes = readXls();
        // The expected bytes come from spreadsheetDocument with the same title and columns, so any
        // change on either side shows up as a byte mismatch.
        QCOMPARE(bytes, spreadsheetDocument(u"Riepilogo Dipendenti", EmployeeExportColumns, rows));
        // What a spreadsheet relies on, seen directly in the bytes.
        QVERIFY(bytes.startsWith("<html xmlns:o="));
        QVERIFY(bytes.endsWith("</table></body></html>"));
        // The document carries no line breaks at all.
        QVERIFY(!bytes.contains('\n') && !bytes.contains('\r'));
        QVERIFY(bytes.contains("<x:Name>Riepilogo Dipendenti</x:Name>"));
        // Accented letters appear as one byte each, not as UTF-8 sequences, and markup characters
        // in data are written as entities.
        QVERIFY(bytes.contains("width=250>Modalit\xE0 di pagamento</td>"));
        QVERIFY(bytes.contains("<td style=\"text-align: left;\">FORL\xCC</td>"));
        QVERIFY(bytes.contains("<td style=\"text-align: left;\">Turni &lt;notte&gt; &amp; festivi</td>"));
        // There are four rows, a header plus three cards. The 75 left-aligned cells are the 3 × 25
        // data cells, so header cells use a different markup.
        QCOMPARE(bytes.count("<tr>"), 4);
        QCOMPARE(bytes.count("<td style=\"text-align: left;\">"), 75);
    }

    // With no archive, the grid shows 10 empty rows, and the file repeats them as 10 rows of 25
    // empty cells.
    void emptyArchiveExportsTenEmptyRows()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true, false};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        showAndWait(w);
        QCOMPARE(modelOf(&w)->rowCount(), 10);
        // Padding rows have no number in column 0.
        QCOMPARE(modelOf(&w)->index(0, 0).data().toString(), QString());
        exportBy(w, "cmdEsporta");
        QVERIFY(opener.targets.isEmpty()); // No to the second question
        const std::vector<QStringList> rows(10, QStringList(25));
        QCOMPARE(readXls(), spreadsheetDocument(u"Riepilogo Dipendenti", EmployeeExportColumns, rows));
        QVERIFY(readXls().contains("<tr><td style=\"text-align: left;\"></td><td style=\"text-align: left;\"></td>"));
    }

    // A no to the first question stops before anything is written, so neither the file nor the
    // opener is touched.
    void noToTheFirstQuestionWritesNothing()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {false};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        showAndWait(w);
        exportBy(w, "cmdEsporta");
        QCOMPARE(dialogs.texts(), QStringList{AskExport});
        QVERIFY(!QFile::exists(xls()));
        QVERIFY(opener.targets.isEmpty());
    }

    // Four answers serve two exports, yes then no each time. The first window is destroyed before
    // the archive is rewritten, so the second window reads it afresh.
    void secondExportReplacesTheFirst()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {true, false, true, false};
        {
            TfrmExpDipendenti w;
            showAndWait(w);
            exportBy(w, "cmdEsporta");
        }
        QVERIFY(readXls().contains("ROSSI MARIO"));
        fixture::writeArchive(folder(), {Card{"NERI", "PIA"}.record()});
        TfrmExpDipendenti w;
        showAndWait(w);
        exportBy(w, "cmdEsporta");
        const std::vector<QStringList> rows = {expectedRow("NERI PIA", "RSSMRA80A01H501U", "ROMA", "06 1234567")};
        // The rewritten file must hold exactly the single new row, with nothing left from the
        // three earlier ones.
        QCOMPARE(readXls(), spreadsheetDocument(u"Riepilogo Dipendenti", EmployeeExportColumns, rows));
    }

    // A directory at the .xls path makes the write fail. The failure message follows the first
    // question, nothing is opened and the window stays open. Once the directory is removed, the
    // same window succeeds.
    void failureIsReportedAndCanBeRetried()
    {
        fixture::writeArchive(folder(), threeCards());
        QVERIFY(QDir().mkdir(xls())); // something that cannot be replaced by a file
        ScriptedDialogs dialogs;
        RecordingOpener opener;
        TfrmExpDipendenti w;
        showAndWait(w);
        exportBy(w, "cmdEsporta");
        QCOMPARE(dialogs.texts(), QStringList({AskExport, Failure}));
        QCOMPARE(dialogs.shown[1].kind, DialogKind::Message);
        QVERIFY(opener.targets.isEmpty());
        QVERIFY(w.isVisible());

        QVERIFY(QDir().rmdir(xls()));
        // Clears the recorded dialogs so that the retry's texts are compared on their own.
        dialogs.clear();
        exportBy(w, "cmdEsporta");
        QCOMPARE(dialogs.texts(), QStringList({AskExport, AskOpen}));
        QVERIFY(readXls().contains("VERDI LUCA"));
    }

    // A grid cut short would export as if it were the whole archive: the user is told.
    void unreadableArchiveIsReported()
    {
        // A directory in place of Dipendenti.pro makes the archive unreadable. The grid falls back
        // to its 10 empty rows, and the message is raised over the shown window.
        QVERIFY(QDir().mkdir(folder() + QStringLiteral("Dipendenti.pro")));
        ScriptedDialogs dialogs;
        TfrmExpDipendenti w;
        showAndWait(w);
        QCOMPARE(modelOf(&w)->rowCount(), 10);
        // The message may arrive only after the background read ends, hence the retrying
        // comparison.
        QTRY_COMPARE(dialogs.texts(),
                     QStringList{QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                                "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                                "installazione del programma.")});
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Message);
        QVERIFY(dialogs.shown[0].overShownWindow);
    }

    // The XLSX beside the .xls: the same questions, its own file, opened on request.
    void exportsXlsx()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {true, true};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        showAndWait(w);
        // The XLSX command asks the same two questions but writes its own file, and must not
        // create the .xls.
        exportBy(w, "cmdEsportaXlsx");
        QCOMPARE(dialogs.texts(), QStringList({AskExport, AskOpen}));
        const QString xlsx = folder() + QStringLiteral("Dipendenti.xlsx");
        QCOMPARE(opener.targets, QStringList{u'"' + xlsx + u'"'});
        QVERIFY(!QFile::exists(xls()));
        QFile file(xlsx);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must start with the zip local-header signature, which holds even when unzip is
        // missing.
        QVERIFY(file.read(4) == QByteArray("PK\x03\x04", 4));
        // Without unzip the sheet cannot be read, so the slot is skipped after the checks that
        // need no tool.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const QByteArray sheet = unzipped(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet.contains("<t>ROSSI MARIO</t>"));
        QVERIFY(sheet.contains("<t>Turni &lt;notte&gt; &amp; festivi</t>"));
        QVERIFY(sheet.contains("<t>VERDI LUCA</t>"));
    }

    void xlsxFailureKeepsTheOldFile()
    {
        fixture::writeArchive(folder(), threeCards());
        const QString xlsx = folder() + QStringLiteral("Dipendenti.xlsx");
        // A directory at the .xlsx path makes the write fail. It must still be a directory
        // afterwards, with no file put in its place.
        QVERIFY(QDir().mkdir(xlsx)); // something that cannot be replaced by a file
        ScriptedDialogs dialogs;
        RecordingOpener opener;
        TfrmExpDipendenti w;
        showAndWait(w);
        exportBy(w, "cmdEsportaXlsx");
        QCOMPARE(dialogs.texts(), QStringList({AskExport, Failure}));
        QVERIFY(QFileInfo(xlsx).isDir());
        QVERIFY(opener.targets.isEmpty());
        QVERIFY(w.isVisible());
    }

    // Every command by keyboard: Tab reaches the pictures in order, Alt+letter fires them.
    void byKeyboard()
    {
        // Tab from the grid visits the four pictures in order and then wraps back to the grid.
        // Alt+G opens help, Alt+L exports the XLSX, and Space on the focused exit picture closes
        // the window.
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {true, false};
        RecordingHelp help;
        TfrmExpDipendenti w;
        showAndWait(w);
        // Key clicks reach the focus widget only in an active window, so the slot waits for
        // activation before tabbing.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        child<QTableView>(&w, "grdRecords")->setFocus();
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"cmdEsportaXlsx", "cmdEsporta", "cmdGuida", "cmdEsci"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QTableView>(&w, "grdRecords"));

        QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(help.topics, QList<HelpTopic>{HelpTopic::ExpDipendenti});
        QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
        // Alt+L starts the same background write as a click, so the slot waits before reading the
        // dialogs.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QCOMPARE(dialogs.texts(), QStringList({AskExport, AskOpen}));
        QVERIFY(QFile::exists(folder() + QStringLiteral("Dipendenti.xlsx")));
        child<ClickableImage>(&w, "cmdEsci")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!w.isVisible());
    }

    void hintsHelpAndExit()
    {
        RecordingHelp help;
        TfrmExpDipendenti w;
        showAndWait(w);
        // panInfo starts with the screen's caption, and its StatusHints child holds one hint per
        // command, each ending with its Alt shortcut.
        QCOMPARE(child<QLabel>(&w, "panInfo")->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        auto* hints = child<QLabel>(&w, "panInfo")->findChild<StatusHints*>();
        QVERIFY(hints);
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdEsporta")),
                 QStringLiteral("Esporta l'archivio in formato Microsoft Excel. (Alt+E)"));
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdEsportaXlsx")),
                 QStringLiteral("Esporta l'archivio in un file di Excel (XLSX). (Alt+L)"));
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdGuida")),
                 QStringLiteral("Visualizza la pagina della guida sensibile al contesto. (Alt+G)"));
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdEsci")),
                 QStringLiteral("Esci da questo ambiente di lavoro. (Alt+X)"));
        QEvent enter(QEvent::Enter);
        // Entering a picture puts its hint in panInfo.
        QApplication::sendEvent(child<ClickableImage>(&w, "cmdGuida"), &enter);
        QCOMPARE(child<QLabel>(&w, "panInfo")->text(), hints->hintOf(child<ClickableImage>(&w, "cmdGuida")));
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // A move over panTop, which is background, clears the hint.
        QApplication::sendEvent(child<QWidget>(&w, "panTop"), &move);
        QCOMPARE(child<QLabel>(&w, "panInfo")->text(), QString());
        // Every part of the grid is background, the column headers too.
        for (QWidget* part : {static_cast<QWidget*>(child<QTableView>(&w, "grdRecords")->horizontalHeader()),
                              child<QTableView>(&w, "grdRecords")->horizontalHeader()->viewport(),
                              child<QTableView>(&w, "grdRecords")->viewport(),
                              static_cast<QWidget*>(child<QTableView>(&w, "grdRecords")->horizontalScrollBar())}) {
            QApplication::sendEvent(child<ClickableImage>(&w, "cmdEsporta"), &enter);
            QVERIFY(!child<QLabel>(&w, "panInfo")->text().isEmpty());
            QApplication::sendEvent(part, &move);
            QCOMPARE(child<QLabel>(&w, "panInfo")->text(), QString());
        }

        // A click on help records the ExpDipendenti topic once, and a click on exit hides the
        // window.
        QTest::mouseClick(child<ClickableImage>(&w, "cmdGuida"), Qt::LeftButton);
        QCOMPARE(help.topics, QList<HelpTopic>{HelpTopic::ExpDipendenti});
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestExpDipendenti)
#include "tst_expdipendenti.moc"
