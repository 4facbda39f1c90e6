#pragma once
// The timecard of one employee over the interval of the summary request: a
// line per calendar day with the spans worked, the hours, meals and
// anomalies, the totals, "Trova", the printed timecard and the exports.
#include "payroll/Timecards.h"

#include "SummaryWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv {

class ClickableImage;

class TfrmOreLavorate : public QDialog {
    Q_OBJECT
public:
    TfrmOreLavorate(QWidget* parent, QString codFisc, QDate start, QDate end);

    static constexpr QSize DesignSize{1180, 720};

    const TimecardResult& timecard() const { return result_; }
    QString employee() const; // the name printed and exported

public slots:
    void FormShow();
    void btnTrovaClick();
    void btnStampaClick();
    void btnEsportaXlsxClick() { exportTo(true); }
    void btnEsportaCsvClick() { exportTo(false); }
    void btnCorreggiClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblTipologia = nullptr;
    QLabel* titTipologia = nullptr;
    SearchStrip strip_; // lblRigo01, lblRigo02, txtTrova, btnTrova
    QTableWidget* grdGiorni = nullptr;
    QLabel* lblLegenda = nullptr; // "* giorno corretto dall'amministratore", when a day is marked
    QLabel* infIntervallo = nullptr;
    QLabel* lblIntervallo = nullptr;
    QLabel* infGiorni = nullptr;
    QLabel* lblGiorni = nullptr;
    QLabel* infOre = nullptr;
    QLabel* lblOre = nullptr;
    QLabel* infPasti = nullptr;
    QLabel* lblPasti = nullptr;
    QLabel* infAnomalie = nullptr;
    QLabel* lblAnomalie = nullptr;
    QPushButton* btnEsportaXlsx = nullptr;
    QPushButton* btnEsportaCsv = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    QPushButton* btnCorreggi = nullptr;
    ClickableImage* imgGuida = nullptr;

    void exportTo(bool xlsx);
    Status loadTimecard();    // reads the timecard and fills the grid and totals; the settings' status
    void correctDay(int row); // the correction window for the grid's row

    QString codFisc_;
    QDate start_, end_;
    TimecardResult result_;
    PayrollSettings pay_;
    bool built_ = false;
};

} // namespace orv
