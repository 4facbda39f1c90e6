/*
 * Builds an HTML table with the Office namespaces that a spreadsheet opens as a worksheet, either
 * whole in memory or streamed through SpreadsheetWriter. Every path appends the head (sheet name,
 * then bold captions with widths), then the rows, then the tail. Rows go through appendRow, which
 * sizes the buffer for the worst case, writes each cell with its markup bytes turned into
 * entities, and shrinks the buffer to what was written. The writer keeps one buffer, hands it to
 * the file once it reaches 1 MiB, and keeps the first failure so later writes are skipped. finish
 * must come last: it closes the table and commits.
 */
#include "SpreadsheetExport.h"

#include "AtomicFile.h"
#include "Text.h"

#include <cstring>

namespace orv {

namespace {

// The 28 head fragments, with the worksheet name between the two halves.
// clang-format off
constexpr char kHeadBeforeName[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>";
// Ends by opening the header row, which appendHead closes after the captions.
constexpr char kHeadAfterName[] =
    "</x:Name>"
    "<x:WorksheetOptions>"
    "<x:Selected/>"
    "<x:Panes>"
    "<x:Pane>"
    "<x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane>"
    "</x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions>"
    "</x:ExcelWorksheet>"
    "</x:ExcelWorksheets>"
    "</x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head>"
    "<body>"
    "<table x:str>"
    "<tr>";
// clang-format on
constexpr char kTail[] = "</table></body></html>";

constexpr char kCellStart[] = "<td style=\"text-align: left;\">";
constexpr char kCellEnd[] = "</td>";

// What each byte of a cell becomes: nothing for a byte copied as it is.
struct Escape {
    const char* text = nullptr;
    int size = 0;
};
// Every entry defaults to a null text, so only these four bytes are replaced and all others are
// copied in runs.
constexpr std::array<Escape, 256> kEscapes = [] {
    std::array<Escape, 256> t{};
    t[u'&'] = {"&amp;", 5};
    t[u'<'] = {"&lt;", 4};
    t[u'>'] = {"&gt;", 4};
    t[u'"'] = {"&quot;", 6};
    return t;
}();
// The longest entity, "&quot;", so six bytes per input byte is the most any text can grow to.
constexpr int kMaxEscape = 6;

template <size_t N>
inline char* put(char* d, const char (&lit)[N])
{
    // N counts the literal's terminating NUL, so "<tr>" (N = 5) copies 4 bytes and moves d forward
    // by 4.
    std::memcpy(d, lit, N - 1);
    return d + (N - 1);
}

// Copies runs of plain bytes whole and swaps the four markup bytes for their entities.
inline char* putEscaped(char* d, QByteArrayView text)
{
    // Read as unsigned so that bytes from 0x80 up index entries 128-255 of the table and never a
    // negative slot.
    auto* s = reinterpret_cast<const unsigned char*>(text.data());
    auto* const e = s + text.size();
    while (s < e) {
        const unsigned char* run = s;
        while (s < e && !kEscapes[*s].text)
            ++s;
        std::memcpy(d, run, size_t(s - run));
        d += s - run;
        // The inner loop stops either at the end or on a byte that has an entity.
        if (s < e) {
            const Escape& x = kEscapes[*s++];
            std::memcpy(d, x.text, size_t(x.size));
            d += x.size;
        }
    }
    return d;
}

// Room a row of `cells` may take at most.
inline qsizetype rowRoom(qsizetype cells, qsizetype textBytes)
{
    // The 4 and 5 cover "<tr>" and "</tr>"; sizeof counts each literal's NUL, so a cell costs 31 +
    // 6 = 37 bytes, a little over. Two cells holding 3 bytes in all reserve 9 + 74 + 18 = 101.
    return 4 + 5 + cells * qsizetype(sizeof(kCellStart) + sizeof(kCellEnd)) + textBytes * kMaxEscape;
}

// Appends one row through `cell(i)`, which gives the Windows-1252 bytes of cell i.
template <class Cell>
void appendRow(QByteArray& out, qsizetype columns, qsizetype textBytes, const Cell& cell)
{
    const qsizetype start = out.size();
    out.resize(start + rowRoom(columns, textBytes));
    char* d = out.data() + start;
    d = put(d, "<tr>");
    for (qsizetype i = 0; i < columns; ++i) {
        d = put(d, kCellStart);
        d = putEscaped(d, cell(i));
        d = put(d, kCellEnd);
    }
    d = put(d, "</tr>");
    out.resize(d - out.constData());
}

void appendEscaped(QByteArray& out, QStringView text)
{
    const QByteArray bytes = toCp1252(text);
    const qsizetype start = out.size();
    // Same worst-case sizing as appendRow: reserve six bytes per byte, then cut back to the end
    // pointer putEscaped returns.
    out.resize(start + bytes.size() * kMaxEscape);
    out.resize(putEscaped(out.data() + start, bytes) - out.constData());
}

void appendHead(QByteArray& out, QStringView sheet, std::span<const ColumnHead> cols)
{
    out.append(kHeadBeforeName);
    appendEscaped(out, sheet);
    out.append(kHeadAfterName);
    for (const ColumnHead& c : cols) {
        out.append("<td style=\"text-align: left; font-weight: bold;\" width=");
        // The width goes in as a plain decimal attribute value.
        out.append(QByteArray::number(c.width));
        out.append('>');
        appendEscaped(out, QStringView(c.title));
        out.append("</td>");
    }
    out.append("</tr>");
}

void appendTextRow(QByteArray& out, std::span<const QString> cells, qsizetype columns)
{
    // One slot per column, so the row always has exactly `columns` cells: texts past that are
    // ignored, and missing ones stay empty cells.
    std::vector<QByteArray> bytes(static_cast<size_t>(columns));
    qsizetype total = 0;
    for (qsizetype i = 0; i < columns && i < qsizetype(cells.size()); ++i) {
        bytes[size_t(i)] = toCp1252(cells[size_t(i)]);
        total += bytes[size_t(i)].size();
    }
    appendRow(out, columns, total, [&](qsizetype i) { return QByteArrayView(bytes[size_t(i)]); });
}

} // namespace

// A single scratch buffer is shared by all columns; each cell is decoded right away, before the
// next exportCell call can overwrite what the returned view points into.
QStringList employeeExportRow(const EmployeeView& card)
{
    QStringList out;
    QByteArray scratch;
    for (const auto& c : EmployeeExport)
        out << fromCp1252(exportCell(c, card, scratch));
    return out;
}

// The document goes to a temporary file beside the target, which takes the
// target's place at commit. This is the only code that knows how the bytes
// reach the disk.
struct SpreadsheetWriter::Impl {
    explicit Impl(const QString& path) : file(path) {}
    AtomicReplace file;
    QByteArray buf;
    qsizetype columns = 0;
    // Default-constructed, this is the no-error state that write checks.
    Status status; // the first failure; nothing is written after it

    void write(QByteArrayView bytes)
    {
        // After a failure nothing else reaches the file, so the status keeps the first error.
        if (status)
            status = file.write(bytes);
    }

    // Hands full chunks to the file; the buffer keeps its capacity.
    void flushIfLarge()
    {
        if (buf.size() < (1 << 20))
            return;
        write(buf);
        buf.resize(0);
    }
};

SpreadsheetWriter::SpreadsheetWriter(const QString& path, QStringView sheetName, std::span<const ColumnHead> columns)
    : d(std::make_unique<Impl>(path))
{
    // A failed open is only recorded; the head is still built, but write will drop it.
    d->status = d->file.open();
    d->columns = qsizetype(columns.size());
    // 2 MiB of room, twice the size at which flushIfLarge empties the buffer.
    d->buf.reserve(2 << 20);
    appendHead(d->buf, sheetName, columns);
}

SpreadsheetWriter::~SpreadsheetWriter() = default; // an uncommitted temporary goes with it

void SpreadsheetWriter::addRow(std::span<const QString> cells)
{
    appendTextRow(d->buf, cells, d->columns);
    d->flushIfLarge();
}

void SpreadsheetWriter::addRow(std::span<const QByteArrayView> cells)
{
    // Counts every given cell, even those past the column count, so the estimate can only be too
    // large.
    qsizetype total = 0;
    for (QByteArrayView c : cells)
        total += c.size();
    const qsizetype n = qsizetype(cells.size());
    // Cells past the span's end become empty cells; any cells beyond the column count are never
    // asked for.
    appendRow(d->buf, d->columns, total, [&](qsizetype i) { return i < n ? cells[size_t(i)] : QByteArrayView(); });
    d->flushIfLarge();
}

Status SpreadsheetWriter::finish()
{
    // The remaining buffer, tail included, goes out in one write; commit runs only if every write
    // so far succeeded.
    d->buf.append(kTail);
    d->write(d->buf);
    d->buf.clear();
    if (d->status)
        d->status = d->file.commit();
    return d->status;
}

QByteArray spreadsheetDocument(QStringView sheetName, std::span<const ColumnHead> columns,
                               const std::vector<QStringList>& rows)
{
    QByteArray out;
    appendHead(out, sheetName, columns);
    for (const QStringList& r : rows)
        appendTextRow(out, std::span<const QString>(r.data(), r.size()), qsizetype(columns.size()));
    out.append(kTail);
    return out;
}

Status writeSpreadsheet(const QString& path, QStringView sheetName, std::span<const ColumnHead> columns,
                        const std::vector<QStringList>& rows)
{
    SpreadsheetWriter w(path, sheetName, columns);
    for (const QStringList& r : rows)
        w.addRow(r);
    return w.finish();
}

} // namespace orv
