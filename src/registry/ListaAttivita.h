#pragma once
// The activity list screen: the administrator's list of activity descriptions
// offered at the clock-in. Edits stay in the list until "Salva e chiudi".
#include "ToolDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class LineList;

class TfrmListaAttivita : public ToolDialog {
    Q_OBJECT
public:
    explicit TfrmListaAttivita(QWidget* parent = nullptr);

    static constexpr int MaxLength = 50;

public slots:
    void FormShow();
    void btnTrovaClick();
    void btnEliminaClick();
    void btnStampaClick();
    void btnChiudiClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    LineList* lstRecords = nullptr;
    QPushButton* btnElimina = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnChiudi = nullptr;
};

} // namespace orv
