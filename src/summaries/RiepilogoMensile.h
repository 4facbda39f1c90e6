#pragma once
// Every card of the archive with its worked hours for one month of the
// request's year, by surname and name; printable and exportable.
#include "Timecards.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace orv {

class ClickableImage;

class TfrmRiepilogoMensile : public QDialog {
    Q_OBJECT
public:
    TfrmRiepilogoMensile(QWidget* parent, int year, int month);

    static constexpr QSize DesignSize{1180, 720};

    const MonthlyResult& summary() const { return result_; }
    int month() const;
    QStringList printLines() const;
    QString printTitle() const;

public slots:
    void FormShow();
    void cboMeseChange();
    void btnStampaClick();
    void btnEsportaXlsxClick() { exportTo(true); }
    void btnEsportaCsvClick() { exportTo(false); }
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblInfo = nullptr;
    QLabel* titMese = nullptr;
    QLabel* lblAnno = nullptr;
    QComboBox* cboMese = nullptr;
    QTableWidget* grdDipendenti = nullptr;
    QLabel* infTotale = nullptr;
    QLabel* lblTotale = nullptr;
    QPushButton* btnEsportaXlsx = nullptr;
    QPushButton* btnEsportaCsv = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    ClickableImage* imgGuida = nullptr;

    void build();
    void exportTo(bool xlsx);

    int year_;
    MonthlyResult result_;
    bool built_ = false;
};

} // namespace orv
