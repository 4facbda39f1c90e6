#pragma once
// The summary request: year, fiscal code and interval of one employee's
// attendance. Long-lived; the windows it opens (summary view, worked hours,
// export, search) are handed what they need when they are made.
#include "SummaryRules.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class Navigator;
class ClickableImage;
class LinkLabel;

class TfrmMenuRiepilogo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMenuRiepilogo(Navigator& nav, QWidget* parent = nullptr);

    static constexpr QSize DesignSize{1180, 720};
    static inline const QColor LinkRest = QColor(0xFF, 0xFF, 0x00);    // yellow
    static inline const QColor LinkPressed = QColor(0xFF, 0xA5, 0x00); // orange

    // The request as the summary view and the export read it.
    QString codFisc() const; // trimmed txtTipologia
    QString anno() const;    // trimmed txtAnno

public slots:
    void FormShow();
    void btnVisualizzaMouseDown();
    void btnVisualizzaClick();
    void btnCodFiscClick();
    void cmdEsportaClick();
    void lnkWebClick() { cmdEsportaClick(); }
    void btnEsciClick();
    void btnOreLavorateClick();
    void btnRiepilogoMensileClick();
    void btnPresentiOraClick();
    void btnImpostazioniClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblInfo01 = nullptr;
    QLabel* lblInfo02 = nullptr;
    QLabel* lblCampo01 = nullptr;
    QLabel* lblCampo02 = nullptr;
    QLabel* lblCampo03 = nullptr;
    QLabel* titAnno = nullptr;
    QLabel* titTipologia = nullptr;
    QLineEdit* txtAnno = nullptr;
    QLineEdit* txtTipologia = nullptr;
    ClickableImage* btnCodFisc = nullptr;
    QGroupBox* grpDataInizio = nullptr;
    QGroupBox* grpDataFine = nullptr;
    QComboBox* txtGiornoInizio = nullptr;
    QComboBox* txtMeseInizio = nullptr;
    QComboBox* txtGiornoFine = nullptr;
    QComboBox* txtMeseFine = nullptr;
    QLabel* lblAnnoInizio = nullptr;
    QLabel* lblAnnoFine = nullptr;
    ClickableImage* cmdEsporta = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QLabel* lblAttendere = nullptr;
    QPushButton* btnEsci = nullptr;
    QPushButton* btnVisualizza = nullptr;
    QPushButton* btnOreLavorate = nullptr;
    QPushButton* btnRiepilogoMensile = nullptr;
    QPushButton* btnPresentiOra = nullptr;
    QPushButton* btnImpostazioni = nullptr;
    ClickableImage* imgGuida = nullptr;

    QWidget* fieldFor(RequestField f) const;
    void refuse(const RequestCheck& check);
    void copyYear();

    Navigator& nav_;
};

} // namespace orv
