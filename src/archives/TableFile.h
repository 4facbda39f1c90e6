#pragma once
// A plain table for the payroll office, written as a real XLSX workbook or as
// CSV for any spreadsheet. Texts stay texts (never a formula, leading zeros
// kept), worked time is a number of hours and minutes.
#include "Status.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace orv {

struct TableCell {
    enum class Kind { Text, Integer, Duration, Decimal };
    Kind kind = Kind::Text;
    QString text;       // Text
    qint64 value = 0;   // Integer; Duration in seconds (shown as [h]:mm, seconds dropped)
    double decimal = 0; // Decimal, shown with two decimals

    static TableCell fromText(QString t) { return {Kind::Text, std::move(t), 0, 0}; }
    static TableCell fromInt(qint64 v) { return {Kind::Integer, {}, v, 0}; }
    static TableCell fromSeconds(qint64 s) { return {Kind::Duration, {}, s, 0}; }
    static TableCell fromDecimal(double d) { return {Kind::Decimal, {}, 0, d}; }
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

} // namespace orv
