#pragma once
// The grid of the archive export screen: one row per card, 26 columns (the row
// number and 25 card texts). Rows are kept as the card's Windows-1252 bytes and
// decoded only when shown or exported, so a large archive stays small in memory.
#include "archives/EmployeeRecord.h"
#include "archives/SpreadsheetExport.h"
#include "archives/TableFile.h"
#include "platform/Background.h"

#include <QAbstractTableModel>
#include <array>
#include <memory>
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
    // The rows are never changed once set: a writer on another thread reads
    // them through a model of its own while the window keeps showing them.
    using SharedRows = std::shared_ptr<const std::vector<PackedRow>>;
    SharedRows cards() const { return rows_; }
    void shareCards(SharedRows rows);

    // The trimmed texts of columns 1 to 25 of one row: one data row of the file.
    QStringList exportRow(int row) const;
    // The same cells as the file's bytes; a design row has empty cells.
    Cells exportCells(int row) const;
    QString cell(int row, int column) const;

private:
    const std::vector<PackedRow>& rows() const { return *rows_; }
    SharedRows rows_ = std::make_shared<const std::vector<PackedRow>>(); // empty: the design rows are shown
};

// The export click: every row of the grid, as shown, to the spreadsheet at `path`.
// With `cancel`, a cancelled flag stops the writing and leaves any old file as it was.
Status writeEmployeeExport(const QString& path, const ExportGridModel& grid, const CancelFlag* cancel = nullptr);
// The same rows as an XLSX workbook: texts stay texts, dates are dates.
Status writeEmployeeExportXlsx(const QString& path, const ExportGridModel& grid, const CancelFlag* cancel = nullptr);
inline constexpr const char* EmployeeXlsxFile = "Dipendenti.xlsx";

} // namespace orv
