/*
 * Turns a Table into CSV bytes or an XLSX workbook and writes either one to a path. CSV is built
 * whole in memory: a header of escaped titles, then each row's cells formatted by kind, joined
 * with ';' and ended with CRLF, then encoded as UTF-8 behind a byte-order mark and handed to
 * replaceFile. XLSX forwards the columns and each row to an XlsxSheetStream, and finish must be
 * called for the file to be written.
 */
#include "TableFile.h"

#include "AtomicFile.h"
#include "Minutes.h"
#include "XlsxStream.h"

namespace orv {

namespace {

// Negative durations count as zero, and leftover seconds are dropped: 150 seconds gives 2 minutes.
qint64 wholeMinutes(qint64 seconds) { return seconds < 0 ? 0 : seconds / 60; }

QString csvText(const QString& text)
{
    QString t = text;
    // A spreadsheet would run these as formulas.
    if (!t.isEmpty() && (t[0] == u'=' || t[0] == u'+' || t[0] == u'-' || t[0] == u'@'))
        t.prepend(u'\'');
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

QString csvCell(const TableCell& c)
{
    switch (c.kind) {
    case TableCell::Kind::Text:
        return csvText(c.text);
    case TableCell::Kind::Integer:
        return QString::number(c.value);
    case TableCell::Kind::Duration:
        return durationText(wholeMinutes(c.value));
    case TableCell::Kind::Decimal:
        // Two decimals, then a decimal comma: 3.456 gives "3.46" and then "3,46".
        return QString::number(c.decimal, 'f', 2).replace(u'.', u',');
    case TableCell::Kind::Date:
        return QDate::fromJulianDay(c.value).toString(QStringLiteral("dd/MM/yyyy"));
    case TableCell::Kind::Time:
        // addSecs wraps at midnight, so 90000 seconds shows as 01:00:00.
        return QTime(0, 0).addSecs(int(c.value)).toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

} // namespace

QByteArray tableCsv(const Table& table)
{
    QString out;
    const auto row = [&out](const QStringList& cells) {
        out += cells.join(u';');
        out += QStringLiteral("\r\n");
    };
    QStringList head;
    for (const TableColumn& c : table.columns)
        head << csvText(c.title);
    row(head);
    for (const auto& r : table.rows) {
        QStringList cells;
        for (const TableCell& c : r)
            cells << csvCell(c);
        row(cells);
    }
    // The three bytes are the UTF-8 byte-order mark.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

Status writeTableCsv(const QString& path, const Table& table) { return replaceFile(path, tableCsv(table)); }

XlsxTableWriter::XlsxTableWriter(const QString& path, const QString& sheet, std::span<const TableColumn> columns)
    : d(std::make_unique<XlsxSheetStream>(path, sheet, columns))
{
}

XlsxTableWriter::~XlsxTableWriter() = default;

void XlsxTableWriter::addRow(std::span<const TableCell> cells) { d->addRow(cells); }

Status XlsxTableWriter::finish() { return d->finish(); }

// Streams the table through the same writer, so the result matches a row-by-row export.
Status writeTableXlsx(const QString& path, const Table& table)
{
    XlsxTableWriter w(path, table.sheet, table.columns);
    for (const auto& r : table.rows)
        w.addRow(r);
    return w.finish();
}

} // namespace orv
