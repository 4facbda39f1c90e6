#pragma once
// The archive export screen: every card as a row of a grid, written on request
// to "Dipendenti.xls" in the program folder and offered to the spreadsheet
// application.
#include "ToolDialog.h"

class QLabel;
class QTableView;

namespace orv {

class ClickableImage;
class ExportGridModel;

class TfrmExpDipendenti : public ToolDialog {
    Q_OBJECT
public:
    explicit TfrmExpDipendenti(QWidget* parent = nullptr);

    static QString exportPath();

public slots:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* panContainer = nullptr;
    QWidget* panTop = nullptr;
    ClickableImage* cmdEsporta = nullptr;
    ClickableImage* cmdGuida = nullptr;
    ClickableImage* cmdEsci = nullptr;
    QTableView* grdRecords = nullptr;
    ExportGridModel* grid = nullptr;
    QWidget* panBar = nullptr;
    QLabel* panInfo = nullptr;
};

} // namespace orv
