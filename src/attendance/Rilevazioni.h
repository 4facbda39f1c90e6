#pragma once
// The attendance entry: one operation of one employee, made afresh by the
// clock-in for every operation and discarded when it closes.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class TfrmRilevazioni : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRilevazioni(QWidget* parent = nullptr);

    static constexpr int MaxActivity = 50;
    static constexpr int MaxNote = 40;

    QLabel* lblTitolo;
    QLabel *lblRigo01, *lblRigo02, *lblRigo03, *lblRigo04, *lblRigo05, *lblRigo06;
    // Filled by the opener before the window is shown.
    QLabel *lblCognome, *lblNome, *lblCodFisc, *lblRecapito, *lblAssunzione, *lblScadenza;
    QLabel *lblRigo09, *lblRigo10, *lblRigo11, *lblRigo12, *lblRigo13;
    QComboBox* cboOperazione;
    QComboBox* cboMensa;
    QComboBox* lstRecords; // the activities, picked from the list only
    QLineEdit* txtNote;
    QLabel *lblData, *lblOre;
    QPushButton *btnAnnulla, *btnSalva;
    // Hidden: values carried between the steps of a save.
    QLabel *lblOperazione, *lblMensa, *lblAnno;

public slots:
    void FormShow();
    void btnSalvaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace orv
