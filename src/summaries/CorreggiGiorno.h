#pragma once
// One day of an employee's timecard as the administrator corrects it: the
// operations recorded that day, the corrections already made, and a new
// correction (an operation added or cancelled, an absence justified, a
// correction revoked) with the day's hours before and after it, appended to
// the employee's corrections file.
#include "archives/CorrectionFile.h"
#include "archives/PayrollSettings.h"
#include "payroll/NewCorrection.h"
#include "payroll/Timecards.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace orv {

class TfrmCorreggiGiorno : public QDialog {
    Q_OBJECT
public:
    TfrmCorreggiGiorno(QWidget* parent, QString codFisc, QString employee, QDate day, PayrollSettings pay);

    static constexpr QSize DesignSize{960, 700};

    // The order of the actions in cboAzione.
    enum Action { AddOperation, CancelOperation, Absence, Revoke };

public slots:
    void btnSalvaClick();

signals:
    // A correction was written: the opener's figures are out of date.
    void correctionSaved();

private:
    // The correction the fields describe, or what is missing (an Italian sentence).
    using Proposal = CorrectionDraft;
    Proposal proposal() const;
    void load();
    void showPreview();
    void showTargets();

    QLabel *titDipendente, *titCodFisc, *titGiorno;
    QTableWidget *grdOperazioni, *grdCorrezioni;
    QComboBox* cboAzione;
    QStackedWidget* stkAzione;
    QComboBox* cboOperazione;
    QLineEdit* txtOra;
    QCheckBox* chkGiornoDopo;
    QLabel* lblDaAnnullare;
    QComboBox* cboCausale;
    QLineEdit* txtOreAssenza;
    QLabel* lblDaRevocare;
    QLineEdit* txtMotivo;
    QLabel *lblPrima, *lblPrimaOre, *lblDopo, *lblDopoOre, *lblAvviso;
    QPushButton *btnSalva, *btnChiudi;

    QString codFisc_, employee_;
    QDate day_;
    PayrollSettings pay_;
    DayCorrections record_; // what the lists show
    TimecardSource source_; // the day's walk, read once: the preview pairs it again in memory
    bool altered_ = false;  // the corrections file was changed outside the program: nothing is saved
};

} // namespace orv
