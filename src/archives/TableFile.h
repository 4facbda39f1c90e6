#pragma once
// A plain table for the payroll office, written as a real XLSX workbook or as
// CSV for any spreadsheet. Texts stay texts (never a formula, leading zeros
// kept), worked time is a number of hours and minutes.
#include "Status.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace orv {

struct TableCell {
    enum class Kind { Text, Integer, Duration, Decimal, Date, Time };
    Kind kind = Kind::Text;
    QString text;       // Text
    qint64 value = 0;   // Integer; Duration in seconds (shown as [h]:mm, seconds dropped); Date as a Julian
                        // day; Time in seconds of the day (shown as hh:mm:ss)
    double decimal = 0; // Decimal, shown with two decimals

    static TableCell fromText(QString t) { return {Kind::Text, std::move(t), 0, 0}; }
    static TableCell fromInt(qint64 v) { return {Kind::Integer, {}, v, 0}; }
    static TableCell fromSeconds(qint64 s) { return {Kind::Duration, {}, s, 0}; }
    static TableCell fromDecimal(double d) { return {Kind::Decimal, {}, 0, d}; }
    static TableCell fromDate(QDate d) { return {Kind::Date, {}, d.toJulianDay(), 0}; } // shown as dd/mm/yyyy
    static TableCell fromTime(int secondsOfDay) { return {Kind::Time, {}, secondsOfDay, 0}; }
};

struct TableColumn {
    QString title;
    double width; // in characters
};

struct Table {
    QString sheet; // the worksheet's name (XLSX)
    std::vector<TableColumn> columns;
    std::vector<std::vector<TableCell>> rows;
};

// UTF-8 with byte-order mark, ";" between cells, CRLF after every row, a cell
// quoted when it holds ";", a quote or a line break, decimal comma, and an
// apostrophe before a text starting with "=", "+", "-" or "@".
QByteArray tableCsv(const Table& table);

// Both replace `path` whole, or leave it as it was and say why.
[[nodiscard]] Status writeTableCsv(const QString& path, const Table& table);
[[nodiscard]] Status writeTableXlsx(const QString& path, const Table& table);

class XlsxSheetStream;

// An XLSX worksheet written a row at a time: the rows stream into the workbook
// (XlsxStream.h), deflated as they go on a second thread, so memory stays flat
// at any size; a table of a few rows makes the same bytes as writeTableXlsx.
// The file replaces `path` only at finish(); until then, and after any
// failure, the old file stays.
class XlsxTableWriter {
public:
    XlsxTableWriter(const QString& path, const QString& sheet, std::span<const TableColumn> columns);
    ~XlsxTableWriter();
    XlsxTableWriter(const XlsxTableWriter&) = delete;
    XlsxTableWriter& operator=(const XlsxTableWriter&) = delete;

    void addRow(std::span<const TableCell> cells);
    [[nodiscard]] Status finish();

private:
    std::unique_ptr<XlsxSheetStream> d;
};

} // namespace orv
