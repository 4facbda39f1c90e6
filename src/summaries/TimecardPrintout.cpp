/*
 * Lays out the printed attendance timecard as report pages. The day table, the totals and the list
 * of corrections are drawn as Courier New text columns padded to fixed character widths on a
 * 128-character line. prepare walks the months of the card and measures each day box and each
 * correction entry in millimetres. It fills sheets in order: days, then the totals, then the
 * corrections, then the signatures. sheetOf builds and prepares each sheet as a one-page report,
 * and the pages are concatenated; print hands the result to the report printer.
 */
#include "TimecardPrintout.h"

#include "archives/Text.h"
#include "payroll/Wording.h"
#include "platform/report/ReportPrinter.h"

namespace orv {

using report::Band;
using report::ReportObject;
using report::ReportPage;

// Fill behind the day box of each day whose restDay() is true.
const QColor TimecardPrintout::RestDayFill(0xE4, 0xE4, 0xE4);

namespace {

const QColor SlateGrey(0x70, 0x80, 0x90);
constexpr double Width = 190;     // A4 portrait inside 10 mm margins
constexpr double Printable = 269; // its height above the footer's room
// These heights both size the bands in sheetOf and budget the room in prepare, so both sides
// change together.
constexpr double TitleMm = 41, ContinuedMm = 11, SignaturesMm = 30;
constexpr double LegendMm = 4;
constexpr double CorrectionsHeadMm = 11; // the list's title and column heads

// Character columns of the day table (Courier New 7 pt: 128 to a line). The
// date leaves room for the " *" of a corrected day; two spans fill their column.
constexpr int DateW = 12, DayW = 9, SpansW = 26, FigureW = 6, Figures = 6, MealW = 5;
// With the widths above this is 12+1+9+2+26+6*7+1+5+2 = 100, so the notes get exactly the 28
// columns the assertion below requires.
constexpr int NotesAt = DateW + 1 + DayW + 2 + SpansW + Figures * (1 + FigureW) + 1 + MealW + 2;
constexpr int NotesW = 128 - NotesAt;
static_assert(NotesW >= 28); // "Permesso non retribuito 8:00"

// Character columns of the list of corrections, on the same 128.
constexpr int CorDayW = 10, CorWhatW = 44, CorReasonW = 34, CorMadeW = 16, CorWhoW = 16;
// The five columns take 120 characters and the four two-blank gaps the other 8.
static_assert(CorDayW + CorWhatW + CorReasonW + CorMadeW + CorWhoW + 4 * 2 == 128);

// The totals: two boxes of four lines, the absences in a third.
constexpr int TotalsRows = 4;
// Rows are the larger of four and the lines past the first eight, which fill the third box. For
// example, 11 lines give 3 past eight, so 4 rows; the height is then 3 mm above, 4 lines, 5 mm
// below, plus the legend when it is shown.
double totalsHeight(const QStringList& lines, bool legend)
{
    const qsizetype rows = std::max<qsizetype>(TotalsRows, lines.size() - 2 * TotalsRows);
    return 3 + rows * TimecardPrintout::LineMm + 5 + (legend ? LegendMm : 0);
}

ReportObject text(const char* name, QRectF rect, const char* family, double pt, bool bold,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString& content = {})
{
    return ReportObject::textBox(name, rect, family, pt, bold, align, content);
}

ReportObject line(const char* name, QRectF rect)
{
    ReportObject o;
    o.name = QString::fromLatin1(name);
    o.kind = ReportObject::Kind::Line;
    o.rect = rect;
    return o;
}

// Pads or truncates to exactly `width` characters, so every column starts at the same offset;
// `right` aligns figures.
QString cell(const QString& s, int width, bool right = false)
{
    return right ? s.rightJustified(width, u' ', true) : s.leftJustified(width, u' ', true);
}

// Words into lines of at most `width` characters; a word longer than that is split.
QStringList wrapWords(const QString& text, int width)
{
    QStringList out;
    QString line;
    // `word` is taken by value so an overlong word can be chopped in place below.
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += u' ' + word;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        // For example, width 5 and "abcdefghijk" emit "abcde" and "fghij", and "k" starts the next
        // line.
        while (word.size() > width) {
            out << word.left(width);
            word.remove(0, width);
        }
        line = word;
    }
    // An empty text still yields one empty line, so a column always has a row for correctionLines
    // to read.
    if (!line.isEmpty() || out.isEmpty())
        out << line;
    return out;
}

// Items joined by `sep` into lines of at most `width` characters (an item longer than that is cut).
QStringList wrap(const QStringList& items, const QString& sep, int width)
{
    QStringList out;
    for (const QString& item : items) {
        // With width 10 and ", ", "Ferie" (5) then "Malattia" gives 5+2+8 = 15, so "Malattia"
        // opens a new line instead.
        if (!out.isEmpty() && out.last().size() + sep.size() + item.size() <= width)
            out.last() += sep + item;
        else
            out << item.left(width);
    }
    return out;
}

ReportPage sheet()
{
    ReportPage page;
    page.name = QStringLiteral("Page");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    // The foot of every sheet carries the print date, below the room the bands may fill.
    page.margins = QMarginsF(10, 10, 10, 18);
    ReportObject footer = text(TimecardPrintout::Footer, QRectF(0, Printable + 2, Width, 5), "Verdana", 8, true,
                               Qt::AlignCenter, QStringLiteral("Stampa eseguita in data [DATE]"));
    footer.dateMarkers = true; // the template's own text: the print date
    footer.color = Qt::white;
    footer.fill = SlateGrey;
    page.objects.append(footer);
    return page;
}

// Only trailing blanks are removed, so the leading blanks that indent continuation lines to their
// columns stay.
QString rightTrimmed(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

} // namespace

QString TimecardPrintout::headerLine()
{
    // The heads use the same widths and gaps as dayLines, so each title sits over its column.
    QString s = cell(QStringLiteral("Data"), DateW) + u' ' + cell(QStringLiteral("Giorno"), DayW) +
                QStringLiteral("  ") + cell(QStringLiteral("Orari"), SpansW);
    for (const char* h : {"Ore", "Ord.", "Str.", "Nott.", "Fest.", "Ass."})
        s += u' ' + cell(QString::fromLatin1(h), FigureW, true);
    return s + u' ' + cell(QStringLiteral("Pasti"), MealW, true) + QStringLiteral("  ") + QStringLiteral("Note");
}

QStringList TimecardPrintout::dayLines(const Timecard& card, const WorkDay& d)
{
    // Spans and notes may each wrap; the first piece of each goes on the day's first line, the
    // rest on continuation lines.
    const QStringList spans = wrap(daySpanTexts(card, d), QStringLiteral("  "), SpansW);
    QStringList notes = absenceTexts(d.minutes);
    if (!d.holiday.isEmpty())
        notes << d.holiday;
    // Absences come first, then the holiday name, then the day's flags, all comma-joined within
    // the notes column.
    notes = wrap(notes + dayFlagTexts(d.flags), QStringLiteral(", "), NotesW);
    const PayMinutes& m = d.minutes;
    const QString date = formatDate(d.date) + (d.corrected ? QStringLiteral(" *") : QString());
    QString first = cell(date, DateW) + u' ' + cell(italianWeekday(d.date), DayW) + QStringLiteral("  ") +
                    cell(spans.value(0), SpansW);
    // Six figures, in the order of the heads: worked, ordinary, overtime, night, festive, absent
    // total.
    for (int v : {m.worked, m.ordinary, m.overtime, m.night, m.festive, m.absentTotal()})
        first += u' ' + cell(dayMinutesText(v), FigureW, true);
    first += u' ' + cell(d.meal ? QStringLiteral("1") : QString(), MealW, true) + QStringLiteral("  ") + notes.value(0);
    QStringList out{rightTrimmed(first)};
    constexpr int SpansAt = DateW + 1 + DayW + 2;
    // Continuation lines carry only spans and notes: 24 blanks reach the spans, then 100-24-26 =
    // 50 blanks reach the notes; value() gives an empty string when one list is shorter.
    for (qsizetype i = 1; i < std::max(spans.size(), notes.size()); ++i)
        out << rightTrimmed(QString(SpansAt, u' ') + cell(spans.value(i), SpansW) +
                            QString(NotesAt - SpansAt - SpansW, u' ') + notes.value(i));
    return out;
}

QStringList TimecardPrintout::totalLines(const TimecardTotals& t)
{
    const PayMinutes& m = t.minutes;
    // The first eight lines fill the two left boxes four at a time; everything after them goes to
    // the third box.
    QStringList lines{QStringLiteral("Giorni lavorati:      %1").arg(t.daysWorked),
                      QStringLiteral("Ore lavorate:         %1").arg(durationText(m.worked)),
                      QStringLiteral("Ore ordinarie:        %1").arg(durationText(m.ordinary)),
                      QStringLiteral("Ore straordinarie:    %1").arg(durationText(m.overtime)),
                      QStringLiteral("Ore notturne:         %1").arg(durationText(m.night)),
                      QStringLiteral("Ore festive:          %1").arg(durationText(m.festive)),
                      QStringLiteral("Pasti (giorni):       %1").arg(t.meals),
                      QStringLiteral("Giorni con anomalie:  %1").arg(t.anomalyDays)};
    const auto absence = [](const QString& label, int minutes) {
        return (label + u':').leftJustified(26) + durationText(minutes);
    };
    lines << absence(QStringLiteral("Ore di assenza"), m.absentTotal());
    // Codes run from 1, so code c reads absent[c-1]; codes with no minutes get no line.
    for (int c = 1; c <= AbsenceCodeCount; ++c)
        if (m.absent[size_t(c - 1)] > 0)
            lines << absence(absenceName(c), m.absent[size_t(c - 1)]);
    return lines;
}

QString TimecardPrintout::correctionsHeaderLine()
{
    return cell(QStringLiteral("Giorno"), CorDayW) + QStringLiteral("  ") +
           cell(QStringLiteral("Correzione"), CorWhatW) + QStringLiteral("  ") +
           cell(QStringLiteral("Motivo"), CorReasonW) + QStringLiteral("  ") +
           cell(QStringLiteral("Data correzione"), CorMadeW) + QStringLiteral("  ") + QStringLiteral("Utente");
}

QStringList TimecardPrintout::correctionLines(const CorrectionLine& c)
{
    // A revoked correction shows "(revocata)" even if it was also not applied.
    const QString what = correctionText(c) + (!c.inForce   ? QStringLiteral(" (revocata)")
                                              : !c.applied ? QStringLiteral(" (non applicata)")
                                                           : QString());
    const QList<QStringList> columns{{formatDate(c.day)},
                                     wrapWords(what, CorWhatW),
                                     wrapWords(c.reason, CorReasonW),
                                     {c.made.toString(QStringLiteral("dd/MM/yyyy hh:mm"))},
                                     wrapWords(c.who, CorWhoW)};
    const int widths[] = {CorDayW, CorWhatW, CorReasonW, CorMadeW, CorWhoW};
    // The entry is as tall as its tallest wrapped column; shorter columns print blanks on the
    // extra rows.
    qsizetype rows = 0;
    for (const QStringList& col : columns)
        rows = std::max(rows, col.size());
    QStringList out;
    for (qsizetype r = 0; r < rows; ++r) {
        QString line;
        for (int k = 0; k < 5; ++k)
            line += (k ? QStringLiteral("  ") : QString()) + cell(columns[k].value(r), widths[k]);
        out << rightTrimmed(line);
    }
    return out;
}

namespace {

using Heading = TimecardPrintout::Heading;
using P = TimecardPrintout;
constexpr double LineMm = P::LineMm;

// What one sheet of a month holds, in this order.
struct SheetParts {
    bool first = true;       // the month's heading, else the continued one
    QList<QStringList> days; // day boxes
    QList<bool> shaded;
    // Points into the month part being laid out in prepare; null when this sheet has no totals.
    const TimecardTotals* totals = nullptr;
    bool legend = false;            // below the totals
    QList<QStringList> corrections; // entries of the month's list
    bool correctionsContinued = false;
    bool signatures = false;
};

ReportObject courier(const char* name, double y, const QStringList& lines, bool bold = false)
{
    ReportObject o = text(name, QRectF(0, y, Width, lines.size() * LineMm), "Courier New", 7, bold);
    o.setLines(lines);
    return o;
}

// Each sheet is built as its own one-page report and prepared on the spot; prepare concatenates
// the pages.
report::PreparedReport sheetOf(const Heading& h, const QString& month, const QString& period, const SheetParts& s)
{
    report::Report r(QStringLiteral("Cartellino presenze"));
    ReportPage page = sheet();
    ReportObject heads = text(P::Header, QRectF(0, 0, Width, LineMm), "Courier New", 7, true,
                              Qt::AlignLeft | Qt::AlignVCenter, P::headerLine());
    if (s.first) {
        Band title{QStringLiteral("ReportTitle"), Band::Kind::ReportTitle, TitleMm, false, {}};
        ReportObject t = text(P::Title, QRectF(0, 0, Width, 9), "Verdana", 13, true, Qt::AlignCenter,
                              QStringLiteral("CARTELLINO PRESENZE"));
        t.color = Qt::white;
        t.fill = SlateGrey;
        // On the first sheet the column heads sit at the foot of the 41 mm title band, above the
        // rule at 39.5.
        heads.rect.moveTop(35);
        title.objects = {
            t,
            text(P::Employer, QRectF(0, 11, Width, 5), "Verdana", 9, true, Qt::AlignLeft | Qt::AlignVCenter,
                 h.employer.isEmpty() ? QString() : QStringLiteral("Datore di lavoro: ") + h.employer),
            text(P::Employee, QRectF(0, 16.5, Width, 5), "Verdana", 9, true, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Dipendente: ") + h.employee),
            text(P::FiscalCode, QRectF(0, 22, Width, 5), "Verdana", 9, false, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Codice fiscale: ") + h.codFisc),
            text(P::Period, QRectF(0, 27.5, Width, 5), "Verdana", 9, false, Qt::AlignLeft | Qt::AlignVCenter, period),
            heads,
            line("linIntestazione", QRectF(0, 39.5, Width, 0))};
        page.bands.append(title);
    } else {
        // The column heads only above days: a sheet that goes on with the list of corrections has its own.
        Band title{QStringLiteral("Segue"), Band::Kind::ReportTitle, ContinuedMm, false, {}};
        heads.rect.moveTop(6);
        title.objects = {text(P::Continued, QRectF(0, 0, Width, 5), "Verdana", 9, true,
                              Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("CARTELLINO PRESENZE - %1 - %2 (segue)").arg(h.employee, month))};
        // A continued sheet that holds no days omits the heads and rule, leaving 11 mm of title
        // band.
        if (!s.days.isEmpty())
            title.objects << heads << line("linIntestazione", QRectF(0, 10.5, Width, 0));
        page.bands.append(title);
    }
    if (!s.days.isEmpty()) {
        Band body{QStringLiteral("MasterData"), Band::Kind::MasterData, 2, false, {}};
        // Day boxes stack from 1 mm, and the band ends 1 mm under the last; prepare budgets the 2
        // mm via its "- 2".
        double y = 1;
        for (qsizetype i = 0; i < s.days.size(); ++i) {
            ReportObject d = courier(P::Days, y, s.days[i]);
            if (s.shaded[i])
                d.fill = P::RestDayFill;
            body.objects.append(d);
            y += s.days[i].size() * LineMm;
        }
        body.setHeight(y + 1);
        page.bands.append(body);
    }
    if (s.totals) {
        const QStringList lines = P::totalLines(*s.totals);
        Band sums{QStringLiteral("Totali"), Band::Kind::Footer, totalsHeight(lines, s.legend), false, {}};
        sums.objects = {line("linTotali", QRectF(0, 1, Width, 0))};
        const double third = Width / 3;
        double bottom = 3;
        for (int k = 0; k < 3; ++k) {
            const QStringList part = k < 2 ? lines.mid(k * TotalsRows, TotalsRows) : lines.mid(2 * TotalsRows);
            ReportObject box =
                text(P::Totals, QRectF(k * third, 3, third, part.size() * LineMm), "Courier New", 8, true);
            box.setLines(part);
            sums.objects << box;
            // `bottom` tracks the tallest box, so the legend lands 1 mm under whichever box
            // reaches lowest.
            bottom = std::max(bottom, box.rect.bottom());
        }
        if (s.legend)
            sums.objects << text(P::Legend, QRectF(0, bottom + 1, Width, LegendMm), "Verdana", 7, false,
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 QStringLiteral("* giorno corretto dall'amministratore"));
        page.bands << sums;
    }
    if (!s.corrections.isEmpty()) {
        Band list{QStringLiteral("Correzioni"), Band::Kind::Footer, 0, false, {}};
        list.objects = {text(P::CorrectionsTitle, QRectF(0, 1, Width, 5), "Verdana", 9, true,
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Correzioni del mese") +
                                 (s.correctionsContinued ? QStringLiteral(" (segue)") : QString())),
                        courier(P::CorrectionsHeader, 6, {P::correctionsHeaderLine()}, true),
                        line("linCorrezioni", QRectF(0, 10.5, Width, 0))};
        // Entries start at 11 mm, under the title at 1 and the heads at 6; the band ends 1 mm
        // below them, matching the `CorrectionsHeadMm + 1` prepare subtracts.
        double y = CorrectionsHeadMm;
        for (const QStringList& c : s.corrections) {
            list.objects << courier(P::Corrections, y, c);
            y += c.size() * LineMm;
        }
        list.setHeight(y + 1);
        page.bands << list;
    }
    if (s.signatures) {
        Band signatures{QStringLiteral("Firme"), Band::Kind::Footer, SignaturesMm, false, {}};
        signatures.objects = {line("linFirmaDipendente", QRectF(8, 20, 72, 0)),
                              line("linFirmaDatore", QRectF(110, 20, 72, 0)),
                              text(P::SignEmployee, QRectF(8, 21, 72, 5), "Verdana", 8, false, Qt::AlignCenter,
                                   QStringLiteral("Firma del dipendente")),
                              text(P::SignEmployer, QRectF(110, 21, 72, 5), "Verdana", 8, false, Qt::AlignCenter,
                                   QStringLiteral("Firma del datore di lavoro"))};
        page.bands << signatures;
    }
    r.addPage(page);
    return r.prepare();
}

double linesHeight(const QStringList& lines) { return lines.size() * LineMm; }

} // namespace

report::PreparedReport TimecardPrintout::prepare(const TimecardResult& res, const Heading& heading)
{
    report::PreparedReport out;
    out.name = QStringLiteral("Cartellino presenze");
    const Timecard& card = res.card;
    // Tolerance on the millimetre comparisons, so an item that fits exactly is not refused through
    // rounding.
    constexpr double Fit = 1e-6;
    for (const MonthPart& part : monthParts(card)) {
        const WorkDay& firstDay = card.days[size_t(part.firstDay)];
        const WorkDay& lastDay = card.days[size_t(part.firstDay + part.dayCount - 1)];
        const QString month = italianMonth(part.month) + u' ' + QString::number(part.year);
        const QString period = QStringLiteral("Periodo: dal ") + formatDate(firstDay.date) + QStringLiteral(" al ") +
                               formatDate(lastDay.date);
        QList<QStringList> days;
        QList<bool> shaded;
        bool legend = false;
        for (int i = part.firstDay; i < part.firstDay + part.dayCount; ++i) {
            const WorkDay& d = card.days[size_t(i)];
            days << dayLines(card, d);
            shaded << d.restDay();
            legend |= d.corrected;
        }
        QList<QStringList> corrections;
        for (const CorrectionLine& c : res.corrections)
            if (const QDate on = c.listedOn.isValid() ? c.listedOn : c.day;
                on.year() == part.year && on.month() == part.month)
                corrections << correctionLines(c);
        const double totalsMm = totalsHeight(totalLines(part.totals), legend);
        // Sheets filled with whole days, then the totals (with at least one day
        // of the month above them and, without a list, the signatures below),
        // then the list of corrections; the signatures close the month, with
        // the list's last entry on their sheet.
        qsizetype nextDay = 0, nextCorrection = 0;
        bool totalsDone = false, first = true;
        while (true) {
            SheetParts s;
            s.first = first;
            // The first sheet has 269-41-2 = 226 mm for its content, a continued one 269-11-2 =
            // 256 mm.
            double room = Printable - (first ? TitleMm : ContinuedMm) - 2;
            qsizetype n = 0;
            // Only whole days are placed; a day box is never split across sheets.
            while (nextDay + n < days.size() && linesHeight(days[nextDay + n]) <= room + Fit) {
                room -= linesHeight(days[nextDay + n]);
                ++n;
            }
            // The totals are placed only once every day of the month is on a sheet, and they need
            // room for the signatures too when there is no list.
            if (!totalsDone && nextDay + n == days.size()) {
                const double after = corrections.isEmpty() ? SignaturesMm : 0;
                if (room >= totalsMm + after - Fit) {
                    totalsDone = true;
                    s.totals = &part.totals;
                    s.legend = legend;
                    room -= totalsMm;
                } else if (n > 1) {
                    --n; // the closing sheet takes the last day along
                }
            }
            s.days = days.mid(nextDay, n);
            s.shaded = shaded.mid(nextDay, n);
            nextDay += n;
            // The list follows the totals, on the same sheet when room is left.
            if (totalsDone && nextCorrection < corrections.size()) {
                double listRoom = room - CorrectionsHeadMm - 1;
                qsizetype k = 0;
                while (nextCorrection + k < corrections.size() &&
                       linesHeight(corrections[nextCorrection + k]) <= listRoom + Fit) {
                    listRoom -= linesHeight(corrections[nextCorrection + k]);
                    ++k;
                }
                // The last entry goes along with the signatures when they do not fit
                // below it (unless it is all this sheet would hold).
                if (nextCorrection + k == corrections.size() && listRoom < SignaturesMm - Fit && k > 0 &&
                    (k > 1 || s.totals || !s.days.isEmpty()))
                    --k;
                if (k > 0) {
                    s.corrections = corrections.mid(nextCorrection, k);
                    s.correctionsContinued = nextCorrection > 0;
                    nextCorrection += k;
                    room -= CorrectionsHeadMm + 1;
                    for (const QStringList& c : s.corrections)
                        room -= linesHeight(c);
                }
            }
            // The month ends only when the totals and every entry are placed and the signatures
            // fit; otherwise another continued sheet follows.
            const bool done = totalsDone && nextCorrection == corrections.size() && room >= SignaturesMm - Fit;
            s.signatures = done;
            out.pages += sheetOf(heading, month, period, s).pages;
            first = false;
            if (done)
                break;
        }
    }
    return out;
}

bool TimecardPrintout::print(QWidget* parent, const TimecardResult& r, const Heading& heading)
{
    // Returns what printReport returns for the prepared pages.
    return report::printReport(prepare(r, heading), parent);
}

} // namespace orv
