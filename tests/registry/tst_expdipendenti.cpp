// The archive export screen on a real window: the grid, the two questions, the
// file written byte for byte, the opener, the failure message, hints and help.
#include "Controls.h"
#include "ToolsFixture.h"
#include "archives/ProgramFolder.h"
#include "archives/SpreadsheetExport.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"
#include "registry/ExpDipendenti.h"
#include "registry/ExportGrid.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using fixture::Card;

namespace {

// The grid's rows as the window's table shows them.
ExportGridModel* modelOf(TfrmExpDipendenti* w)
{
    return qobject_cast<ExportGridModel*>(child<QTableView>(w, "grdRecords")->model());
}

const QString AskExport = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString AskOpen =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString Failure = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                       "Accertarsi che il file di Excel non sia già aperto.");

QStringList row(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList r(25);
    for (const auto& [i, v] : cells)
        r[i - 1] = v; // 1-based, as the file's columns
    return r;
}

} // namespace

class TestExpDipendenti : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString folder() const { return dir_->path() + u'/'; }
    QString xls() const { return folder() + QStringLiteral("Dipendenti.xls"); }
    QByteArray readXls() const
    {
        QFile f(xls());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QList<EmployeeRecord> threeCards() const
    {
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
        dir_ = std::make_unique<QTemporaryDir>();
        ProgramFolder::setOverride(folder());
    }
    void cleanup() { ProgramFolder::setOverride({}); }

    void gridOfThreeCards()
    {
        fixture::writeArchive(folder(), threeCards());
        TfrmExpDipendenti w;
        w.show();
        QCOMPARE(modelOf(&w)->rowCount(), 3);
        QCOMPARE(modelOf(&w)->columnCount(), 26);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(modelOf(&w)->index(r, 0).data().toString(), QString::number(r + 1));
        QCOMPARE(modelOf(&w)->index(0, 1).data().toString(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(modelOf(&w)->index(1, 7).data().toString(), QStringLiteral("FORLÌ"));
        QCOMPARE(modelOf(&w)->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Comune / Stato estero di nascita"));
        QCOMPARE(child<QTableView>(&w, "grdRecords")->horizontalHeader()->sectionSize(0), 60);
        QCOMPARE(child<QTableView>(&w, "grdRecords")->horizontalHeader()->sectionSize(17), 300);
        QCOMPARE(child<QTableView>(&w, "grdRecords")->verticalHeader()->sectionSize(0), 21);
        // The grid's texts are the file's cells.
        EmployeeArchive a(folder());
        QVERIFY(a.open().ok());
        for (int r = 0; r < 3; ++r) {
            EmployeeRecord rec;
            QVERIFY(a.read(r, rec).ok());
            QCOMPARE(modelOf(&w)->exportRow(r), employeeExportRow(rec.view()));
        }
    }

    void exportsThreeCards()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {true, true};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        w.show();
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);

        QCOMPARE(dialogs.texts(), QStringList({AskExport, AskOpen}));
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Confirmation);
        QCOMPARE(dialogs.shown[1].kind, DialogKind::Confirmation);
        QCOMPARE(opener.targets, QStringList{u'"' + xls() + u'"'});

        const std::vector<QStringList> rows = {
            expectedRow("ROSSI MARIO", "RSSMRA80A01H501U", "ROMA", "06 1234567",
                        {{14, "Bonifico"}, {17, "Turni <notte> & festivi"}, {25, "20250101083000"}}),
            expectedRow("BIANCHI ANNA", "BNCNNA85C41F205X", "FORLÌ", "06 1234567"),
            expectedRow("VERDI LUCA", "RSSMRA80A01H501U", "ROMA", ""),
        };
        const QByteArray bytes = readXls();
        QCOMPARE(bytes, spreadsheetDocument(u"Riepilogo Dipendenti", EmployeeExportColumns, rows));
        // What a spreadsheet relies on, seen directly in the bytes.
        QVERIFY(bytes.startsWith("<html xmlns:o="));
        QVERIFY(bytes.endsWith("</table></body></html>"));
        QVERIFY(!bytes.contains('\n') && !bytes.contains('\r'));
        QVERIFY(bytes.contains("<x:Name>Riepilogo Dipendenti</x:Name>"));
        QVERIFY(bytes.contains("width=250>Modalit\xE0 di pagamento</td>"));
        QVERIFY(bytes.contains("<td style=\"text-align: left;\">FORL\xCC</td>"));
        QVERIFY(bytes.contains("<td style=\"text-align: left;\">Turni &lt;notte&gt; &amp; festivi</td>"));
        QCOMPARE(bytes.count("<tr>"), 4);
        QCOMPARE(bytes.count("<td style=\"text-align: left;\">"), 75);
    }

    void emptyArchiveExportsTenEmptyRows()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true, false};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        w.show();
        QCOMPARE(modelOf(&w)->rowCount(), 10);
        QCOMPARE(modelOf(&w)->index(0, 0).data().toString(), QString());
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);
        QVERIFY(opener.targets.isEmpty()); // No to the second question
        const std::vector<QStringList> rows(10, QStringList(25));
        QCOMPARE(readXls(), spreadsheetDocument(u"Riepilogo Dipendenti", EmployeeExportColumns, rows));
        QVERIFY(readXls().contains("<tr><td style=\"text-align: left;\"></td><td style=\"text-align: left;\"></td>"));
    }

    void noToTheFirstQuestionWritesNothing()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {false};
        RecordingOpener opener;
        TfrmExpDipendenti w;
        w.show();
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{AskExport});
        QVERIFY(!QFile::exists(xls()));
        QVERIFY(opener.targets.isEmpty());
    }

    void secondExportReplacesTheFirst()
    {
        fixture::writeArchive(folder(), threeCards());
        ScriptedDialogs dialogs;
        dialogs.answers = {true, false, true, false};
        {
            TfrmExpDipendenti w;
            w.show();
            QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);
        }
        QVERIFY(readXls().contains("ROSSI MARIO"));
        fixture::writeArchive(folder(), {Card{"NERI", "PIA"}.record()});
        TfrmExpDipendenti w;
        w.show();
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);
        const std::vector<QStringList> rows = {expectedRow("NERI PIA", "RSSMRA80A01H501U", "ROMA", "06 1234567")};
        QCOMPARE(readXls(), spreadsheetDocument(u"Riepilogo Dipendenti", EmployeeExportColumns, rows));
    }

    void failureIsReportedAndCanBeRetried()
    {
        fixture::writeArchive(folder(), threeCards());
        QVERIFY(QDir().mkdir(xls())); // something that cannot be replaced by a file
        ScriptedDialogs dialogs;
        RecordingOpener opener;
        TfrmExpDipendenti w;
        w.show();
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList({AskExport, Failure}));
        QCOMPARE(dialogs.shown[1].kind, DialogKind::Message);
        QVERIFY(opener.targets.isEmpty());
        QVERIFY(w.isVisible());

        QVERIFY(QDir().rmdir(xls()));
        dialogs.clear();
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList({AskExport, AskOpen}));
        QVERIFY(readXls().contains("VERDI LUCA"));
    }

    // A grid cut short would export as if it were the whole archive: the user is told.
    void unreadableArchiveIsReported()
    {
        QVERIFY(QDir().mkdir(folder() + QStringLiteral("Dipendenti.pro")));
        ScriptedDialogs dialogs;
        TfrmExpDipendenti w;
        w.show();
        QCOMPARE(modelOf(&w)->rowCount(), 10);
        QTRY_COMPARE(dialogs.texts(),
                     QStringList{QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                                "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                                "installazione del programma.")});
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Message);
        QVERIFY(dialogs.shown[0].overShownWindow);
    }

    void hintsHelpAndExit()
    {
        RecordingHelp help;
        TfrmExpDipendenti w;
        w.show();
        QCOMPARE(child<QLabel>(&w, "panInfo")->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        auto* hints = child<QLabel>(&w, "panInfo")->findChild<StatusHints*>();
        QVERIFY(hints);
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdEsporta")),
                 QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdGuida")),
                 QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
        QCOMPARE(hints->hintOf(child<ClickableImage>(&w, "cmdEsci")),
                 QStringLiteral("Esci da questo ambiente di lavoro."));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(child<ClickableImage>(&w, "cmdGuida"), &enter);
        QCOMPARE(child<QLabel>(&w, "panInfo")->text(), hints->hintOf(child<ClickableImage>(&w, "cmdGuida")));
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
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

        QTest::mouseClick(child<ClickableImage>(&w, "cmdGuida"), Qt::LeftButton);
        QCOMPARE(help.topics, QList<HelpTopic>{HelpTopic::ExpDipendenti});
        QTest::mouseClick(child<ClickableImage>(&w, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestExpDipendenti)
#include "tst_expdipendenti.moc"
