// The print dialog module: a printer set up for the document, the dialog (which
// also offers printing to a PDF file), and the pages painted on the choice.
#include "platform/report/PrintModule.h"

#include <QPrintDialog>
#include <QPrinter>

using orv::report::PrintJob;
using orv::report::PrintOutcome;

extern "C" Q_DECL_EXPORT int orvalis_print_with_dialog(const PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.docName);
    printer.setFullPage(true);
    printer.setPageLayout(job.firstPage);
    QPrintDialog dialog(&printer, job.parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (job.runModal(&dialog) != QDialog::Accepted)
        return int(PrintOutcome::Cancelled);
    return int(job.paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed);
}
