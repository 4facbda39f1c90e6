/*
 * A table model over packed rows: each card is reduced to one Windows-1252 byte string holding its
 * export cells, plus the end offset of each cell. The rows are held through a shared pointer, so a
 * background writer can read the same rows through its own model. Grid column 0 shows the row
 * number, and the later columns show the export cells. The two writers take the rows one at a time
 * from exportCells, checking for cancel before each row.
 */
#include "ExportGrid.h"

#include "archives/TableFile.h"

#include "archives/Text.h"

#include <QColor>

namespace orv {

ExportGridModel::ExportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int ExportGridModel::rowCount(const QModelIndex& parent) const
{
    // With no cards the grid still shows DesignRows blank rows. rowCount reports these to the
    // writers too, and their exportCells calls then return empty cells.
    return parent.isValid() ? 0 : (rows().empty() ? DesignRows : int(rows().size()));
}

int ExportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : EmployeeGridColumnCount;
}

ExportGridModel::PackedRow ExportGridModel::packCard(const EmployeeView& card)
{
    PackedRow row;
    row.text.reserve(400);
    QByteArray scratch;
    for (size_t c = 0; c < EmployeeExport.size(); ++c) {
        // end[c] is the running offset after cell c, so cell c runs from end[c-1], or 0 for the
        // first cell, up to end[c].
        row.text.append(exportCell(EmployeeExport[c], card, scratch));
        row.end[c] = quint16(row.text.size()); // a card is 3794 bytes: always fits
    }
    return row;
}

void ExportGridModel::setCards(std::vector<PackedRow> rows)
{
    shareCards(std::make_shared<const std::vector<PackedRow>>(std::move(rows)));
}

void ExportGridModel::shareCards(SharedRows rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

ExportGridModel::Cells ExportGridModel::exportCells(int row) const
{
    // A row out of range gives default-constructed views, that is, empty cells.
    Cells cells{};
    if (row < 0 || row >= int(rows().size()))
        return cells;
    const PackedRow& r = rows()[size_t(row)];
    quint16 from = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        // For example, ends of 5, 5 and 12 give cell 0 as bytes 0 to 5, cell 1 as empty and cell 2
        // as bytes 5 to 12.
        cells[c] = QByteArrayView(r.text).sliced(from, r.end[c] - from);
        from = r.end[c];
    }
    return cells;
}

QString ExportGridModel::cell(int row, int column) const
{
    // Column 0 is the row number, so grid column n shows export cell n-1.
    if (row < 0 || row >= int(rows().size()) || column < 1 || column >= EmployeeGridColumnCount)
        return {};
    return fromCp1252(exportCells(row)[size_t(column - 1)]);
}

QStringList ExportGridModel::exportRow(int row) const
{
    QStringList cells;
    cells.reserve(EmployeeGridColumnCount - 1);
    for (QByteArrayView c : exportCells(row))
        cells.append(fromCp1252(c));
    return cells;
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        if (rows().empty())
            return QString();
        if (index.column() == 0)
            return QString::number(index.row() + 1);
        return cell(index.row(), index.column());
    }
    return {};
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < EmployeeGridColumnCount)
        return QString::fromUtf16(gridColumn(EmployeeExport, section).title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {
bool stopped(const CancelFlag* cancel) { return cancel && cancel->cancelled(); }
// Returned on cancel as a write error with the text "cancelled".
const Status Cancelled(IoError::CannotWrite, QStringLiteral("cancelled"));
} // namespace

Status writeEmployeeExport(const QString& path, const ExportGridModel& grid, const CancelFlag* cancel)
{
    SpreadsheetWriter writer(path, QString::fromLatin1(EmployeeExportSheet), EmployeeExportColumns);
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        // Cancel is checked before each row, so a stop takes effect within one row.
        if (stopped(cancel))
            return Cancelled; // the uncommitted temporary goes with the writer
        writer.addRow(grid.exportCells(r));
    }
    return writer.finish();
}

Status writeEmployeeExportXlsx(const QString& path, const ExportGridModel& grid, const CancelFlag* cancel)
{
    std::vector<TableColumn> columns;
    for (const auto& c : EmployeeExport)
        columns.push_back({QString::fromUtf16(c.file.title), c.file.width / 7.0}); // pixels to characters
    // A date column holds a date where the card has a real one, its text otherwise.
    std::array<bool, EmployeeExport.size()> isDate{};
    for (size_t c = 0; c < EmployeeExport.size(); ++c) {
        const Emp::Field f = EmployeeExport[c].field;
        isDate[c] = f == Emp::DataNasc || f == Emp::DataSca || f == Emp::Assunzione || f == Emp::Scadenza;
    }
    XlsxTableWriter writer(path, QString::fromLatin1(EmployeeExportSheet), columns);
    std::vector<TableCell> row(EmployeeExport.size());
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        if (stopped(cancel))
            return Cancelled;
        const ExportGridModel::Cells cells = grid.exportCells(r);
        for (size_t c = 0; c < cells.size(); ++c) {
            // Filled in place: a cell's text keeps its storage from row to row.
            TableCell& cell = row[c];
            // dateKey gives 0 when there is no date. Otherwise the key is split into year
            // (key/10000), month (key/100%100) and day (key%100) and stored as a Julian day
            // number.
            const int key = isDate[c] ? dateKey(cells[c]) : 0;
            cell.kind = key ? TableCell::Kind::Date : TableCell::Kind::Text;
            if (key)
                cell.value = QDate(key / 10000, key / 100 % 100, key % 100).toJulianDay();
            else
                assignCp1252(cell.text, cells[c]);
        }
        writer.addRow(row);
    }
    return writer.finish();
}

} // namespace orv
