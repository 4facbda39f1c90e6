/*
 * Runs the employee card screen. build creates every field from the fieldRows table and every
 * picture command from commandRows, so a field's label, geometry, length limit, key filters, Enter
 * chain and Tab place all come from its row. fieldControl, fieldText and setFieldText reach fields
 * by Emp::Field through that same table; the six attachment fields live in attachments_, mirrored
 * in hidden labels. position_ holds the one-based number of the card on screen, or none for a new
 * card, and decides whether Save rewrites or appends; every archive access goes through
 * withArchive for one operation. Checkers, printing, attachments, search and other tools open
 * modal windows, and their results come back by signals into setFieldText or loadPosition.
 */
#include "registry/Anagrafica.h"

#include "archives/EmployeeArchive.h"
#include "archives/Text.h"
#include "checkers/Carta.h"
#include "checkers/CodFisc.h"
#include "checkers/Iban.h"
#include "checkers/PartitaIva.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Format.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/Navigator.h"
#include "platform/WidgetKit.h"
#include "platform/report/ReportPrinter.h"
#include "registry/AllegaCartella.h"
#include "registry/Cartella.h"
#include "registry/ExpDipendenti.h"
#include "registry/ListaAttivita.h"
#include "registry/Scaduti.h"
#include "registry/SchedaReport.h"
#include "registry/TrovaDipendenti.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace orv {

namespace {

const QColor TopBlue(0x9D, 0xB5, 0xCA);
const QColor PanelBlue(0xC8, 0xD6, 0xE3);
const QColor RuleBlue(0x1E, 0x5A, 0xA8);
const QColor StatusBlue(0x30, 0x30, 0xDD);
const QColor LabelInk(0x1E, 0x3F, 0x63);

// Bit flags for each field row, combined with | in the table and tested with & in build.
enum Flag : unsigned {
    Centred = 1,
    Upper = 2,   // trimmed upper case on every key release
    TrimKey = 4, // trimmed on every key release
    Digits = 8,
    Province = 16, // editable list of province codes
    Secret = 32,   // the password: read-only, masked, no highlight, no keys
};

// The choices of each province list; the static_assert below keeps the count at 112, so an edit to
// the table has to update it.
const char* const Provinces[] = {
    "AG", "AL", "AN", "AO", "AP", "AQ", "AR", "AT", "AV", "BA", "BG", "BI", "BL", "BN", "BO", "BR", "BS", "BT", "BZ",
    "CA", "CB", "CE", "CH", "CI", "CL", "CN", "CO", "CR", "CS", "CT", "CZ", "EE", "EN", "FC", "FE", "FG", "FI", "FM",
    "FO", "FR", "GE", "GO", "GR", "IM", "IS", "KR", "LC", "LE", "LI", "LO", "LT", "LU", "MB", "MC", "MD", "ME", "MI",
    "MN", "MO", "MS", "MT", "NA", "NO", "NU", "OG", "OR", "OT", "PA", "PC", "PD", "PE", "PG", "PI", "PN", "PO", "PR",
    "PT", "PU", "PV", "PZ", "RA", "RC", "RE", "RG", "RI", "RM", "RN", "RO", "SA", "SI", "SO", "SP", "SR", "SS", "SV",
    "TA", "TE", "TN", "TO", "TP", "TR", "TS", "TV", "UD", "VA", "VB", "VC", "VE", "VI", "VR", "VT", "VV",
};
static_assert(std::size(Provinces) == 112);

// Loads a picture from the registry resources by base name; "salva" becomes :/registry/salva.svg.
ClickableImage* image(QWidget* parent, const char* name, const char* svg, QRect place)
{
    return makeImage(parent, QStringLiteral(":/registry/%1.svg").arg(QLatin1String(svg)), QString::fromLatin1(name),
                     place);
}

// Runs `work` on the card archive, open only for it: closed on return, before
// any message is shown.
template <class Work>
Status withArchive(Work&& work)
{
    EmployeeArchive archive;
    const Status opened = archive.open();
    // A failed open is returned as it is and work never runs; otherwise work's status is the
    // result. The archive closes when it leaves scope.
    return opened ? work(archive) : opened;
}

// Trimmed on every key release, case unchanged.
class TrimOnRelease : public QObject {
public:
    // Parented to the field, so it is destroyed with it; it filters that field's events.
    explicit TrimOnRelease(QLineEdit* field) : QObject(field), field_(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            // Writes back only when trimming changed something, so unchanged text keeps its cursor
            // and fires no extra textChanged.
            const QString t = trimmed(field_->text());
            if (t != field_->text())
                field_->setText(t);
        }
        // Returns false, so the key release still reaches the field.
        return false;
    }

private:
    QLineEdit* field_;
};

} // namespace

// The card's fields, in record order: one row per control.
struct TfrmAnagrafica::FieldRow {
    Emp::Field field;
    const char* control;
    const char* label;
    // Length limit passed to setMaxLength on the edit line.
    int max;
    // Position in the card panel, in pixels. build fixes the height at 22 and puts the label 18
    // pixels above top.
    int left, top, width;
    // Flag bits from the enum above.
    unsigned flags;
    // Exactly one of edit and list is set: edit for plain fields, list for the two province combo
    // boxes.
    QLineEdit* TfrmAnagrafica::*edit;
    QComboBox* TfrmAnagrafica::*list;
};

std::span<const TfrmAnagrafica::FieldRow> TfrmAnagrafica::fieldRows()
{
    using A = TfrmAnagrafica;
// clang-format off
#define EDIT(f, lbl, max, l, t, w, fl) {Emp::f, "txt" #f, lbl, max, l, t, w, fl, &A::txt##f, nullptr}
// LIST rows are always upper-case province lists with a null edit. Both macros derive the control
// name and member from the field, so ProvNasc gives "txtProvNasc" and &A::txtProvNasc.
#define LIST(f, lbl, max, l, t, w) {Emp::f, "txt" #f, lbl, max, l, t, w, Province | Upper, nullptr, &A::txt##f}
    // clang-format on
    static const FieldRow rows[] = {
        EDIT(Cognome, "Cognome:", 50, 76, 30, 176, 0),
        EDIT(Nome, "Nome:", 50, 263, 30, 176, 0),
        EDIT(CodFisc, "Codice fiscale:", 16, 448, 30, 164, Upper),
        EDIT(Sesso, "Sesso:", 1, 16, 74, 48, Centred | Upper),
        EDIT(DataNasc, "Data di nascita:", 10, 74, 74, 110, Centred),
        EDIT(ComuneNasc, "Comune di nascita:", 50, 194, 74, 180, 0),
        LIST(ProvNasc, "Prov.", 2, 383, 74, 56),
        EDIT(Iva, "Partita IVA:", 11, 448, 74, 164, Digits),
        EDIT(Indirizzo, "Via e numero civico:", 50, 16, 118, 230, 0),
        EDIT(Cap, "CAP:", 5, 256, 118, 78, 0),
        EDIT(ComuneRes, "Comune di residenza:", 50, 344, 118, 224, 0),
        LIST(ProvRes, "Prov.", 2, 578, 118, 61),
        EDIT(Stato, "Stato civile:", 50, 16, 162, 230, 0),
        EDIT(Familiari, "Familiari a carico:", 250, 256, 162, 383, 0),
        EDIT(Recapito, "Recapito preferenziale:", 50, 56, 230, 192, 0),
        EDIT(TelCasa, "Tel. casa:", 50, 257, 230, 192, 0),
        EDIT(TelCel, "Tel. cellulare:", 50, 459, 230, 180, 0),
        EDIT(TelUff, "Tel. ufficio:", 50, 16, 274, 150, 0),
        EDIT(Fax, "Fax:", 50, 177, 274, 150, 0),
        EDIT(Email, "E-mail:", 50, 378, 274, 234, TrimKey),
        EDIT(Qualifiche, "Qualifiche e titoli di studio:", 250, 16, 318, 623, 0),
        EDIT(Iban, "IBAN:", 27, 16, 382, 270, Upper),
        EDIT(Intestatario, "Intestatario C/C:", 50, 326, 382, 313, 0),
        EDIT(Banca, "Banca:", 50, 16, 426, 198, 0),
        EDIT(Carta, "Carta di credito n.", 50, 280, 426, 206, Digits),
        EDIT(ScadeCarta, "Scadenza:", 10, 526, 426, 113, Centred),
        EDIT(Pagamento, "Modalità di pagamento:", 120, 16, 470, 220, 0),
        EDIT(Ufficio, "Ufficio:", 50, 246, 470, 163, 0),
        EDIT(Mansioni, "Mansioni:", 120, 419, 470, 220, 0),
        EDIT(Note, "Note:", 250, 52, 514, 587, 0),
        EDIT(TipoDoc, "Tipo di documento:", 50, 708, 30, 236, 0),
        EDIT(NumDoc, "Numero:", 50, 662, 74, 282, 0),
        EDIT(EnteRil, "Ente di rilascio:", 50, 662, 118, 282, 0),
        EDIT(DataRil, "Data di rilascio:", 10, 662, 162, 135, Centred),
        EDIT(DataSca, "Data di scadenza:", 10, 809, 162, 135, Centred),
        EDIT(Contratto, "Tipologia di contratto:", 50, 710, 230, 234, 0),
        EDIT(Compensi, "Compensi pattuiti:", 120, 662, 274, 282, 0),
        EDIT(Assunzione, "Data assunzione:", 10, 662, 318, 135, Centred),
        EDIT(Scadenza, "Scadenza contratto:", 10, 809, 318, 135, Centred),
        EDIT(Password, "Password di accesso:", 14, 700, 466, 216, Centred | Secret),
    };
#undef EDIT
#undef LIST
    // Forty rows. The six attachment fields have no row and are reached through attachmentOf
    // instead.
    static_assert(std::size(rows) == 40);
    return rows;
}

const TfrmAnagrafica::FieldRow* TfrmAnagrafica::rowOf(Emp::Field f)
{
    // Linear search over the forty rows; a null result marks a field without a control row, which
    // is how callers tell the attachment fields apart.
    for (const FieldRow& r : fieldRows())
        if (r.field == f)
            return &r;
    return nullptr;
}

// The picture commands: the toolbar, then the pictures beside the fields.
struct TfrmAnagrafica::CommandRow {
    // Member that receives the ClickableImage this row creates; it is then used for the shortcut,
    // hint and connection.
    ClickableImage* TfrmAnagrafica::*member;
    const char* name;
    const char* picture;
    bool onCard; // beside a field; else on the toolbar
    QRect place;
    const char16_t* hint;
    // Each row uses a different letter, so no two commands share an Alt shortcut.
    char key; // Alt+key clicks it
    // Handler connected to the picture's clicked signal.
    void (TfrmAnagrafica::*slot)();
};

std::span<const TfrmAnagrafica::CommandRow> TfrmAnagrafica::commandRows()
{
    using A = TfrmAnagrafica;
    static const CommandRow rows[] = {
        {&A::cmdNuovo,
         "cmdNuovo",
         "nuovo",
         false,
         {24, 26, 37, 39},
         u"Prepara la schermata per la registrazione di una nuova scheda.",
         'N',
         &A::cmdNuovoClick},
        {&A::cmdSalva,
         "cmdSalva",
         "salva",
         false,
         {64, 26, 37, 39},
         u"Salva la scheda corrente in archivio.",
         'S',
         &A::cmdSalvaClick},
        {&A::cmdTrova,
         "cmdTrova",
         "trova",
         false,
         {104, 26, 37, 39},
         u"Trova una scheda in archivio.",
         'T',
         &A::cmdTrovaClick},
        {&A::cmdCartella,
         "cmdCartella",
         "cartella",
         false,
         {144, 26, 37, 39},
         u"Gestisci la cartella abbinata alla scheda corrente.",
         'C',
         &A::cmdCartellaClick},
        {&A::cmdFile,
         "cmdFile",
         "allega",
         false,
         {200, 28, 148, 32},
         u"Allega file alla scheda corrente.",
         'L',
         &A::cmdFileClick},
        {&A::cmdStampa,
         "cmdStampa",
         "stampa",
         false,
         {368, 28, 148, 32},
         u"Stampa la scheda corrente.",
         'P',
         &A::cmdStampaClick},
        {&A::cmdPrimo,
         "cmdPrimo",
         "primo",
         false,
         {538, 26, 37, 39},
         u"Visualizza la prima scheda in archivio.",
         'R',
         &A::cmdPrimoClick},
        {&A::cmdIndietro,
         "cmdIndietro",
         "indietro",
         false,
         {580, 26, 37, 39},
         u"Visualizza la scheda precedente in archivio.",
         'I',
         &A::cmdIndietroClick},
        {&A::cmdAvanti,
         "cmdAvanti",
         "avanti",
         false,
         {696, 26, 37, 39},
         u"Visualizza la scheda successiva in archivio.",
         'V',
         &A::cmdAvantiClick},
        {&A::cmdUltimo,
         "cmdUltimo",
         "ultimo",
         false,
         {738, 26, 37, 39},
         u"Visualizza l'ultima scheda in archivio.",
         'U',
         &A::cmdUltimoClick},
        {&A::cmdEsporta,
         "cmdEsporta",
         "esporta",
         false,
         {795, 26, 37, 39},
         u"Esporta le schede in archivio in un file di Microsoft Excel.",
         'E',
         &A::cmdEsportaClick},
        {&A::cmdScaduti,
         "cmdScaduti",
         "scaduti",
         false,
         {835, 26, 37, 39},
         u"Visualizza il riepilogo dei contratti scaduti.",
         'D',
         &A::cmdScadutiClick},
        {&A::cmdGuida,
         "cmdGuida",
         "guida",
         false,
         {892, 26, 37, 39},
         u"Visualizza la guida in linea.",
         'G',
         &A::cmdGuidaClick},
        {&A::cmdEsci,
         "cmdEsci",
         "esci",
         false,
         {932, 26, 37, 39},
         u"Esci da questa schermata di lavoro.",
         'X',
         &A::cmdEsciClick},
        {&A::btnCodFisc,
         "btnCodFisc",
         "controlla",
         true,
         {617, 30, 22, 22},
         u"Controlla il codice fiscale.",
         'F',
         &A::btnCodFiscClick},
        {&A::btnIva,
         "btnIva",
         "controlla",
         true,
         {617, 74, 22, 22},
         u"Controlla il numero di partita IVA.",
         'A',
         &A::btnIvaClick},
        {&A::btnEmail,
         "btnEmail",
         "email",
         true,
         {617, 274, 22, 22},
         u"Invia una e-mail all'indirizzo indicato.",
         'M',
         &A::btnEmailClick},
        {&A::btnIban, "btnIban", "controlla", true, {291, 382, 22, 22}, u"Controlla l'IBAN.", 'B', &A::btnIbanClick},
        {&A::btnCarta,
         "btnCarta",
         "controlla",
         true,
         {491, 426, 22, 22},
         u"Controlla il numero di carta di credito.",
         'K',
         &A::btnCartaClick},
        {&A::btnSblocca,
         "btnSblocca",
         "lucchetto_chiuso",
         true,
         {921, 466, 22, 22},
         u"Mostra / Nascondi la password.",
         'W',
         &A::btnSbloccaClick},
    };
    return rows;
}

TfrmAnagrafica::TfrmAnagrafica(Navigator& nav, QWidget* parent) : QWidget(parent), nav_(nav)
{
    applyFormatSettings(); // FormCreate
    setObjectName(QStringLiteral("frmAnagrafica"));
    setWindowTitle(QStringLiteral(" Orvalis - Anagrafica Dipendenti"));
    build();
    // The print template is made once here and refilled with the card's text on each print.
    repScheda = Scheda::makeTemplate();

    resize(ClientWidth, ClientHeight);
    maximise(this);
}

void TfrmAnagrafica::build()
{
    GradientBackground::apply(this, TopBlue, Qt::white);
    panel_ = new DesignPanel({995, 692}, this, QStringLiteral("panContenitore"));
    panel_->setAutoFillBackground(true);
    QPalette pal = panel_->palette();
    pal.setColor(QPalette::Window, PanelBlue);
    panel_->setPalette(pal);
    QWidget* p = panel_;
    // Every plain background surface is collected here and registered with hints->addBackground at
    // the end of build.
    QList<QWidget*> backgrounds{this, panel_};

    // Toolbar: six white groups of clickable pictures.
    const QRect groups[] = {{16, 16, 172, 57},  {193, 16, 162, 57}, {361, 16, 162, 57},
                            {528, 16, 254, 57}, {787, 16, 92, 57},  {884, 16, 92, 57}};
    // Six white toolbar groups, named shpGruppo1 to shpGruppo6.
    for (int i = 0; i < 6; ++i)
        backgrounds << makePanel(p, QStringLiteral("shpGruppo%1").arg(i + 1), groups[i], Qt::white);
    // Toolbar pictures are created first, on the outer panel; the pictures beside fields wait
    // until the card panel exists.
    for (const CommandRow& c : commandRows())
        if (!c.onCard)
            this->*c.member = image(p, c.name, c.picture, c.place);

    lblPosizione = new QLabel(p);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    // Sits between Indietro and Avanti and shows the number of the card on screen.
    lblPosizione->setGeometry(619, 34, 74, 24);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setFont(appFont(QStringLiteral("Verdana"), 14, true));

    // The card: two white sections with blue rules.
    QWidget* card = makePanel(p, "panScheda", {16, 80, 960, 553}, PanelBlue);
    // The card panel and its two white sections are backgrounds too.
    backgrounds << card;
    backgrounds << makePanel(card, "shpSinistra", {8, 8, 640, 537}, Qt::white);
    backgrounds << makePanel(card, "shpDestra", {654, 8, 298, 537}, Qt::white);
    // Rule numbers run on across both sections: shpRiga1 and 2 on the left, shpRiga3 to 5 on the
    // right.
    int ruleNo = 0;
    for (int top : {196, 352})
        backgrounds << makePanel(card, QStringLiteral("shpRiga%1").arg(++ruleNo), {14, top, 628, 8}, RuleBlue);
    for (int top : {196, 352, 424})
        backgrounds << makePanel(card, QStringLiteral("shpRiga%1").arg(++ruleNo), {660, top, 287, 8}, RuleBlue);
    const struct {
        const char* name;
        const char* svg;
        QRect place;
    } decorations[] = {
        {"icoPersona", "ico_persona", {30, 24, 30, 30}},       {"icoTelefono", "ico_telefono", {18, 226, 30, 30}},
        {"icoNote", "ico_contratto", {16, 510, 30, 30}},       {"icoDocumento", "ico_documento", {664, 24, 38, 38}},
        {"icoContratto", "ico_contratto", {670, 226, 30, 30}}, {"icoChiave", "ico_chiave", {666, 464, 28, 28}},
    };
    for (const auto& d : decorations) {
        ClickableImage* ico = image(card, d.name, d.svg, d.place);
        // Decorations only: clicking them does nothing.
        ico->setClickable(false);
    }

    // Fields, labels and highlights from the one table.
    const QFont fieldFont = appFont(QStringLiteral("Verdana"), 12, true);
    const QFont labelFont = appFont(QStringLiteral("Verdana"), 10);
    QList<QWidget*> chain;
    for (const FieldRow& s : fieldRows()) {
        auto* label = new QLabel(QString::fromUtf8(s.label), card);
        // Label name is the control name minus its "txt" prefix, so txtCognome gives lblCognome.
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(s.control + 3));
        QPalette ink = label->palette();
        ink.setColor(QPalette::WindowText, LabelInk);
        label->setPalette(ink);
        QWidget* control = nullptr;
        QLineEdit* edit = nullptr;
        if (s.list) {
            auto* combo = new QComboBox(card);
            combo->setEditable(true);
            // NoInsert keeps the list to the fixed provinces; typed text stays only in the edit
            // line.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr); // any two characters may be typed: the value is what was typed
            for (const char* code : Provinces)
                combo->addItem(QString::fromLatin1(code));
            combo->setMaxVisibleItems(12);
            // The combo's own line edit takes the length limit, alignment and key filters like a
            // plain field.
            edit = combo->lineEdit();
            this->*s.list = combo;
            control = combo;
        } else {
            edit = new QLineEdit(card);
            this->*s.edit = edit;
            control = edit;
        }
        control->setObjectName(QString::fromLatin1(s.control));
        nameAfterCaption(control, label);
        control->setFont(fieldFont);
        // Every control is 22 pixels high; the row sets only position and width.
        control->setGeometry(s.left, s.top, s.width, 22);
        edit->setMaxLength(s.max);
        if (s.flags & Centred)
            edit->setAlignment(Qt::AlignCenter);
        // The password gets no highlight, no key filters and no place in the Enter chain, and its
        // label goes to a fixed, larger spot instead of above the field.
        if (s.flags & Secret) {
            edit->setReadOnly(true);
            edit->setEchoMode(QLineEdit::Password);
            edit->setFocusPolicy(Qt::ClickFocus);
            label->setFont(appFont(QStringLiteral("Verdana"), 14, true));
            label->setGeometry(662, 436, 282, 24);
            // Skipping the rest keeps the password out of chain, so neither the Enter chain nor
            // the Tab order built from chain includes it.
            continue;
        }
        label->setFont(labelFont);
        // The label sits 18 pixels above its field and 8 pixels wider; Cognome at top 30 gets its
        // label at top 12.
        label->setGeometry(s.left, s.top - 18, s.width + 8, 16);
        FocusHighlight::create(control);
        if (s.flags & Upper)
            KeyFilters::upperCaseOnRelease(edit);
        if (s.flags & Digits)
            KeyFilters::digitsOnly(edit);
        if (s.flags & TrimKey)
            new TrimOnRelease(edit);
        // chain follows table order, which is the record order.
        chain << control;
    }
    const std::pair<QLabel**, const char*> attachmentLabels[] = {
        {&lblFile01, "lblFile01"}, {&lblFile02, "lblFile02"}, {&lblFile03, "lblFile03"},
        {&lblDesc01, "lblDesc01"}, {&lblDesc02, "lblDesc02"}, {&lblDesc03, "lblDesc03"},
    };
    // Hidden labels that mirror the attachment strings, so fieldControl has a widget to return for
    // each attachment field.
    for (const auto& [label, name] : attachmentLabels)
        *label = makeHiddenLabel(card, QString::fromLatin1(name));

    // Pictures beside fields are created after the fields, on the card panel.
    for (const CommandRow& c : commandRows())
        if (c.onCard)
            this->*c.member = image(card, c.name, c.picture, c.place);

    btnAttivita = makeButton(card, QStringLiteral("btnAttivita"), QStringLiteral("Gestisci elenco attività"),
                             QRect(716, 376, 228, 32));
    btnPassword =
        makeButton(card, QStringLiteral("btnPassword"), QStringLiteral("Cambia Password"), QRect(662, 504, 282, 32));
    // btnAttivita ends the Enter chain after the last field; btnPassword stays outside it.
    chain << btnAttivita;
    EnterChain::install(chain);
    // Both "Prov." captions would read the same. The typing field inside each
    // list is a control of its own for a screen reader: it gets the name too.
    for (auto [combo, name] : {std::pair{txtProvNasc, QStringLiteral("Provincia di nascita")},
                               std::pair{txtProvRes, QStringLiteral("Provincia di residenza")}}) {
        combo->setAccessibleName(name);
        if (combo->lineEdit())
            combo->lineEdit()->setAccessibleName(name);
    }

    // Tab: the fields with the picture beside each, the password's commands,
    // then the toolbar; Enter keeps to the fields.
    const std::pair<QWidget*, QWidget*> beside[] = {
        {txtCodFisc, btnCodFisc}, {txtIva, btnIva}, {txtEmail, btnEmail}, {txtIban, btnIban}, {txtCarta, btnCarta},
    };
    QList<QWidget*> tabs;
    // Each picture command follows its field in Tab order: txtCodFisc, then btnCodFisc, then
    // txtSesso.
    for (QWidget* w : chain) {
        tabs << w;
        for (const auto& [field, picture] : beside)
            if (w == field)
                tabs << picture;
    }
    tabs << btnSblocca << btnPassword;
    for (const CommandRow& c : commandRows())
        if (!c.onCard)
            tabs << this->*c.member;
    // setTabOrder on each neighbouring pair links the whole list into one Tab sequence.
    for (int i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs[i], tabs[i + 1]);

    // Status bar.
    QWidget* bar = makePanel(p, "shpStato", {16, 642, 961, 32}, StatusBlue);
    panInfo = makeLabel(bar, QStringLiteral("panInfo"), ReadyText, QRect(6, 4, 949, 24),
                        appFont(QStringLiteral("Tahoma"), 12), Qt::white);

    // The two commands whose caption is drawn in their picture.
    cmdFile->setAccessibleName(QStringLiteral("Allega file"));
    cmdStampa->setAccessibleName(QStringLiteral("Stampa scheda"));
    // Every command, toolbar or card, gets Alt plus its row's letter.
    for (const CommandRow& c : commandRows())
        (this->*c.member)->setShortcut(QKeySequence(Qt::ALT | Qt::Key(c.key)));
    hints = new StatusHints(panInfo);
    // Each command's hint text comes from its row and is shown in panInfo.
    for (const CommandRow& c : commandRows())
        hints->add(this->*c.member, QString::fromUtf16(c.hint));
    hints->add({
        {btnAttivita, QStringLiteral("Gestisci l'elenco personalizzato delle attività svolte dai dipendenti da "
                                     "richiamare all'atto della registrazione delle presenze.")},
        {btnPassword, QStringLiteral("Cambia la password assegnata al dipendente corrente.")},
    });
    for (QWidget* b : backgrounds)
        hints->addBackground(b);

    // Each picture is connected to the handler named in its row.
    for (const CommandRow& c : commandRows())
        connect(this->*c.member, &ClickableImage::clicked, this, c.slot);
    connect(btnAttivita, &QPushButton::clicked, this, &TfrmAnagrafica::btnAttivitaClick);
    connect(btnPassword, &QPushButton::clicked, this, &TfrmAnagrafica::btnPasswordClick);
}

// ------------------------------------------------------------------ field access

// Fields 41 to 46 live in attachments_: the files, then their descriptions.
QString* TfrmAnagrafica::attachmentOf(Emp::Field f)
{
    switch (f) {
    case Emp::File01:
    case Emp::File02:
    case Emp::File03:
        // The index is the offset from File01, 0 to 2, which needs File01 to File03 to be
        // consecutive enum values.
        return &attachments_.files[f - Emp::File01];
    case Emp::Desc01:
    case Emp::Desc02:
    case Emp::Desc03:
        return &attachments_.descriptions[f - Emp::Desc01];
    default:
        return nullptr;
    }
}

QLabel* TfrmAnagrafica::attachmentLabelOf(Emp::Field f) const
{
    QLabel* const labels[] = {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03};
    // Needs File01 to Desc03 to be six consecutive values in the same order as the labels array;
    // anything outside that range gives null.
    return f >= Emp::File01 && f <= Emp::Desc03 ? labels[f - Emp::File01] : nullptr;
}

QWidget* TfrmAnagrafica::fieldControl(Emp::Field f) const
{
    if (const FieldRow* s = rowOf(f))
        return s->list ? static_cast<QWidget*>(this->*s->list) : this->*s->edit;
    // Attachment fields give their hidden label; any other field gives null.
    return attachmentLabelOf(f);
}

QString TfrmAnagrafica::fieldText(Emp::Field f) const
{
    if (const FieldRow* s = rowOf(f))
        return s->list ? (this->*s->list)->currentText() : (this->*s->edit)->text();
    // Attachment fields read from attachments_, not from the hidden labels.
    if (const QString* a = attachmentOf(f))
        return *a;
    return {};
}

void TfrmAnagrafica::setFieldText(Emp::Field f, const QString& text)
{
    if (const FieldRow* s = rowOf(f)) {
        if (s->list)
            (this->*s->list)->setEditText(text); // the list selection stays as it is
        else
            (this->*s->edit)->setText(text);
        return;
    }
    if (QString* a = attachmentOf(f)) {
        *a = text;
        // Keeps the hidden label in step with attachments_.
        attachmentLabelOf(f)->setText(text);
    }
}

CardText TfrmAnagrafica::cardText() const
{
    // The returned function captures this, so it is valid only while the window lives; each shown
    // caller uses it at once.
    return [this](Emp::Field f) { return fieldText(f); };
}

// ------------------------------------------------------------------ form events

void TfrmAnagrafica::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when the window is restored;
    // those keep the card on screen.
    if (!event->spontaneous()) // FormShow: every showing starts a new card
        cmdNuovoClick();
}

void TfrmAnagrafica::closeEvent(QCloseEvent* event)
{
    // FormClose: back to the main menu; the card on screen is not saved.
    nav_.goHome(this);
    // Closing is never refused, so unsaved changes are dropped.
    event->accept();
}

void TfrmAnagrafica::cmdEsciClick() { close(); }

// ------------------------------------------------------------------ new card, navigation

void TfrmAnagrafica::cmdNuovoClick()
{
    // Clears every field, the six attachments included, so a new card starts with no files.
    for (int f = 0; f < Emp::FieldCount; ++f)
        setFieldText(Emp::Field(f), QString());
    showPosition(std::nullopt);
    // Deselects both lists, then empties their typed text again after the index change.
    txtProvNasc->setCurrentIndex(-1);
    txtProvRes->setCurrentIndex(-1);
    txtProvNasc->setEditText(QString());
    txtProvRes->setEditText(QString());
    // Focus starts on the first field of the record.
    txtCognome->setFocus();
}

void TfrmAnagrafica::fill(const EmployeeRecord& record, qint64 position)
{
    for (int f = 0; f < Emp::FieldCount; ++f)
        setFieldText(Emp::Field(f), record.get(Emp::Field(f)));
    // Archive indices start at 0 and the screen counts from 1, so record 0 shows as card 1.
    showPosition(position + 1);
}

void TfrmAnagrafica::showPosition(std::optional<qint64> number)
{
    position_ = number;
    lblPosizione->setText(number ? QString::number(*number) : QString());
}

bool TfrmAnagrafica::loadPosition(qint64 number)
{
    EmployeeRecord record;
    const Status st = withArchive([&](EmployeeArchive& archive) {
        // A number below 1 is reported as OutOfRange without a read; number 5 reads record 4.
        return number >= 1 ? archive.read(number - 1, record) : Status(IoError::OutOfRange);
    });
    if (!st) {
        logFailure(st, "reading a card");
        error(this, CardMsg::ArchiveError);
        return false;
    }
    // fill gets the zero-based index back and adds the one itself.
    fill(record, number - 1);
    return true;
}

void TfrmAnagrafica::navigate(NavCommand command)
{
    NavStep step;
    EmployeeRecord record;
    // Names the step for the log: it stays as opening when the open fails, and changes just before
    // the read.
    const char* doing = "opening the archive";
    const Status st = withArchive([&](EmployeeArchive& archive) {
        // orv::navigate decides from the current position and the card count; the archive is read
        // only when it asks for a load.
        step = orv::navigate(command, position_, archive.count());
        if (step.action != NavStep::Load)
            return Status();
        doing = "reading a card";
        return archive.read(step.position, record);
    });
    if (!st) {
        logFailure(st, doing);
        error(this, CardMsg::ArchiveError);
        return;
    }
    switch (step.action) {
    case NavStep::Load:
        fill(record, step.position);
        return;
    case NavStep::EmptyArchive:
        // clearLabel tells whether the number on screen is dropped as well.
        if (step.clearLabel)
            showPosition(std::nullopt);
        information(this, CardMsg::EmptyArchive);
        return;
    case NavStep::Nothing:
        return;
    }
}

void TfrmAnagrafica::cmdPrimoClick() { navigate(NavCommand::First); }
void TfrmAnagrafica::cmdIndietroClick() { navigate(NavCommand::Previous); }
void TfrmAnagrafica::cmdAvantiClick() { navigate(NavCommand::Next); }
void TfrmAnagrafica::cmdUltimoClick() { navigate(NavCommand::Last); }

// ------------------------------------------------------------------ saving

void TfrmAnagrafica::showFailure(const CheckFailure& failure)
{
    if (failure.kind == CheckFailure::Message)
        message(this, failure.text);
    else
        warning(this, failure.text);
    if (failure.focus)
        if (QWidget* w = fieldControl(*failure.focus))
            w->setFocus();
}

void TfrmAnagrafica::cmdSalvaClick()
{
    // A failed check shows its message and focuses the field it names; nothing is written.
    if (const auto failure = checkSave(cardText())) {
        showFailure(*failure);
        return;
    }
    // A blank password is generated from the current time before the record is built, so it is
    // saved with the card.
    if (trimmed(txtPassword->text()).isEmpty())
        txtPassword->setText(makeAccessPassword(Clock::now()));

    EmployeeRecord record;
    for (int f = 0; f < Emp::FieldCount; ++f)
        record.set(Emp::Field(f), fieldText(Emp::Field(f)));

    qint64 appended = -1;
    const Status st = withArchive([&](EmployeeArchive& archive) {
        // A card with a position is rewritten at its zero-based index; a new card is appended and
        // its index returned in appended.
        return position_ ? archive.rewrite(*position_ - 1, record) : archive.append(record, &appended);
    });
    if (!st) {
        logFailure(st, "saving a card");
        error(this, CardMsg::ArchiveError);
        return;
    }
    if (position_) {
        information(this, CardMsg::Updated);
        return;
    }
    // The appended card now shows its number, so a second Save rewrites it instead of appending
    // again.
    showPosition(appended + 1);
    information(this, CardMsg::Inserted);
}

void TfrmAnagrafica::btnPasswordClick()
{
    if (const auto failure = checkPasswordChange(position_, cardText())) {
        showFailure(*failure);
        return;
    }
    // The new password is only on screen; it reaches the archive when the card is saved.
    txtPassword->setText(makeAccessPassword(Clock::now()));
    warning(this, CardMsg::PasswordChanged);
}

void TfrmAnagrafica::btnSbloccaClick()
{
    // Toggle: a masked password is shown and a shown one masked; the padlock picture follows the
    // new state.
    const bool masked = txtPassword->echoMode() == QLineEdit::Password;
    txtPassword->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    btnSblocca->setResource(masked ? QStringLiteral(":/registry/lucchetto_aperto.svg")
                                   : QStringLiteral(":/registry/lucchetto_chiuso.svg"));
}

// ------------------------------------------------------------------ printout, folder, attachments

void TfrmAnagrafica::cmdStampaClick()
{
    // The template is refilled with the current field text and time on every print.
    Scheda::fill(repScheda, Scheda::rows(cardText()), Clock::now());
    report::printReport(repScheda, this);
}

void TfrmAnagrafica::cmdCartellaClick()
{
    // The folder is keyed by the card's saved position, so an unsaved card has none.
    if (!position_) {
        warning(this, CardMsg::FolderNeedsSave);
        return;
    }
    // The folder window receives the one-based card number.
    runModal<TfrmCartella>(this, [this](TfrmCartella& folder) { folder.setPosition(*position_); });
}

void TfrmAnagrafica::cmdFileClick()
{
    // Card mode makes Applica emit applied; the window receives the current attachments, trimmed.
    runModal<TfrmAllegaCartella>(this, [this](TfrmAllegaCartella& window) {
        window.setMode(TfrmAllegaCartella::Mode::Card);
        QStringList files, descriptions;
        for (int i = 0; i < 3; ++i) {
            files << trimmed(attachments_.files[i]);
            descriptions << trimmed(attachments_.descriptions[i]);
        }
        window.setAttachments(files, descriptions);
        connect(&window, &TfrmAllegaCartella::applied, this,
                [this](const QStringList& paths, const QStringList& texts) {
                    for (int i = 0; i < 3; ++i) {
                        // File01 + i and Desc01 + i need consecutive enum values. setFieldText
                        // updates both attachments_ and the hidden labels; the card is saved only
                        // by Save.
                        setFieldText(Emp::Field(Emp::File01 + i), paths.value(i));
                        setFieldText(Emp::Field(Emp::Desc01 + i), texts.value(i));
                    }
                });
    });
}

void TfrmAnagrafica::btnEmailClick()
{
    // Builds a quoted mailto: link from the trimmed address; an empty field still opens a bare
    // mailto: link.
    TMisc::Open(QStringLiteral("\"mailto:") + trimmed(txtEmail->text()) + QLatin1Char('"'));
}

void TfrmAnagrafica::cmdGuidaClick() { showHelp(this, HelpTopic::Anagrafica); }

// ------------------------------------------------------------------ tools of other windows

void TfrmAnagrafica::cmdTrovaClick()
{
    runModal<TfrmTrovaDipendenti>(this, [this](TfrmTrovaDipendenti& search) {
        search.setMode(TfrmTrovaDipendenti::Mode::Dipendenti);
        // The chosen card is loaded by its one-based number through loadPosition.
        connect(&search, &TfrmTrovaDipendenti::cardChosen, this, &TfrmAnagrafica::loadPosition);
    });
}

void TfrmAnagrafica::cmdScadutiClick()
{
    runModal<TfrmScaduti>(this, [this](TfrmScaduti& expired) {
        // A card picked from the expired list is loaded the same way.
        connect(&expired, &TfrmScaduti::cardChosen, this, &TfrmAnagrafica::loadPosition);
    });
}

void TfrmAnagrafica::cmdEsportaClick() { runModal<TfrmExpDipendenti>(this); }

void TfrmAnagrafica::btnAttivitaClick() { runModal<TfrmListaAttivita>(this); }

namespace {

// A checker opened on the trimmed text of its field.
template <class Checker>
void check(QWidget* opener, const QString& text)
{
    // The checker receives trimmed text, so callers may pass the raw field text.
    runModal<Checker>(opener, [&](Checker& w) { w.setInitialText(trimmed(text)); });
}

} // namespace

void TfrmAnagrafica::btnCodFiscClick()
{
    // A code of digits only is a company's VAT number.
    const QString code = trimmed(txtCodFisc->text());
    // An empty code goes to the tax code checker; IsStrANumber is only asked about text that is
    // not empty.
    if (!code.isEmpty() && IsStrANumber(code))
        check<TfrmPartitaIva>(this, code);
    else
        check<TfrmCodFisc>(this, code);
}

// Raw field text is passed; check trims it.
void TfrmAnagrafica::btnIvaClick() { check<TfrmPartitaIva>(this, txtIva->text()); }
void TfrmAnagrafica::btnIbanClick() { check<TfrmIban>(this, txtIban->text()); }
void TfrmAnagrafica::btnCartaClick() { check<TfrmCarta>(this, txtCarta->text()); }

} // namespace orv
