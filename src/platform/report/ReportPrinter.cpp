/*
 * Turns a prepared report into painted sheets and sends printing through a swappable seam.
 * paintPage places each item at its millimetre rectangle, offset by the page margins and scaled by
 * dotsPerMm, and hands text, lines and pictures to the helpers above it. render runs paintPage
 * over every page of a printer or PDF device, switching the page layout before each new sheet;
 * renderImage paints one page onto a white image. printReport calls the seam held in g_seam while
 * a RecordingPrinter is alive, and otherwise a DialogPrinter, which loads the print module and
 * gives it a PrintJob whose paint callback calls render.
 */
#include "ReportPrinter.h"

#include "PrintModule.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ModalRunner.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLibrary>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

namespace orv::report {

namespace {

// The installed seam. RecordingPrinter's constructor and destructor push and pop it, so nested
// recorders restore the outer one in reverse order of creation.
PrintSeam* g_seam = nullptr;

QFont fontOf(const ReportObject& o) { return printFont(o.fontFamily, o.pointSize, o.bold); }

// The leading characters of `line` that start inside `width`; the last one may
// still overhang and is cut by the clip, as a box edge cuts it on paper.
QString clipToWidth(const QString& line, const QFontMetricsF& fm, double width)
{
    // Fast path: a line that fits whole needs no per-character measuring.
    if (fm.horizontalAdvance(line) <= width)
        return line;
    int n = 0;
    double x = 0;
    // Keeps counting while the running advance is still below width, so the character that crosses
    // the edge is kept. Example: width 10 with advances of 4, 4 and 4 stops after three
    // characters, at x = 12.
    while (n < line.size() && x < width) {
        x += fm.horizontalAdvance(line.at(n));
        ++n;
    }
    return line.left(n);
}

void paintText(QPainter& p, const ReportObject& o, const QRectF& box, double dotsPerMm)
{
    if (o.fill.isValid())
        p.fillRect(box, o.fill);
    // Padding is in millimetres and narrows only the left and right edges; the full height stays
    // for the rows.
    const double pad = o.padding * dotsPerMm;
    const QRectF r = box.adjusted(pad, 0, -pad, 0);
    const QStringList lines = o.lines();
    if (lines.isEmpty())
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(fontOf(o));
    p.setPen(o.color);
    const QFontMetricsF fm = p.fontMetrics();
    // Each line gets an equal share of the box height, whatever the font height, so the box alone
    // sets the line spacing. Example: a 12 mm box with three lines at 10 dots per mm gives slots
    // 40 dots high.
    const double pitch = r.height() / lines.size();
    // Only text that is neither right-aligned nor centred is cut by character. Cutting the tail of
    // centred or right-aligned text would move where it sits, so that text is drawn whole and left
    // to the clip.
    const bool cutRight = !(o.alignment & (Qt::AlignRight | Qt::AlignHCenter));
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF slot(r.left(), r.top() + i * pitch, r.width(), pitch);
        const QString text = cutRight ? clipToWidth(lines[i], fm, r.width()) : lines[i];
        // TextSingleLine stops drawText from wrapping or breaking a line inside its slot.
        p.drawText(slot, int(o.alignment) | Qt::TextSingleLine, text);
    }
    p.restore();
}

void paintPicture(QPainter& p, const ReportObject& o, const QRectF& r)
{
    if (!o.image.isNull()) {
        p.save();
        // Smoothing is off, so an embedded image is scaled by nearest-pixel sampling.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(r, o.image);
        p.restore();
        return;
    }
    // A path ending in .svg, in any letter case, is drawn as vectors at the box size; any other
    // path is loaded as a raster image. A file that fails to load draws nothing.
    if (o.picture.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(o.picture);
        if (svg.isValid())
            svg.render(&p, r);
        return;
    }
    const QImage img(o.picture);
    if (!img.isNull())
        p.drawImage(r, img);
}

QPageLayout layoutOf(const PreparedPage& page)
{
    // Full page, no margins: items carry the margins themselves.
    return QPageLayout(QPageSize(page.paper), page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The module's entry point, or null with the reason in `why`. A library once
// opened stays open for the rest of the run.
PrintWithDialog openPrintModule(const QString& folder, QString& why)
{
    // PrintModulePath is taken relative to the folder and joined to it with a forward slash.
    QLibrary module(folder + u'/' + QLatin1String(PrintModulePath));
    const auto entry = reinterpret_cast<PrintWithDialog>(module.resolve(PrintModuleEntry));
    // When resolve fails, why holds QLibrary's reason and the null entry is returned.
    if (!entry)
        why = module.errorString();
    return entry;
}

class DialogPrinter : public PrintSeam {
public:
    bool print(const PreparedReport& report, QWidget* parent) override
    {
        // The module is looked for in the folder of the running executable.
        return printWithDialog(report, parent, QCoreApplication::applicationDirPath());
    }
};

} // namespace

bool printWithDialog(const PreparedReport& report, QWidget* parent, const QString& programFolder)
{
    // An empty report returns before the module is loaded, and no message is shown.
    if (report.pages.isEmpty())
        return false;
    QString why;
    const PrintWithDialog printWith = openPrintModule(programFolder, why);
    if (!printWith) {
        logFailure({IoError::CannotOpen, why}, "opening the print module");
        error(parent, QStringLiteral("Impossibile stampare: il modulo di stampa del programma non è stato trovato. "
                                     "Reinstallare il programma."));
        return false;
    }
    PrintJob job;
    job.parent = parent;
    job.docName = report.name;
    // The dialog starts from the first page's paper and orientation; render sets the layout of
    // each later page itself.
    job.firstPage = layoutOf(report.pages.first());
    job.runModal = &runModal;
    // The callback holds the report by reference, so the module must call paint before
    // printWithDialog returns.
    job.paint = [&report](QPagedPaintDevice& printer) { return render(report, printer); };
    // The module's integer result is cast to PrintOutcome. Cancelling is silent, and any value
    // other than Printed or Cancelled reaches the error message below.
    switch (PrintOutcome(printWith(job))) {
    case PrintOutcome::Printed:
        return true;
    case PrintOutcome::Cancelled:
        return false;
    case PrintOutcome::Failed:
        break;
    }
    error(parent, QStringLiteral("La stampa non è riuscita."));
    return false;
}

void paintPage(QPainter& p, const PreparedPage& page, double dotsPerMm)
{
    const double left = page.margins.left();
    const double top = page.margins.top();
    for (const ReportObject& o : page.items) {
        // Item rectangles are in millimetres from the margin corner. Adding the margins makes them
        // relative to the paper edge, since layoutOf gives the device no margins. Example: item
        // left 5 with margin 20 at 10 dots per mm lands at x = 250.
        const QRectF r((o.rect.left() + left) * dotsPerMm, (o.rect.top() + top) * dotsPerMm, o.rect.width() * dotsPerMm,
                       o.rect.height() * dotsPerMm);
        switch (o.kind) {
        case ReportObject::Kind::Text:
            paintText(p, o, r, dotsPerMm);
            break;
        case ReportObject::Kind::Line:
            p.save();
            p.setPen(QPen(o.lineColor, o.lineWidth * dotsPerMm));
            // A line runs corner to corner of its rectangle: zero height gives a horizontal rule,
            // zero width a vertical one.
            p.drawLine(r.topLeft(), r.bottomRight());
            p.restore();
            break;
        case ReportObject::Kind::Picture:
            paintPicture(p, o, r);
            break;
        }
    }
}

bool render(const PreparedReport& report, QPagedPaintDevice& device)
{
    if (report.pages.isEmpty())
        return false;
    // Set before begin, so the first sheet already has its own size and orientation.
    device.setPageLayout(layoutOf(report.pages.first()));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // Millimetre scale from the device's logical horizontal resolution at 25.4 mm per inch; at 600
    // dpi one millimetre is about 23.6 dots.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            // The layout must change before newPage, so the new sheet takes this page's paper and
            // orientation.
            device.setPageLayout(layoutOf(report.pages[i]));
            if (!device.newPage())
                return false;
        }
        paintPage(p, report.pages[i], dotsPerMm);
    }
    return p.end();
}

bool renderPdf(const PreparedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Orvalis"));
    // The resolution set here is read back by render through logicalDpiX, and it fixes the scale
    // of the PDF.
    writer.setResolution(600);
    return render(report, writer);
}

QImage renderImage(const PreparedPage& page, double dotsPerMm)
{
    const QSizeF mm = page.paperSize();
    // The pixel size follows from the paper size in millimetres; an A4 page at 4 dots per mm gives
    // 840 by 1188.
    QImage img(qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm), QImage::Format_RGB32);
    img.fill(Qt::white);
    // Fonts are given in points: tell the image its true resolution.
    img.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    img.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, page, dotsPerMm);
    return img;
}

bool printReport(const PreparedReport& report, QWidget* parent)
{
    // While a RecordingPrinter exists it takes every print; otherwise the dialog path runs.
    if (g_seam)
        return g_seam->print(report, parent);
    DialogPrinter printer;
    return printer.print(report, parent);
}

// Prepares the report first, so a seam only ever receives the prepared form.
bool printReport(const Report& report, QWidget* parent) { return printReport(report.prepare(), parent); }

// Remembers the seam it replaces, and the destructor puts that seam back.
RecordingPrinter::RecordingPrinter() : previous_(g_seam) { g_seam = this; }
RecordingPrinter::~RecordingPrinter() { g_seam = previous_; }

bool RecordingPrinter::print(const PreparedReport& report, QWidget*)
{
    // The report is recorded even when accept is false, so a test can inspect what a cancelled
    // print would have sent.
    printed.append(report);
    if (!accept)
        return false;
    if (!pdfPath.isEmpty())
        return renderPdf(report, pdfPath);
    return true;
}

} // namespace orv::report
