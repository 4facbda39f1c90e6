#pragma once
// The payroll settings: employer, weekly ordinary hours, night window and
// patron saint's day, kept in the data folder and replaced whole on saving.
#include "archives/PayrollSettings.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class TfrmImpostazioni : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImpostazioni(QWidget* parent);

    static constexpr QSize DesignSize{640, 400};

public slots:
    void btnSalvaClick();

private:
    void load();

    QLineEdit *txtRagioneSociale, *txtOreSettimanali, *txtNotteDalle, *txtNotteAlle, *txtPatrono;
    QPushButton *btnSalva, *btnAnnulla;
};

} // namespace orv
