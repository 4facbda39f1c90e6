#pragma once
// Printing and PDF output of prepared reports, behind a seam: production shows
// the print dialog (which also offers printing to a PDF file) and paints on the
// chosen printer; tests install a RecordingPrinter and never reach a printer.
#include "Report.h"

#include <QImage>
#include <QList>

class QPainter;
class QPagedPaintDevice;

namespace orv::report {

// Paints one sheet; the painter's origin is the paper's top-left corner and
// dotsPerMm its scale. Text is cut at the edge of its box, never wrapped.
void paintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);
// Paints every sheet on a printer or PDF writer, each with its own page layout.
bool render(const PreparedReport& report, QPagedPaintDevice& device);
bool renderPdf(const PreparedReport& report, const QString& path);
// One sheet as a picture, white paper, at the given scale.
QImage renderImage(const PreparedPage& page, double dotsPerMm);

class PrintSeam {
public:
    virtual ~PrintSeam() = default;
    // False when the user cancelled or nothing could be printed.
    virtual bool print(const PreparedReport& report, QWidget* parent) = 0;
};

// Shows the print dialog of the print module of the program folder
// `programFolder` (production: the executable's own) and paints the report on the printer chosen. A
// module that cannot be opened, or a print that fails, is said to the user.
// False when nothing was printed.
bool printWithDialog(const PreparedReport& report, QWidget* parent, const QString& programFolder);

// Prints through the installed seam, or the print dialog when none is installed.
bool printReport(const PreparedReport& report, QWidget* parent);
// Prepares the template at the clock's current time, then prints it as above.
// False when the user cancelled or printing failed.
bool printReport(const Report& report, QWidget* parent = nullptr);

// Test seam, installed for its lifetime: keeps every report sent to print and,
// when pdfPath is set, renders the latest one there as well.
class RecordingPrinter : public PrintSeam {
public:
    RecordingPrinter();
    ~RecordingPrinter() override;
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    bool print(const PreparedReport& report, QWidget* parent) override;

    QList<PreparedReport> printed;
    QString pdfPath;
    bool accept = true; // false: behave as if the print dialog was cancelled

private:
    PrintSeam* previous_;
};

} // namespace orv::report
