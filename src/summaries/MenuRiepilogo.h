#pragma once
// The summary request: year, fiscal code and interval of one employee's
// attendance. Long-lived; the summary view and the attendance export read its
// fields while they are open above it.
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

    QLabel *lblInfo01, *lblInfo02, *lblCampo01, *lblCampo02, *lblCampo03;
    QLabel *titAnno, *titTipologia;
    QLineEdit* txtAnno;
    QLineEdit* txtTipologia;
    ClickableImage* btnCodFisc;
    QGroupBox *grpDataInizio, *grpDataFine;
    QComboBox *txtGiornoInizio, *txtMeseInizio, *txtGiornoFine, *txtMeseFine;
    QLabel *lblAnnoInizio, *lblAnnoFine;
    QLabel *lblDataInizio, *lblDataFine; // hidden: the interval ends handed to the summary view
    ClickableImage* cmdEsporta;
    LinkLabel* lnkWeb;
    QLabel* lblAttendere;
    QPushButton *btnEsci, *btnVisualizza;
    QPushButton *btnOreLavorate, *btnRiepilogoMensile, *btnPresentiOra, *btnImpostazioni;
    ClickableImage* imgGuida;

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
    QWidget* fieldFor(RequestField f) const;
    void refuse(const RequestCheck& check);
    void copyYear();

    Navigator& nav_;
};

} // namespace orv
