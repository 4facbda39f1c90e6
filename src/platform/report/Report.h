#pragma once
// A small report engine over Qt PrintSupport.
//
// A template is plain data: pages (paper, orientation, margins) holding page
// objects at fixed places and bands printed one after the other (title, master
// data, footer). Objects are text boxes, lines and pictures, each with a name.
// A screen finds an object by name, sets its text, lines or height, then
// prepares the report: the result is a list of pages with positioned items,
// rebuilt from the template every time, which tests inspect directly and the
// renderer paints on a printer or a PDF file.
//
// Lengths are millimetres throughout; units() converts the 1/96 inch unit that
// listing heights are sometimes given in.
//
// Text boxes never wrap: each line of a box is one line on paper and whatever
// does not fit the box is cut at its edge. A box with several lines gives each
// line an equal slot of its height (height / number of lines), which is also
// where a band taller than the page is split: a slot is never cut in two.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace orv::report {

// Engine units (1/96 inch) to millimetres.
constexpr double units(double u) { return u * 25.4 / 96.0; }

struct ReportObject {
    enum class Kind { Text, Line, Picture };

    QString name;
    Kind kind = Kind::Text;
    QRectF rect; // mm; relative to the band's top-left, or to the printable area for page objects

    // Text boxes. Lines are separated by '\n'.
    QString text;
    // Set by a template on its own texts only: "[DATE]" and "[TIME]" in `text`
    // become the current date ("dd/mm/yyyy") and time when prepared. Boxes that
    // receive the user's data leave it off, so their text prints as stored.
    bool dateMarkers = false;
    double padding = 0;                           // mm kept free inside the box at its left and right, before the text
    QString fontFamily = QStringLiteral("Arial"); // a family the screens name; mapped by appFont
    double pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;
    QColor fill; // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // Lines: drawn from the top-left to the bottom-right corner of rect.
    QColor lineColor = Qt::black;
    double lineWidth = 0.2; // mm

    // Pictures: a resource or file path (SVG or bitmap), scaled into rect;
    // or, when set, an image made at run time (a barcode), scaled into rect
    // without smoothing so that its edges stay sharp.
    QString picture;
    QImage image;

    // A text box of a template, black on no fill until the template says otherwise.
    static ReportObject textBox(const char* name, QRectF rect, const char* family, double points, bool bold,
                                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString& text = {});

    QStringList lines() const;
    void setLines(const QStringList& lines);
    void setHeight(double mm) { rect.setHeight(mm); }
    // Height of one line slot (whole height for a single line).
    double linePitch() const;
};

struct Band {
    enum class Kind { ReportTitle, MasterData, Footer };

    QString name;
    Kind kind = Kind::MasterData;
    double height = 0;       // mm
    bool allowSplit = false; // may continue on the next pages when taller than the room left
    QList<ReportObject> objects;

    void setHeight(double mm) { height = mm; }
};

struct ReportPage {
    QString name;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm
    QList<ReportObject> objects;       // placed on every sheet made from this page
    QList<Band> bands;                 // printed in order, once each

    QSizeF paperSize() const;     // mm, oriented
    QSizeF printableSize() const; // mm, inside the margins
    void setOrientation(QPageLayout::Orientation o) { orientation = o; }
};

// One sheet of a prepared report; items are absolute in its printable area.
struct PreparedPage {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;
    QList<ReportObject> items;

    QSizeF paperSize() const;
    QSizeF printableSize() const;
    const ReportObject* find(const QString& name) const; // first item of that name
    QList<const ReportObject*> findAll(const QString& name) const;
};

struct PreparedReport {
    QString name;
    QList<PreparedPage> pages;

    // Every line of every item of that name, page after page.
    QStringList linesOf(const QString& name) const;
};

class Report {
public:
    Report() = default;
    explicit Report(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    QList<ReportPage>& pages() { return pages_; }
    const QList<ReportPage>& pages() const { return pages_; }
    ReportPage& addPage(const ReportPage& page);

    // nullptr when the template has no such object / band / page.
    ReportObject* findObject(const QString& name);
    const ReportObject* findObject(const QString& name) const;
    Band* findBand(const QString& name);
    ReportPage* findPage(const QString& name);

    // Lays the template out into sheets; nothing is kept between calls.
    PreparedReport prepare(const QDateTime& now) const;
    PreparedReport prepare() const; // at the clock's current time

private:
    QString name_;
    QList<ReportPage> pages_;
};

} // namespace orv::report
