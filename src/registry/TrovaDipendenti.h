#pragma once
// The employee search: criteria, the list of cards found, "Trova" in the list,
// its printout, and handing the chosen card back to the screen that opened it.
//
// HOW TO OPEN IT
//     auto* search = new orv::TfrmTrovaDipendenti(this);
//     search->setMode(orv::TfrmTrovaDipendenti::Mode::Dipendenti); // or Riepilogo
//     connect(search, &orv::TfrmTrovaDipendenti::cardChosen, ...);  // or fiscalCodeChosen
//     orv::runModal(search);
//     delete search;
// Dipendenti: a double-clicked card's position number goes out through cardChosen.
// Riepilogo: its trimmed fiscal code goes out through fiscalCodeChosen.
// Free (the default): searches and lists but hands nothing back.
#include "FindInList.h"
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

    // Criteria panel.
    QWidget* panAvvio;
    QLineEdit* txtCognome;
    QLineEdit* txtNome;
    QLineEdit* txtComuneNasc;
    QLineEdit* txtComuneRes;
    QLineEdit* txtCodFisc;
    QLineEdit* txtIva;
    QLineEdit* txtUfficio;
    QLineEdit* txtMansioni;
    QLineEdit* txtQualifiche;
    QLineEdit* txtNote;
    QPushButton* btnAnnulla;
    QPushButton* btnCerca;
    QLabel* lblAttendere;
    QLabel* lblConta;
    QLabel* lblMemory;

    // Results panel.
    QWidget* panContainer;
    QLineEdit* txtTrova;
    QPushButton* btnTrova;
    LineList* lstRecords;
    QLabel* lblTrovate;
    QPushButton* btnChiudi;
    QPushButton* btnStampa;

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
    Mode mode_ = Mode::Free;
    QList<QLineEdit*> criteria_;
    FindInList finder_;
};

} // namespace orv
