// The attendance export: the grid of one employee's year and its file.
#include "SummaryRules.h"

#include "archives/AttendanceArchive.h"
#include "archives/SpreadsheetExport.h"
#include "archives/TableFile.h"
#include "archives/Text.h"

#include <array>

namespace orv {

// Column 0 is the 1-based row number: row 0 shows "1". Column n shows AttendanceExport[n - 1] for
// that record, converted from Cp1252. A row or column out of range gives an empty string.
// `scratch` is storage that exportCell can fill, and it lives only for this call.
QString AttendanceGrid::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= qsizetype(records.size()) || column < 0 || column >= AttendanceGridColumnCount)
        return {};
    if (column == 0)
        return QString::number(row + 1);
    QByteArray scratch;
    return fromCp1252(exportCell(AttendanceExport[size_t(column - 1)], records[size_t(row)].view(), scratch));
}

// The grid is cleared first, so a failed open leaves it empty. The archive is closed whatever
// readAll returns, and readAll's status is the result.
Status loadAttendanceGrid(const QString& folder, QStringView codFisc, QStringView year, AttendanceGrid& grid)
{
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
    // A grid with no records still gets designRows blank rows in the file.
    if (grid.records.empty()) {
        for (int i = 0; i < grid.designRows; ++i)
            writer.addRow(std::span<const QByteArrayView>());
    }
    // One array of views is refilled for each record and handed to the writer before the next
    // record overwrites it. `name` is storage that exportCell can write into.
    std::array<QByteArrayView, AttendanceExport.size()> cells;
    QByteArray name;
    for (const AttendanceRecord& r : grid.records) {
        const AttendanceView op = r.view();
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = exportCell(AttendanceExport[c], op, name);
        writer.addRow(cells);
    }
    return writer.finish();
}

Status writeAttendanceExportXlsx(const QString& path, const AttendanceGrid& grid)
{
    std::vector<TableColumn> columns;
    for (const auto& c : AttendanceExport)
        columns.push_back({QString::fromUtf16(c.file.title), c.file.width / 7.0}); // pixels to characters
    XlsxTableWriter writer(path, QString::fromLatin1(AttendanceExportSheet), columns);
    std::vector<TableCell> row(AttendanceExport.size());
    QByteArray name;
    for (const AttendanceRecord& r : grid.records) {
        const AttendanceView op = r.view();
        for (size_t c = 0; c < row.size(); ++c) {
            const QByteArrayView bytes = exportCell(AttendanceExport[c], op, name);
            const Att::Field f = AttendanceExport[c].field;
            // A real date or time becomes one; anything else stays the text it was.
            const int day = f == Att::Data ? dateKey(bytes) : 0;
            // -1 marks "not a time", because 0 seconds is midnight.
            const int secs = f == Att::Ore ? timeSeconds(bytes) : -1;
            // Filled in place: a cell's text keeps its storage from row to row.
            TableCell& cell = row[c];
            // A date wins over a time, and text is the fallback. Only the member that matches the
            // kind is set.
            cell.kind = day ? TableCell::Kind::Date : secs >= 0 ? TableCell::Kind::Time : TableCell::Kind::Text;
            if (day)
                cell.value = QDate(day / 10000, day / 100 % 100, day % 100).toJulianDay();
            else if (secs >= 0)
                cell.value = secs;
            else
                assignCp1252(cell.text, bytes);
        }
        // Rows are written one record at a time.
        writer.addRow(row);
    }
    return writer.finish();
}

} // namespace orv
