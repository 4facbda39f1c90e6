#pragma once
// The grid of the archive export screen: one row per card, 26 columns (the row
// number and 25 card texts). Rows are kept as the card's Windows-1252 bytes and
// decoded only when shown or exported, so a large archive stays small in memory.
#include "archives/EmployeeRecord.h"
#include "archives/SpreadsheetExport.h"

#include <QAbstractTableModel>
#include <array>
#include <vector>

namespace orv {

class ExportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DesignRows = 10;

    explicit ExportGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // One card's exported texts, trimmed, in Windows-1252, with where each ends.
    using Cells = std::array<QByteArrayView, EmployeeExport.size()>;
    struct PackedRow {
        QByteArray text;
        std::array<quint16, EmployeeExport.size()> end{};
    };
    static PackedRow packCard(const EmployeeView& card);
    // Replaces the design rows with the cards, in file order.
    void setCards(std::vector<PackedRow> rows);

    // The trimmed texts of columns 1 to 25 of one row: one data row of the file.
    QStringList exportRow(int row) const;
    // The same cells as the file's bytes; a design row has empty cells.
    Cells exportCells(int row) const;
    QString cell(int row, int column) const;

private:
    std::vector<PackedRow> rows_; // empty: the design rows are shown
};

// The export click: every row of the grid, as shown, to the spreadsheet at `path`.
Status writeEmployeeExport(const QString& path, const ExportGridModel& grid);
// The same rows as an XLSX workbook: texts stay texts, dates are dates.
Status writeEmployeeExportXlsx(const QString& path, const ExportGridModel& grid);
inline constexpr const char* EmployeeXlsxFile = "Dipendenti.xlsx";

} // namespace orv
