#pragma once
// The employee search: criteria, the list of cards found, "Trova" in the list,
// its printout, and handing the chosen card back to the screen that opened it.
//
// HOW TO OPEN IT
//     auto* search = new orv::TfrmTrovaDipendenti(forms, this);
//     search->lblMemory->setText(QStringLiteral("dipendenti")); // or "riepilogo"
//     orv::runModal(search);
//     delete search;
// "dipendenti": a double-clicked card is loaded into forms.frmAnagrafica.
// "riepilogo": its trimmed fiscal code goes into the summary request's field
// txtTipologia, found by that object name in forms.widget(Form::MenuRiepilogo),
// so this layer needs nothing of the summaries layer (which builds on it).
// Any other word searches and lists but hands nothing back.
#include "FindInList.h"
#include "ToolDialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class Forms;
class LineList;

class TfrmTrovaDipendenti : public ToolDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaDipendenti(Forms& forms, QWidget* parent = nullptr);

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

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QLineEdit* summaryFiscalCode() const;

    Forms& forms_;
    QList<QLineEdit*> criteria_;
    FindInList finder_;
};

} // namespace orv
