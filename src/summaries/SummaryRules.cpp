/*
 * Checks a summary request and builds an employee's attendance summary for a date interval.
 * buildSummary opens the archive for a code and year and scans it, converting each in-range record
 * into a fixed-layout Windows-1252 line stored in SummaryLines. It then names the employee from
 * the last record listed. The same lines feed the case-folded search and the printout. The
 * attendance grid and its spreadsheet export read whole archives through the same archive type.
 */
#include "SummaryRules.h"

#include "archives/AttendanceArchive.h"
#include "archives/RecordFile.h"
#include "archives/SpreadsheetExport.h"
#include "archives/Text.h"

#include <QDate>
#include <array>
#include <cstring>

namespace orv {

// Month names and numbers in calendar order; the lists and the name lookup below all walk this one
// table.
const MonthItem SummaryMonths[12] = {
    {u"Gennaio", 1}, {u"Febbraio", 2}, {u"Marzo", 3},     {u"Aprile", 4},   {u"Maggio", 5},    {u"Giugno", 6},
    {u"Luglio", 7},  {u"Agosto", 8},   {u"Settembre", 9}, {u"Ottobre", 10}, {u"Novembre", 11}, {u"Dicembre", 12},
};

QStringList summaryMonthItems()
{
    QStringList out;
    for (const MonthItem& m : SummaryMonths)
        out << QString::fromUtf16(m.name);
    return out;
}

QStringList summaryDayItems()
{
    QStringList out;
    for (int d = 1; d <= 31; ++d)
        out << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    return out;
}

// Names are compared trimmed and without ASCII case; no match returns 0.
int summaryMonthNumber(QStringView text)
{
    const QString t = asciiLower(trimmed(text));
    for (const MonthItem& m : SummaryMonths)
        if (t == asciiLower(QString::fromUtf16(m.name)))
            return m.number;
    return 0;
}

// Exactly two digits from 01 to 31 after trimming.
bool isSummaryDayItem(QStringView text)
{
    const QString t = trimmed(text);
    if (t.size() != 2 || !IsStrANumber(t))
        return false;
    const int d = t.toInt();
    return d >= 1 && d <= 31;
}

namespace {

// Any dates already in so_far are kept in the refusal.
RequestCheck refuse(RequestCheck::Kind kind, const QString& text, RequestField focus, const RequestCheck& so_far = {})
{
    RequestCheck r = so_far;
    r.kind = kind;
    r.text = text;
    r.focus = focus;
    return r;
}

// The year and the fiscal code, shared by both requests. The fiscal code names
// a file, so it must be letters and digits only before anything is opened.
bool checkYearAndCode(const QString& anno, const QString& tipologia, RequestCheck& out)
{
    // A four-digit year is required before the 16-character code.
    if (anno.size() != 4 || !IsStrANumber(anno)) {
        out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::AnnoQuattroCifre), RequestField::Anno);
        return false;
    }
    if (tipologia.size() != 16) {
        out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::CodFiscSediciCifre),
                     RequestField::Tipologia);
        return false;
    }
    // Only upper-case A-Z and digits pass, so a lower-case code is refused, not folded.
    for (QChar c : tipologia)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::CodFiscCaratteri),
                         RequestField::Tipologia);
            return false;
        }
    return true;
}

QString buildDate(QStringView day, QStringView month, QStringView year)
{
    const int m = summaryMonthNumber(month);
    if (m == 0)
        return {};
    return trimmed(day) + u'/' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + u'/' + trimmed(year);
}

const QString kValida = QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");

} // namespace

RequestCheck checkSummaryRequest(const SummaryRequestInput& in)
{
    RequestCheck r;
    if (!checkYearAndCode(in.anno, in.tipologia, r))
        return r;
    using K = RequestCheck::Kind;
    struct Required {
        const QString* text;
        const char16_t* message;
        RequestField focus;
    };
    const Required required[] = {
        {&in.giornoInizio,
         u"Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.",
         RequestField::GiornoInizio},
        {&in.meseInizio, u"Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.",
         RequestField::MeseInizio},
        {&in.giornoFine, u"Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.",
         RequestField::GiornoFine},
        {&in.meseFine, u"Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.",
         RequestField::MeseFine},
    };
    for (const Required& q : required)
        if (trimmed(*q.text).isEmpty())
            return refuse(K::Warning, QString::fromUtf16(q.message), q.focus);

    r.dataInizio = buildDate(in.giornoInizio, in.meseInizio, in.annoInizio);
    if (!IsDate(r.dataInizio))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data ") + trimmed(r.dataInizio) +
                          QStringLiteral(" di inizio intervallo non esiste.\n\n") + kValida,
                      RequestField::GiornoInizio, r);
    r.dataFine = buildDate(in.giornoFine, in.meseFine, in.annoFine);
    if (!IsDate(r.dataFine))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data ") + trimmed(r.dataFine) +
                          QStringLiteral(" di fine intervallo non esiste.\n\n") + kValida,
                      RequestField::GiornoFine, r);
    if (parseDate(r.dataInizio) > parseDate(r.dataFine))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data di fine intervallo (") + trimmed(r.dataFine) +
                          QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") +
                          trimmed(r.dataInizio) +
                          QStringLiteral(").\n\nPer poter visualizzare il riepilogo è necessario indicare un "
                                         "intervallo di tempo valido."),
                      RequestField::None, r);
    return r;
}

RequestCheck checkExportRequest(const QString& anno, const QString& tipologia)
{
    RequestCheck r;
    checkYearAndCode(anno, tipologia, r);
    return r;
}

// ---- summary ---------------------------------------------------------------

namespace {

// Sixty-four blanks built at compile time as the source for padding. The static_assert in
// putPadded keeps every width within them.
constexpr auto kBlanks = [] {
    std::array<char, 64> b{};
    b.fill(' ');
    return b;
}();

template <size_t N>
inline char* putLiteral(char* dst, const char (&lit)[N])
{
    // The literal's terminating NUL is not copied, and the returned pointer points just past its
    // text.
    std::memcpy(dst, lit, N - 1);
    return dst + (N - 1);
}

// The trimmed field, cut or filled with blanks to exactly W bytes, by copies of
// a fixed size: the field's bytes from its start (W never exceeds its capacity,
// so the copy stays in the field), then W blanks from where its text ends; what
// lands past W is overwritten by the rest of the line.
template <Att::Field F, int W>
inline char* putPadded(char* dst, const char* rec)
{
    constexpr FieldDef def = AttendanceView::def(F);
    static_assert(W <= def.capacity() && W <= int(kBlanks.size()));
    // text.data() equals start only when the trimmed text has no leading blanks; that picks the
    // fast copy.
    const char* start = rec + def.offset + 1;
    const QByteArrayView text = trimmedBytes(fieldBytes(rec, def));
    const qsizetype n = qMin<qsizetype>(text.size(), W);
    if (text.data() == start)
        std::memcpy(dst, start, W);
    else
        std::memcpy(dst, text.data(), size_t(n)); // leading blanks: rare
    // With text "AB" and W 5, five field bytes are copied, then five blanks from byte 2. The
    // result is "AB" plus three blanks within W, and two blanks past W that the next part
    // overwrites.
    std::memcpy(dst + n, kBlanks.data(), W);
    return dst + W;
}

// The last field, trimmed, as long as it is.
template <Att::Field F>
inline char* putRest(char* dst, const char* rec)
{
    constexpr FieldDef def = AttendanceView::def(F);
    const char* start = rec + def.offset + 1;
    const QByteArrayView text = trimmedBytes(fieldBytes(rec, def));
    // The fast path copies the whole capacity, but the pointer advances only by the trimmed
    // length, so the trailing bytes lie past the line's end.
    if (text.data() == start)
        std::memcpy(dst, start, size_t(def.capacity()));
    else
        std::memcpy(dst, text.data(), size_t(text.size()));
    // The line's length is set by the trimmed Note text alone.
    return dst + text.size();
}

} // namespace

char* writeSummaryLine(char* d, const AttendanceView& op)
{
    using namespace SummaryLinePart;
    // The buffer must hold the fixed part, the full Note capacity that putRest may copy, and the
    // blanks the last padded field may write past its end.
    static_assert(SummaryLineRoom >= SummaryLineFixed + AttendanceView::def(Att::Note).capacity() + AttivitaWidth);
    const char* r = op.data();
    // The parts go Data, Ore, Operazione, Mensa, Attivita, then Note; the caller must give
    // SummaryLineRoom bytes. The line is not NUL-terminated.
    d = putLiteral(d, Data);
    d = putPadded<Att::Data, DataWidth>(d, r);
    d = putLiteral(d, Ore);
    d = putPadded<Att::Ore, OreWidth>(d, r);
    d = putLiteral(d, Operazione);
    d = putPadded<Att::Operazione, OperazioneWidth>(d, r);
    d = putLiteral(d, Mensa);
    d = putPadded<Att::Mensa, MensaWidth>(d, r);
    d = putLiteral(d, Attivita);
    d = putPadded<Att::Attivita, AttivitaWidth>(d, r);
    d = putLiteral(d, Note);
    return putRest<Att::Note>(d, r);
}

QString summaryLine(const AttendanceView& op)
{
    char buf[SummaryLineRoom];
    // The line is built on the stack and decoded from Windows-1252.
    return fromCp1252(QByteArrayView(buf, writeSummaryLine(buf, op) - buf));
}

void SummaryLines::reserve(qsizetype lines) { views_.reserve(size_t(lines)); }

// i must lie in 0..size()-1.
QString SummaryLines::at(qsizetype i) const { return fromCp1252(views_[size_t(i)]); }

QStringList SummaryLines::toList() const
{
    QStringList out;
    out.reserve(size());
    for (QByteArrayView v : views_)
        out << fromCp1252(v);
    return out;
}

void SummaryLines::clear()
{
    views_.clear();
    blocks_.clear();
    used_ = BlockBytes;
}

QString summaryEmployee(const AttendanceView& op)
{
    // Surname, name and code appear as the view returns them, with no trimming here.
    return op.Cognome() + u' ' + op.Nome() + QStringLiteral(" (codice fiscale: ") + op.CodFisc() + u')';
}

QString summaryInterval(QStringView start, QStringView end)
{
    // Both ends are trimmed and set between fixed words and triple blanks.
    return QStringLiteral("Dal   ") + trimmed(start) + QStringLiteral("   al   ") + trimmed(end);
}

SummaryResult buildSummary(const QString& folder, QStringView codFisc, QStringView year, QStringView start,
                           QStringView end)
{
    SummaryResult r;
    // This default name stays when the interval is bad, the archive fails, or no line is listed.
    r.employee = QString::fromUtf16(SummaryText::NessunDipendente);
    const QByteArray s = toCp1252(start), e = toCp1252(end);
    // A key of 0 means the text is not a date, so the whole request stops with BadFormat.
    const int from = summaryDateKey(s), to = summaryDateKey(e);
    if (from == 0 || to == 0) {
        r.status = {IoError::BadFormat, QStringLiteral("interval ends are not dates")};
        return r;
    }
    AttendanceArchive archive(folder, codFisc, year);
    r.status = archive.open();
    if (!r.status)
        return r;
    // Room is reserved for every record, the most that can be listed.
    r.lines.reserve(archive.count());
    constexpr FieldDef dateField = AttendanceView::def(Att::Data);
    qint64 lastListed = -1;
    // Operations of one day follow one another: a date already read is not parsed again.
    char prevDate[dateField.width] = {};
    int prevKey = 0;
    r.status = archive.scan([&](const AttendanceView& op, qint64 pos) {
        const char* date = op.data() + dateField.offset;
        int key = prevKey;
        // A date whose bytes match the previous record's reuses the previous key, including 0.
        // Runs of unreadable dates are therefore still counted one by one.
        if (std::memcmp(date, prevDate, sizeof prevDate) != 0) {
            key = summaryDateKey(fieldBytes(op.data(), dateField));
            std::memcpy(prevDate, date, sizeof prevDate);
            prevKey = key;
        }
        // An unreadable date is counted and skipped, and the scan goes on.
        if (key == 0) {
            ++r.unreadable;
            return true;
        }
        // Both interval ends are inclusive.
        if (key < from || key > to)
            return true;
        // beginLine gives SummaryLineRoom bytes, and endLine takes the line's end pointer.
        r.lines.endLine(writeSummaryLine(r.lines.beginLine(SummaryLineRoom), op));
        lastListed = pos;
        return true;
    });
    archive.close();
    // The employee as the last line listed names him.
    if (lastListed >= 0) {
        RecordFile file(archive.path(), AttendanceRecord::Size);
        AttendanceRecord last;
        if (file.open() && file.read(lastListed, last.data()))
            r.employee = summaryEmployee(last.view());
    }
    return r;
}

QString unreadableNotice(qint64 count)
{
    // One operation takes the singular wording; any other count is put into the plural one.
    if (count == 1)
        return QStringLiteral("Attenzione: un'operazione dell'archivio non è stata inclusa nel riepilogo perché "
                              "la sua data non è leggibile.");
    return QStringLiteral("Attenzione: %1 operazioni dell'archivio non sono state incluse nel riepilogo perché "
                          "la loro data non è leggibile.")
        .arg(count);
}

// ---- search ----------------------------------------------------------------

namespace {
// Lines and key are Windows-1252 bytes; only A-Z fold to lower case.
bool containsFolded(QByteArrayView item, QByteArrayView lowerKey)
{
    // An empty key matches nothing, and a line shorter than the key cannot hold it.
    if (lowerKey.isEmpty() || item.size() < lowerKey.size())
        return false;
    const qsizetype last = item.size() - lowerKey.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype j = 0;
        for (; j < lowerKey.size(); ++j) {
            char c = item[i + j];
            // Only A-Z are folded. Bytes above 127 compare exactly, so accented letters match only
            // in the same case.
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
            if (c != lowerKey[j])
                break;
        }
        if (j == lowerKey.size())
            return true;
    }
    return false;
}
} // namespace

qsizetype summaryFindNext(const SummaryLines& lines, qsizetype selected, QStringView key, QString& lastKey)
{
    const QString lower = asciiLower(key);
    // A key with a character the code page cannot hold is in no line.
    const QByteArray bytes = toCp1252(lower);
    // A key that does not survive the round trip through the code page has a character no line can
    // hold.
    const bool representable = fromCp1252(bytes) == lower;
    const qsizetype n = lines.size();
    qsizetype found = -1;
    if (n > 0 && representable) {
        // With the same key and a valid selection, the search starts after the selection and
        // wraps. For n 5 and selected 3, lines go 4, 0, 1, 2, 3, so the selected line is tried
        // last. Otherwise the search starts at 0.
        const bool again = lower == lastKey && selected >= 0 && selected < n;
        for (qsizetype k = 0; k < n && found < 0; ++k) {
            const qsizetype i = again ? (selected + 1 + k) % n : k;
            if (containsFolded(lines.bytesAt(i), bytes))
                found = i;
        }
    }
    // The key is stored even when nothing is found or it cannot be encoded. The function returns
    // -1 when no line matches.
    lastKey = lower;
    return found;
}

QString& summaryLastKey()
{
    // One key for the whole process, created on first use.
    static QString key;
    return key;
}

// ---- printout --------------------------------------------------------------

QString summaryPrintTitle(QStringView employee)
{
    // The employee text is trimmed after the fixed title.
    return QStringLiteral("Riepilogo presenze del dipendente ") + trimmed(employee);
}

QStringList summaryPrintLines(const QStringList& lines, QStringView interval, QStringView total)
{
    // The given lines are copied; the rule, interval and total are appended to the copy.
    QStringList out = lines;
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimmed(interval)
        << QStringLiteral("TOTALE OPERAZIONI:  ") + trimmed(total);
    return out;
}

// ---- attendance export -----------------------------------------------------

QString AttendanceGrid::cell(qsizetype row, int column) const
{
    // Any row or column out of range gives an empty cell.
    if (row < 0 || row >= qsizetype(records.size()) || column < 0 || column >= AttendanceGridColumnCount)
        return {};
    if (column == 0)
        return QString::number(row + 1);
    QByteArray scratch;
    return fromCp1252(exportCell(AttendanceExport[size_t(column - 1)], records[size_t(row)].view(), scratch));
}

Status loadAttendanceGrid(const QString& folder, QStringView codFisc, QStringView year, AttendanceGrid& grid)
{
    // The records are cleared first, so a failed open leaves the grid empty.
    grid.records.clear();
    AttendanceArchive archive(folder, codFisc, year);
    Status st = archive.open();
    if (!st)
        return st;
    st = archive.readAll(grid.records);
    archive.close();
    return st;
}

Status writeAttendanceExport(const QString& path, const AttendanceGrid& grid)
{
    SpreadsheetWriter writer(path, QString::fromLatin1(AttendanceExportSheet), AttendanceExportColumns);
    // With no records, designRows empty rows are written so the sheet keeps its designed size.
    if (grid.records.empty()) {
        for (int i = 0; i < grid.designRows; ++i)
            writer.addRow(std::span<const QByteArrayView>());
    }
    std::array<QByteArrayView, AttendanceExport.size()> cells;
    QByteArray name;
    for (const AttendanceRecord& r : grid.records) {
        const AttendanceView op = r.view();
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = exportCell(AttendanceExport[c], op, name);
        writer.addRow(cells);
    }
    // The writer's finish status is what reports a failed export.
    return writer.finish();
}

} // namespace orv
