// Printing through the print dialog module, opened from the program folder on
// the first print: printed, cancelled, failed, and the module missing.
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv;
using namespace orv::report;

namespace {

// Builds a one-page report whose single title band holds one text object, then prepares it with no
// time argument so it can be printed.
PreparedReport oneLine()
{
    Report r(QStringLiteral("prova"));
    ReportPage page;
    ReportObject text;
    text.rect = {10, 10, 100, 10};
    text.text = QStringLiteral("Cartellino");
    page.bands = {Band{QStringLiteral("Title"), Band::Kind::ReportTitle, 20, false, {text}}};
    r.addPage(page);
    return r.prepare();
}

// The user picks "print to file" with `path` and presses Print; an empty path cancels.
ScriptedModalRunner::Script printTo(const QString& path)
{
    // The runner hands this script the dialog it would have shown modally. An empty path rejects
    // the dialog the way Cancel does. Any other path casts the dialog to QPrintDialog, which
    // printsOnThePrinterChosen confirms through runner.classNames.
    return [path](QDialog* d) {
        if (path.isEmpty())
            return d->done(QDialog::Rejected);
        QPrinter* printer = qobject_cast<QPrintDialog*>(d)->printer();
        // PDF output to a named file lets the test read the result back without a real printer.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        d->done(QDialog::Accepted);
    };
}

// The folder that printWithDialog searches for the print module. missingModuleIsSaid passes an
// empty temporary folder instead.
const QString ProgramFolder = QStringLiteral(ORVALIS_PROGRAM_DIR);

} // namespace

class TestPrintModule : public QObject {
    Q_OBJECT
private slots:
    void printsOnThePrinterChosen()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stampa.pdf"));
        ScriptedDialogs dialogs;
        ScriptedModalRunner runner(printTo(pdf));
        // printWithDialog returns true only when the page is printed. The runner logs the class of
        // each dialog it runs, so exactly one QPrintDialog is opened.
        QVERIFY(printWithDialog(oneLine(), nullptr, ProgramFolder));
        QCOMPARE(runner.classNames, QStringList{QStringLiteral("QPrintDialog")});
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Checking the "%PDF-" header shows the printer actually wrote the file.
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(dialogs.shown.isEmpty());
    }

    void cancelledPrintsNothingAndSaysNothing()
    {
        ScriptedDialogs dialogs;
        ScriptedModalRunner runner(printTo({}));
        QVERIFY(!printWithDialog(oneLine(), nullptr, ProgramFolder));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void failedPrintIsSaid()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // The "manca" subfolder does not exist in the fresh temporary folder, so the PDF cannot be
        // written and the failure is reported.
        ScriptedModalRunner runner(printTo(dir.filePath(QStringLiteral("manca/stampa.pdf"))));
        QVERIFY(!printWithDialog(oneLine(), nullptr, ProgramFolder));
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("La stampa non è riuscita.")});
    }

    void missingModuleIsSaid()
    {
        QTemporaryDir empty;
        ScriptedDialogs dialogs;
        ScriptedModalRunner runner(printTo({}));
        // With no module in the folder, the print dialog never opens, which is why
        // runner.classNames stays empty.
        QVERIFY(!printWithDialog(oneLine(), nullptr, empty.path()));
        QVERIFY(runner.classNames.isEmpty());
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Impossibile stampare: il modulo di stampa del programma non è stato "
                                            "trovato. Reinstallare il programma.")});
    }
};

QTEST_MAIN(TestPrintModule)
#include "tst_printmodule.moc"
