// Writes the user's guide "Guida.pdf" from the help topics: a title page, one
// chapter per topic, page numbers.
#include "BuildSettings.h"
#include "HelpTopics.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Draws the whole guide with one QPainter on a QPdfWriter. The calls must come in this order:
// titlePage(), then chapter() for each topic, then finish(). y_ is the drawing position on the
// current page, in points from the top of the printable area. pageNumber_ counts pages, with the
// title page as 1.
class Guide {
public:
    explicit Guide(const QString& path) : pdf_(path)
    {
        pdf_.setPageSize(QPageSize(QPageSize::A4));
        pdf_.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        // At 72 dpi one device unit is one point: fonts and places share a unit.
        pdf_.setResolution(72);
        pdf_.setTitle(QStringLiteral("Orvalis - Guida all'utilizzo del software"));
        pdf_.setCreator(QStringLiteral("Orvalis"));
        // begin() fails when the file cannot be opened, and ok() reports this through isActive().
        // The viewport read after begin() is the printable area inside the 20 mm margins, in
        // points: about 482 by 728 on A4.
        painter_.begin(&pdf_);
        width_ = painter_.viewport().width();
        height_ = painter_.viewport().height();
    }

    bool ok() const { return painter_.isActive(); }

    void titlePage()
    {
        QSvgRenderer logo(QStringLiteral(":/shell/logo.svg"));
        // The 120-point-wide logo is centred by starting it 60 points left of the middle.
        logo.render(&painter_, QRectF(width_ / 2 - 60, 150, 120, 123));
        painter_.setPen(Ink);
        painter_.setFont(orv::printFont(QStringLiteral("Verdana"), 40, true));
        painter_.drawText(QRectF(0, 300, width_, 60), Qt::AlignCenter, QStringLiteral("Orvalis"));
        painter_.setFont(orv::printFont(QStringLiteral("Verdana"), 18));
        painter_.drawText(QRectF(0, 365, width_, 30), Qt::AlignCenter,
                          QStringLiteral("Guida all'utilizzo del software"));
        painter_.setFont(orv::printFont(QStringLiteral("Verdana"), 11));
        painter_.drawText(QRectF(0, 410, width_, 20), Qt::AlignCenter,
                          QStringLiteral("Versione %1").arg(orv::build::version()));
        painter_.setPen(QPen(Accent, 3));
        painter_.drawLine(QPointF(width_ / 2 - 100, 450), QPointF(width_ / 2 + 100, 450));
        painter_.setPen(Qt::darkGray);
        painter_.setFont(orv::printFont(QStringLiteral("Verdana"), 10));
        // The two maker lines sit 60 and 40 points above the bottom of the printable area, clear
        // of where footers go on later pages.
        painter_.drawText(QRectF(0, height_ - 60, width_, 20), Qt::AlignCenter, orv::build::makerNotice());
        painter_.drawText(QRectF(0, height_ - 40, width_, 20), Qt::AlignCenter,
                          orv::build::makerWeb() + QStringLiteral("  -  ") + orv::build::makerEmail());
    }

    void chapter(int number, const orv::HelpText& help)
    {
        // Each chapter starts a new page. newPage() first draws the footer of the page being left,
        // so chapter 1 begins on page 2.
        newPage();
        painter_.setPen(Accent);
        painter_.setFont(orv::printFont(QStringLiteral("Verdana"), 11, true));
        painter_.drawText(QRectF(0, y_, width_, 16), Qt::AlignLeft, QStringLiteral("Capitolo %1").arg(number));
        y_ += 20;
        painter_.setPen(Ink);
        const QFont heading = orv::printFont(QStringLiteral("Arial"), 20, true);
        painter_.setFont(heading);
        // The bounding rectangle measures the title as it wraps across the full width. y_ then
        // goes below it, so a title on two lines pushes the rule down.
        const QRectF h = painter_.boundingRect(QRectF(0, y_, width_, height_), Qt::TextWordWrap, help.title);
        painter_.drawText(h, Qt::TextWordWrap, help.title);
        y_ = h.bottom() + 6;
        painter_.setPen(QPen(Accent, 1.5));
        painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
        y_ += 16;

        const QFont body = orv::printFont(QStringLiteral("Verdana"), 11);
        for (const QString& paragraph : help.paragraphs) {
            painter_.setFont(body);
            // The paragraph is measured against the full page height so its whole wrapped height
            // is known. If it does not fit above bottom(), it moves whole to the next page.
            QRectF r = painter_.boundingRect(QRectF(0, 0, width_, height_), Qt::TextWordWrap, paragraph);
            if (y_ + r.height() > bottom())
                newPage();
            painter_.setFont(body); // the footer of a new page changed it
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(0, y_, width_, r.height()), Qt::TextWordWrap, paragraph);
            // Paragraphs are 10 points apart.
            y_ += r.height() + 10;
        }
    }

    // The last page's footer is drawn here, because newPage() is never called after it. Ending the
    // painter completes the file.
    void finish()
    {
        footer();
        painter_.end();
    }

private:
    static inline const QColor Ink = QColor(0x1F, 0x3A, 0x68);
    static inline const QColor Accent = QColor(0xF2, 0x8C, 0x28);

    // The 30 points kept free at the bottom hold the footer, which is drawn in the last 16 of
    // them.
    double bottom() const { return height_ - 30; }

    void newPage()
    {
        footer();
        pdf_.newPage();
        ++pageNumber_;
        y_ = 0;
    }

    void footer()
    {
        if (pageNumber_ == 1)
            return; // the title page carries no number
        painter_.setPen(Qt::darkGray);
        painter_.setFont(orv::printFont(QStringLiteral("Verdana"), 9));
        painter_.drawText(QRectF(0, height_ - 16, width_, 16), Qt::AlignCenter,
                          QStringLiteral("Orvalis - Guida all'utilizzo del software - Pagina %1").arg(pageNumber_));
    }

    QPdfWriter pdf_;
    QPainter painter_;
    double width_ = 0;
    double height_ = 0;
    double y_ = 0;
    // Starts at 1 for the title page, the only page footer() leaves unnumbered.
    int pageNumber_ = 1;
};

} // namespace

int main(int argc, char* argv[])
{
    // Created before the argument check: fonts and painting onto the PDF need a GUI application
    // object.
    QGuiApplication app(argc, argv);
    // Exit status 2 means wrong usage, 1 means the file could not be written, and 0 means done.
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <Guida.pdf>\n", argv[0]);
        return 2;
    }
    Guide guide(QString::fromLocal8Bit(argv[1]));
    if (!guide.ok()) {
        std::fprintf(stderr, "impossibile scrivere %s\n", argv[1]);
        return 1;
    }
    guide.titlePage();
    int n = 0;
    // Chapters are numbered from 1, in the order allHelpTopics() returns.
    for (orv::HelpTopic topic : orv::allHelpTopics())
        guide.chapter(++n, orv::helpText(topic));
    guide.finish();
    return 0;
}
