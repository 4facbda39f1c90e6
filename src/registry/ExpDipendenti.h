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

    QWidget* panContainer;
    QWidget* panTop;
    ClickableImage* cmdEsporta;
    ClickableImage* cmdGuida;
    ClickableImage* cmdEsci;
    QTableView* grdRecords;
    ExportGridModel* grid;
    QWidget* panBar;
    QLabel* panInfo;

    static QString exportPath();

public slots:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace orv
