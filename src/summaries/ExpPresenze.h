#pragma once
// The attendance export: one employee's year in a grid, written on request to
// "Presenze.xls" or "Presenze.xlsx" in the program folder. Made afresh by the
// summary request. Reading the year and writing the file run off the window's
// thread.
#include "SummaryRules.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace orv {

class ClickableImage;
class AttendanceGridModel;
class StatusHints;

class TfrmExpPresenze : public QDialog {
    Q_OBJECT
public:
    // The year `anno` of the employee with fiscal code `codFisc` (both trimmed).
    TfrmExpPresenze(QWidget* parent, QString codFisc, QString anno);

    static constexpr QSize ClientSize{862, 560};

    // The grid as shown: "N." and the eight export cells of every row.
    const AttendanceGrid& grid() const;
    QString cell(int row, int column) const;

public slots:
    void FormShow();
    void cmdEsportaClick() { exportTo(Format::Xls); }
    void cmdEsportaXlsxClick() { exportTo(Format::Xlsx); }
    void cmdGuidaClick();
    void cmdEsciClick() { close(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ClickableImage* cmdEsporta = nullptr;
    ClickableImage* cmdEsportaXlsx = nullptr;
    ClickableImage* cmdGuida = nullptr;
    ClickableImage* cmdEsci = nullptr;
    QTableView* grdRecords = nullptr;
    QLabel* panInfo = nullptr;
    StatusHints* hints = nullptr;

    enum class Format { Xls, Xlsx };
    void exportTo(Format format);

    QString codFisc_, anno_;
    AttendanceGridModel* model_ = nullptr;
    bool filled_ = false;
    bool readFailed_ = false; // the grid is not the file: nothing may be exported
};

} // namespace orv
