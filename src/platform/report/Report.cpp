/*
 * Lays a template out into prepared sheets. Report::prepare runs one Layout per template page, and
 * all of them append to the same PreparedReport. A Layout keeps a cursor down the current sheet's
 * printable height and places the bands in order. Whenever a band does not fit, it opens a new
 * sheet and copies the page objects onto it. A splittable band is cut only between the line slots
 * of its multi-line boxes, and each fragment becomes a separate item under the box's name, which
 * linesOf joins back together.
 */
#include "Report.h"

#include "archives/Text.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace orv::report {

namespace {

// Room kept for rounding so a band exactly as tall as the page still fits.
constexpr double Epsilon = 1e-6;

// QPageSize gives portrait dimensions, so landscape swaps them: A4 becomes 297 x 210 mm.
QSizeF orientedSize(QPageSize::PageSizeId paper, QPageLayout::Orientation o)
{
    const QSizeF s = QPageSize(paper).size(QPageSize::Millimeter);
    return o == QPageLayout::Landscape ? s.transposed() : s;
}

// Clamped at zero, so margins wider than the paper give an empty area instead of a negative one.
// A4 landscape with 10 mm margins leaves 277 x 190 mm.
QSizeF insideMargins(const QSizeF& paper, const QMarginsF& m)
{
    return {std::max(0.0, paper.width() - m.left() - m.right()), std::max(0.0, paper.height() - m.top() - m.bottom())};
}

QString substitute(const ReportObject& o, const QDateTime& now)
{
    QString text = o.text;
    // The '[' check skips both replacements when there can be no marker. Boxes without dateMarkers
    // keep even a literal [DATE].
    if (o.dateMarkers && text.contains(QLatin1Char('['))) {
        text.replace(QStringLiteral("[DATE]"), formatDate(now.date()));
        text.replace(QStringLiteral("[TIME]"), formatTime(now.time()));
    }
    return text;
}

bool isMultiLine(const ReportObject& o)
{
    // A box with a single line is treated like any other object: it is never cut and is placed
    // whole in one fragment.
    return o.kind == ReportObject::Kind::Text && o.text.contains(QLatin1Char('\n'));
}

class Layout {
public:
    // The printable height is taken once per template page, so every sheet made from it has the
    // same height.
    Layout(const ReportPage& page, const QDateTime& now, PreparedReport& out)
        : page_(page), now_(now), out_(out), height_(page.printableSize().height())
    {
    }

    void run()
    {
        newSheet();
        for (const Band& band : page_.bands)
            placeBand(band);
    }

private:
    void newSheet()
    {
        PreparedPage sheet;
        sheet.paper = page_.paper;
        sheet.orientation = page_.orientation;
        sheet.margins = page_.margins;
        // Page objects are copied onto each new sheet at their own rect, since that rect is
        // already relative to the printable area.
        for (const ReportObject& o : page_.objects)
            sheet.items.append(item(o, o.rect));
        out_.pages.append(sheet);
        cursor_ = 0;
    }

    ReportObject item(const ReportObject& o, const QRectF& rect) const
    {
        ReportObject it = o;
        it.rect = rect;
        // Markers are replaced at each placement, so every sheet and fragment shows the same time,
        // now_.
        it.text = substitute(o, now_);
        return it;
    }

    void placeBand(const Band& band)
    {
        // There are three cases. The band may fit the room left. It may be unable to split, so it
        // starts a fresh sheet unless the cursor is already at the top, and may run past the
        // bottom. Otherwise it is split across sheets.
        const double room = height_ - cursor_;
        if (band.height <= room + Epsilon) {
            placeWhole(band, 0, band.height);
            return;
        }
        if (!band.allowSplit) {
            if (cursor_ > 0)
                newSheet();
            placeWhole(band, 0, band.height); // taller than a sheet: clipped by the paper
            return;
        }
        splitBand(band);
    }

    // Places the part [from, to) of a band (band coordinates) at the cursor.
    void placeWhole(const Band& band, double from, double to)
    {
        // dy maps band coordinate `from` onto the cursor.
        const double dy = cursor_ - from;
        for (const ReportObject& o : band.objects)
            out_.pages.last().items.append(item(o, o.rect.translated(0, dy)));
        cursor_ += to - from;
    }

    void splitBand(const Band& band)
    {
        // Lines of each multi-line box already placed on earlier sheets.
        QList<int> placedLines(band.objects.size(), 0);
        // Marks objects without line slots that are already placed, so each one appears on one
        // sheet only.
        QList<bool> placedWhole(band.objects.size(), false);
        double consumed = 0;
        for (;;) {
            const double room = height_ - cursor_;
            // The rest fits, so the last fragment takes every line and object still unplaced.
            if (band.height - consumed <= room + Epsilon) {
                placeFragment(band, consumed, band.height, placedLines, placedWhole, true);
                cursor_ += band.height - consumed;
                return;
            }
            double end = consumed + room;
            // Pull the cut up to the top of the first slot that would be cut in two.
            for (const ReportObject& o : band.objects) {
                if (!isMultiLine(o))
                    continue;
                const double pitch = o.linePitch();
                if (pitch <= 0)
                    continue;
                const int n = o.text.count(QLatin1Char('\n')) + 1;
                // firstOut is the index of the slot containing end. Epsilon keeps an end lying on
                // a slot boundary, give or take rounding, from pulling the cut up one slot.
                // Example: on the listing after its 8 mm title, 182 mm remain; with a pitch of
                // about 3.392 mm, 182 / 3.392 is about 53.6, so slot 53 is hit and its top, about
                // 179.8 mm, becomes the cut, leaving 53 lines on the first sheet.
                const double firstOut = std::floor((end - o.rect.top()) / pitch + Epsilon);
                if (firstOut >= 0 && firstOut < n) {
                    const double slotTop = o.rect.top() + firstOut * pitch;
                    if (slotTop < end - Epsilon)
                        end = std::max(slotTop, consumed);
                }
            }
            // Not even one whole slot fits. A sheet that already holds something gives way to a
            // new sheet. At the top of a sheet a new one would not help, so the slot is cut at the
            // bottom.
            if (end <= consumed + Epsilon) {
                if (cursor_ > 0) { // nothing fits in what is left: start a fresh sheet
                    newSheet();
                    continue;
                }
                end = consumed + room; // a slot taller than a sheet: cut it anyway
            }
            placeFragment(band, consumed, end, placedLines, placedWhole, false);
            consumed = end;
            // A non-final fragment fills its sheet. The cursor is not advanced here because
            // newSheet resets it.
            newSheet();
        }
    }

    void placeFragment(const Band& band, double from, double to, QList<int>& placedLines, QList<bool>& placedWhole,
                       bool last)
    {
        const double dy = cursor_ - from;
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject& o = band.objects[i];
            if (!isMultiLine(o)) {
                // A non-final fragment skips objects starting at or below the cut; they belong to
                // a later sheet, and the last fragment places any still left. An object starting
                // above the cut is placed whole, even if it reaches past the cut.
                if (placedWhole[i] || (!last && o.rect.top() >= to - Epsilon))
                    continue;
                out_.pages.last().items.append(item(o, o.rect.translated(0, dy)));
                placedWhole[i] = true;
                continue;
            }
            const QStringList all = o.text.split(QLatin1Char('\n'));
            const double pitch = o.linePitch();
            int first = placedLines[i];
            int count = 0;
            // Takes the lines whose slot bottoms lie within `to`. In the last fragment every
            // remaining line is taken.
            while (first + count < all.size()) {
                const double bottom = o.rect.top() + (first + count + 1) * pitch;
                if (!last && bottom > to + Epsilon)
                    break;
                ++count;
            }
            // A box with no lines in this fragment adds no item, so no empty box is drawn.
            if (count == 0)
                continue;
            ReportObject part = o;
            part.text = all.mid(first, count).join(QLatin1Char('\n'));
            // A box continued from an earlier sheet is clamped to `from`, which lands at the
            // cursor. A box starting inside the fragment keeps its own top.
            const double top = std::max(from, o.rect.top() + first * pitch);
            QRectF r(o.rect.left(), top + dy, o.rect.width(), count * pitch);
            out_.pages.last().items.append(item(part, r));
            placedLines[i] = first + count;
        }
    }

    const ReportPage& page_;
    QDateTime now_;
    PreparedReport& out_;
    double height_;
    double cursor_ = 0;
};

} // namespace

ReportObject ReportObject::textBox(const char* name, QRectF rect, const char* family, double points, bool bold,
                                   Qt::Alignment align, const QString& text)
{
    ReportObject o;
    o.name = QString::fromLatin1(name);
    o.rect = rect;
    o.fontFamily = QString::fromLatin1(family);
    o.pointSize = points;
    o.bold = bold;
    o.alignment = align;
    o.text = text;
    return o;
}

QStringList ReportObject::lines() const
{
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

// An empty list gives empty text, which lines() turns back into no lines rather than one empty
// line.
void ReportObject::setLines(const QStringList& l) { text = l.join(QLatin1Char('\n')); }

double ReportObject::linePitch() const
{
    // Empty text counts as one line, so the pitch is the whole height. A zero height gives pitch
    // 0, which splitBand skips.
    const int n = text.isEmpty() ? 1 : int(text.count(QLatin1Char('\n'))) + 1;
    return rect.height() / n;
}

QSizeF ReportPage::paperSize() const { return orientedSize(paper, orientation); }
QSizeF ReportPage::printableSize() const { return insideMargins(paperSize(), margins); }
QSizeF PreparedPage::paperSize() const { return orientedSize(paper, orientation); }
QSizeF PreparedPage::printableSize() const { return insideMargins(paperSize(), margins); }

const ReportObject* PreparedPage::find(const QString& name) const
{
    for (const ReportObject& o : items)
        if (o.name == name)
            return &o;
    return nullptr;
}

QList<const ReportObject*> PreparedPage::findAll(const QString& name) const
{
    QList<const ReportObject*> found;
    for (const ReportObject& o : items)
        if (o.name == name)
            found.append(&o);
    return found;
}

QStringList PreparedReport::linesOf(const QString& name) const
{
    QStringList lines;
    for (const PreparedPage& p : pages)
        for (const ReportObject* o : p.findAll(name))
            lines += o->lines();
    return lines;
}

ReportPage& Report::addPage(const ReportPage& page)
{
    pages_.append(page);
    return pages_.last();
}

ReportObject* Report::findObject(const QString& name)
{
    // Delegates to the const search, so both overloads find the same object.
    return const_cast<ReportObject*>(std::as_const(*this).findObject(name));
}

const ReportObject* Report::findObject(const QString& name) const
{
    // Page objects are searched before band objects, page by page, and the first match wins; a
    // duplicate name reaches only the first object.
    for (const ReportPage& p : pages_) {
        for (const ReportObject& o : p.objects)
            if (o.name == name)
                return &o;
        for (const Band& b : p.bands)
            for (const ReportObject& o : b.objects)
                if (o.name == name)
                    return &o;
    }
    return nullptr;
}

Band* Report::findBand(const QString& name)
{
    for (ReportPage& p : pages_)
        for (Band& b : p.bands)
            if (b.name == name)
                return &b;
    return nullptr;
}

ReportPage* Report::findPage(const QString& name)
{
    for (ReportPage& p : pages_)
        if (p.name == name)
            return &p;
    return nullptr;
}

PreparedReport Report::prepare(const QDateTime& now) const
{
    PreparedReport out;
    out.name = name_;
    for (const ReportPage& page : pages_)
        Layout(page, now, out).run();
    return out;
}

PreparedReport Report::prepare() const { return prepare(Clock::now()); }

} // namespace orv::report
