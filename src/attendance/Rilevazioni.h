#pragma once
// The attendance entry: one operation of one employee, made afresh by the
// clock-in for every operation and discarded when it closes.
#include "ClockIn.h"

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
    // The greeting's band pushes the design's lower half down by this much.
    static constexpr int GreetingHeight = 96;

    // The employee whose operation this is; set by the opener before the run.
    void setIdentity(const Identity& who);

public slots:
    void FormShow();
    void btnSalvaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblTitolo = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLabel* lblRigo04 = nullptr;
    QLabel* lblRigo05 = nullptr;
    QLabel* lblRigo06 = nullptr;
    // who_ as shown.
    QLabel* lblCognome = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblCodFisc = nullptr;
    QLabel* lblRecapito = nullptr;
    QLabel* lblAssunzione = nullptr;
    QLabel* lblScadenza = nullptr;
    // Who the program takes him for and what he recorded last, above the choices.
    QLabel* lblSaluto = nullptr;
    QLabel* lblUltima = nullptr;
    QLabel* lblOggi = nullptr;
    QLabel* lblRigo09 = nullptr;
    QLabel* lblRigo10 = nullptr;
    QLabel* lblRigo11 = nullptr;
    QLabel* lblRigo12 = nullptr;
    QLabel* lblRigo13 = nullptr;
    QComboBox* cboOperazione = nullptr;
    QComboBox* cboMensa = nullptr;
    QComboBox* lstRecords = nullptr; // the activities, picked from the list only
    QLineEdit* txtNote = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblOre = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnSalva = nullptr;
    // Hidden: the operation and meal of the last save, the year of stamp_.
    QLabel* lblOperazione = nullptr;
    QLabel* lblMensa = nullptr;
    QLabel* lblAnno = nullptr;

    Identity who_;
    Stamp stamp_;      // the one reading of the clock at opening
    QDateTime opened_; // the same reading, as a wall time (EntryRules)
    EntryContext context_;
};

} // namespace orv
