#pragma once
// The employee card screen: one card at a time, paging through the archive,
// new card, save, card printout, folder and attached files, and the doors to
// the registry's tools. A long-lived window: shown and hidden, never destroyed.
//
// The windows that land a card here (search, expired contracts) announce it;
// their opener connects that to loadPosition(n) (n is the 1-based position number).
// Field texts: fieldText/setFieldText by field; the controls are found by name.
#include "archives/EmployeeRecord.h"
#include "platform/report/Report.h"
#include "registry/SchedaRules.h"

#include <QWidget>

#include <array>
#include <optional>
#include <span>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class ClickableImage;
class DesignPanel;
class Navigator;
class StatusHints;

// The files attached to a card (record fields 41 to 46), in slot order.
struct Attachments {
    std::array<QString, 3> files;
    std::array<QString, 3> descriptions;
};

class TfrmAnagrafica : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1016;
    static constexpr int ClientHeight = 713;
    static inline const QString ReadyText = QStringLiteral("Pronto per salvare una nuova scheda...");

    explicit TfrmAnagrafica(Navigator& nav, QWidget* parent = nullptr);

    // Loads the card with this position number (1-based) as the navigation
    // commands do. On a failure shows the archive message and returns false.
    bool loadPosition(qint64 number);

    QString fieldText(Emp::Field f) const; // as the control holds it, untrimmed
    void setFieldText(Emp::Field f, const QString& text);
    CardText cardText() const;

    // The card on screen: its position number (1-based), none for a new card.
    std::optional<qint64> position() const { return position_; }
    const Attachments& attachments() const { return attachments_; }

    // The card printout's template, filled anew at every print.
    report::Report repScheda;

public slots:
    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdCartellaClick();
    void cmdFileClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdScadutiClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnCodFiscClick();
    void btnIvaClick();
    void btnEmailClick();
    void btnIbanClick();
    void btnCartaClick();
    void btnAttivitaClick();
    void btnSbloccaClick();
    void btnPasswordClick();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    struct FieldRow;   // one card field: record field, control, caption, limit, place, keys
    struct CommandRow; // one picture command: member, name, picture, place, hint, slot
    static std::span<const FieldRow> fieldRows();
    static std::span<const CommandRow> commandRows();
    static const FieldRow* rowOf(Emp::Field f);
    // The control that shows a card field (1 to 40: edits, the two province
    // lists, the password; 41 to 46: the hidden attachment labels).
    QWidget* fieldControl(Emp::Field f) const;
    QString* attachmentOf(Emp::Field f);
    const QString* attachmentOf(Emp::Field f) const { return const_cast<TfrmAnagrafica*>(this)->attachmentOf(f); }
    QLabel* attachmentLabelOf(Emp::Field f) const;

    // Card fields, in record order.
    QLineEdit* txtCognome = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtSesso = nullptr;
    QLineEdit* txtDataNasc = nullptr;
    QLineEdit* txtComuneNasc = nullptr;
    QComboBox* txtProvNasc = nullptr;
    QLineEdit* txtIva = nullptr;
    QLineEdit* txtIndirizzo = nullptr;
    QLineEdit* txtCap = nullptr;
    QLineEdit* txtComuneRes = nullptr;
    QComboBox* txtProvRes = nullptr;
    QLineEdit* txtStato = nullptr;
    QLineEdit* txtFamiliari = nullptr;
    QLineEdit* txtRecapito = nullptr;
    QLineEdit* txtTelCasa = nullptr;
    QLineEdit* txtTelCel = nullptr;
    QLineEdit* txtTelUff = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtQualifiche = nullptr;
    QLineEdit* txtIban = nullptr;
    QLineEdit* txtIntestatario = nullptr;
    QLineEdit* txtBanca = nullptr;
    QLineEdit* txtCarta = nullptr;
    QLineEdit* txtScadeCarta = nullptr;
    QLineEdit* txtPagamento = nullptr;
    QLineEdit* txtUfficio = nullptr;
    QLineEdit* txtMansioni = nullptr;
    QLineEdit* txtNote = nullptr;
    QLineEdit* txtTipoDoc = nullptr;
    QLineEdit* txtNumDoc = nullptr;
    QLineEdit* txtEnteRil = nullptr;
    QLineEdit* txtDataRil = nullptr;
    QLineEdit* txtDataSca = nullptr;
    QLineEdit* txtContratto = nullptr;
    QLineEdit* txtCompensi = nullptr;
    QLineEdit* txtAssunzione = nullptr;
    QLineEdit* txtScadenza = nullptr;
    QLineEdit* txtPassword = nullptr;
    // Display copies of attachments_ (hidden) and of position_.
    QLabel* lblFile01 = nullptr;
    QLabel* lblFile02 = nullptr;
    QLabel* lblFile03 = nullptr;
    QLabel* lblDesc01 = nullptr;
    QLabel* lblDesc02 = nullptr;
    QLabel* lblDesc03 = nullptr;
    QLabel* lblPosizione = nullptr;
    QLabel* panInfo = nullptr;
    // Toolbar.
    ClickableImage* cmdNuovo = nullptr;
    ClickableImage* cmdSalva = nullptr;
    ClickableImage* cmdTrova = nullptr;
    ClickableImage* cmdCartella = nullptr;
    ClickableImage* cmdFile = nullptr;
    ClickableImage* cmdStampa = nullptr;
    ClickableImage* cmdPrimo = nullptr;
    ClickableImage* cmdIndietro = nullptr;
    ClickableImage* cmdAvanti = nullptr;
    ClickableImage* cmdUltimo = nullptr;
    ClickableImage* cmdEsporta = nullptr;
    ClickableImage* cmdScaduti = nullptr;
    ClickableImage* cmdGuida = nullptr;
    ClickableImage* cmdEsci = nullptr;
    // Beside the fields.
    ClickableImage* btnCodFisc = nullptr;
    ClickableImage* btnIva = nullptr;
    ClickableImage* btnEmail = nullptr;
    ClickableImage* btnIban = nullptr;
    ClickableImage* btnCarta = nullptr;
    ClickableImage* btnSblocca = nullptr;
    QPushButton* btnAttivita = nullptr;
    QPushButton* btnPassword = nullptr;
    StatusHints* hints = nullptr;

    void build();
    void navigate(NavCommand command);
    void fill(const EmployeeRecord& record, qint64 position);
    void showPosition(std::optional<qint64> number);
    void showFailure(const CheckFailure& failure);

    Navigator& nav_;
    std::optional<qint64> position_;
    Attachments attachments_;
    DesignPanel* panel_ = nullptr;
};

} // namespace orv
