#pragma once
// The employee search: criteria, the list of cards found, "Trova" in the list,
// its printout, and handing the chosen card back to the screen that opened it.
//
// HOW TO OPEN IT
//     orv::runModal<orv::TfrmTrovaDipendenti>(this, [&](orv::TfrmTrovaDipendenti& search) {
//         search.setMode(orv::TfrmTrovaDipendenti::Mode::Dipendenti); // or Riepilogo
//         connect(&search, &orv::TfrmTrovaDipendenti::cardChosen, ...); // or fiscalCodeChosen
//     });
// Dipendenti: a double-clicked card's position number goes out through cardChosen.
// Riepilogo: its trimmed fiscal code goes out through fiscalCodeChosen.
// Free (the default): searches and lists but hands nothing back.
#include "FindInList.h"
#include "ResultList.h"
#include "ToolDialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class LineList;

class TfrmTrovaDipendenti : public ToolDialog {
    Q_OBJECT
public:
    // Who opened the search, shown in lblMemory as "dipendenti" or "riepilogo".
    enum class Mode { Free, Dipendenti, Riepilogo };

    explicit TfrmTrovaDipendenti(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

    // The ten criteria fields in the order of SearchFields.
    QList<QLineEdit*> criteria() const { return criteria_; }

public slots:
    void FormShow();
    void btnCercaMouseDown();
    void btnCercaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();
    void btnChiudiClick();

signals:
    // The chosen card's position number (from 1), in Dipendenti mode.
    void cardChosen(qint64 number);
    // The chosen card's trimmed fiscal code, in Riepilogo mode.
    void fiscalCodeChosen(const QString& codFisc);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void showResults(QStringList lines);
    ResultControls results_; // txtTrova, btnTrova, lstRecords, btnChiudi, btnStampa
    // Criteria panel.
    QWidget* panAvvio = nullptr;
    QLineEdit* txtCognome = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtComuneNasc = nullptr;
    QLineEdit* txtComuneRes = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtIva = nullptr;
    QLineEdit* txtUfficio = nullptr;
    QLineEdit* txtMansioni = nullptr;
    QLineEdit* txtQualifiche = nullptr;
    QLineEdit* txtNote = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnCerca = nullptr;
    QLabel* lblAttendere = nullptr;
    QLabel* lblConta = nullptr;
    QLabel* lblMemory = nullptr;
    // Results panel.
    QWidget* panContainer = nullptr;
    QLabel* lblTrovate = nullptr;

    Mode mode_ = Mode::Free;
    QList<QLineEdit*> criteria_;
    FindInList finder_;
};

} // namespace orv
