#pragma once
// The archive export screen: every card as a row of a grid, written on request
// to "Dipendenti.xls" or "Dipendenti.xlsx" in the program folder and offered
// to the spreadsheet application. Reading and writing run off the window's thread.
#include "ToolDialog.h"
#include "archives/Status.h"

class QLabel;
class QTableView;

namespace orv {

class CancelFlag;
class ClickableImage;
class ExportGridModel;

class TfrmExpDipendenti : public ToolDialog {
    Q_OBJECT
public:
    explicit TfrmExpDipendenti(QWidget* parent = nullptr);

    static QString exportPath();
    static QString xlsxPath();

    static inline const QString ReadingText = QStringLiteral("Lettura dell'archivio in corso...");
    static inline const QString WritingText = QStringLiteral("Esportazione dei dati in corso...");

public slots:
    void FormShow();
    void cmdEsportaClick();
    void cmdEsportaXlsxClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* panContainer = nullptr;
    QWidget* panTop = nullptr;
    ClickableImage* cmdEsportaXlsx = nullptr;
    ClickableImage* cmdEsporta = nullptr;
    ClickableImage* cmdGuida = nullptr;
    ClickableImage* cmdEsci = nullptr;
    QTableView* grdRecords = nullptr;
    ExportGridModel* grid = nullptr;
    QWidget* panBar = nullptr;
    QLabel* panInfo = nullptr;

    using Writer = Status (*)(const QString&, const ExportGridModel&, const CancelFlag*);
    void exportTo(const QString& path, Writer write);
};

} // namespace orv
