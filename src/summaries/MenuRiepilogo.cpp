/*
 * The long-lived request window for one employee's attendance summary: a year, a fiscal code and
 * the day and month of each interval end, both ends taken in the typed year. Each command reads
 * the fields when it is clicked and checks them with the summary rules. It then either refuses
 * through refuse, which shows the problem and focuses the field it blames, or opens its window
 * modally with the values it needs. Every show the program asks for resets the fields through
 * FormShow, and closing hands the screen back to the navigator.
 */
#include "MenuRiepilogo.h"

#include "ExpPresenze.h"
#include "Impostazioni.h"
#include "OreLavorate.h"
#include "PresentiOra.h"
#include "Riepilogo.h"
#include "RiepilogoMensile.h"
#include "archives/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/ModalRunner.h"
#include "platform/Navigator.h"
#include "platform/WidgetKit.h"
#include "registry/TrovaDipendenti.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace orv {

namespace {

const QColor DarkBlue(0x00, 0x00, 0x8B);
const QColor DarkCyan(0x00, 0x8B, 0x8B);
const QColor Slate(0x2F, 0x3E, 0x4E);

// A caption-less picture command: named `name` for screen readers, clicked by
// Alt+key, its tooltip naming both.
void shortcutFor(ClickableImage* image, const QString& name, Qt::Key key)
{
    // Alt plus the given key clicks the picture; the tooltip reads as the name followed, in
    // brackets, by that sequence in the platform's own wording.
    image->setShortcut(QKeySequence(Qt::ALT | key));
    image->setAccessibleName(name);
    image->setToolTip(name + QStringLiteral(" (") + image->shortcut().toString(QKeySequence::NativeText) + u')');
}

QComboBox* listOnly(QWidget* parent, const char* name, const QStringList& items, const QRect& place)
{
    QComboBox* c =
        makeCombo(parent, QString::fromLatin1(name), items, place, appFont(QStringLiteral("Verdana"), 13, true));
    c->setMaxVisibleItems(12);
    // Index -1 leaves no item chosen, so an untouched list reads as empty text; the key filter
    // blocks typing into it.
    c->setCurrentIndex(-1);
    KeyFilters::noTyping(c);
    return c;
}

} // namespace

TfrmMenuRiepilogo::TfrmMenuRiepilogo(Navigator& nav, QWidget* parent) : QWidget(parent), nav_(nav)
{
    setObjectName(QStringLiteral("frmMenuRiepilogo"));
    setWindowTitle(QStringLiteral(" Orvalis - Riepilogo rilevazioni ingressi e uscite"));
    maximise(this);
    GradientBackground::apply(this, QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xCB, 0xE8));
    // Every child is placed in the panel's 1180 by 720 design coordinates, and w is that width, so
    // items on the right are set from it: the guide at w - 100 = 1080, for example.
    auto* pan = new DesignPanel(DesignSize, this);
    const int w = DesignSize.width();
    const QFont text = appFont(QStringLiteral("Verdana"), 13);
    const QFont bold = appFont(QStringLiteral("Verdana"), 13, true);
    const QFont field = appFont(QStringLiteral("Verdana"), 16, true);

    auto* banner = new ClickableImage(QStringLiteral(":/summaries/banner.svg"), QStringLiteral("imgLogo"), pan);
    // The banner and the calendar are decorations: not clickable and without a shortcut.
    banner->setClickable(false);
    banner->setGeometry(40, 20, 420, 70);
    auto* calendario =
        new ClickableImage(QStringLiteral(":/summaries/calendario.svg"), QStringLiteral("imgCalendario"), pan);
    calendario->setClickable(false);
    calendario->setGeometry(w - 200, 24, 66, 66);
    imgGuida =
        makeImage(pan, QStringLiteral(":/summaries/guida.svg"), QStringLiteral("imgGuida"), QRect(w - 100, 30, 54, 54));
    shortcutFor(imgGuida, QStringLiteral("Guida"), Qt::Key_G);

    lblInfo01 =
        makeLabel(pan, "lblInfo01",
                  QStringLiteral("E' possibile visualizzare il riepilogo per intervallo di tempo delle presenze "
                                 "registrate da ogni dipendente."),
                  QRect(40, 112, w - 80, 26), bold, DarkBlue);
    lblInfo02 = makeLabel(pan, "lblInfo02",
                          QStringLiteral("Compilare i campi sottostanti e premere il pulsante Visualizza riepilogo."),
                          QRect(40, 140, w - 80, 26), bold, DarkBlue);

    lblCampo01 = makeLabel(pan, "lblCampo01",
                           QStringLiteral("Indicare l'anno solare di interesse e il codice fiscale del dipendente."),
                           QRect(40, 196, w - 80, 26), text);
    titAnno = makeLabel(pan, "titAnno", QStringLiteral("Anno:"), QRect(40, 238, 90, 36), bold);
    txtAnno = makeEdit(pan, QStringLiteral("txtAnno"), QRect(130, 238, 110, 36), field);
    txtAnno->setAlignment(Qt::AlignCenter);
    // Four digits at most, digits only: the year both interval ends are read in.
    txtAnno->setMaxLength(4);
    KeyFilters::digitsOnly(txtAnno);
    FocusHighlight::create(txtAnno);

    titTipologia = makeLabel(pan, "titTipologia", QStringLiteral("Codice fiscale:"), QRect(300, 238, 170, 36), bold);
    txtTipologia = makeEdit(pan, QStringLiteral("txtTipologia"), QRect(470, 238, 330, 36), field);
    // Sixteen characters, the length of an Italian fiscal code.
    txtTipologia->setMaxLength(16);
    KeyFilters::upperCaseOnRelease(txtTipologia);
    FocusHighlight::create(txtTipologia);
    btnCodFisc =
        makeImage(pan, QStringLiteral(":/summaries/badge.svg"), QStringLiteral("btnCodFisc"), QRect(814, 234, 44, 44));
    shortcutFor(btnCodFisc, QStringLiteral("Importa il codice fiscale dall'Anagrafica Dipendenti"), Qt::Key_F);

    lblCampo02 = makeLabel(pan, "lblCampo02",
                           QStringLiteral("Il codice fiscale può essere digitato sul momento o importato "
                                          "dall'Anagrafica Dipendenti."),
                           QRect(40, 288, w - 80, 26), text);
    lblCampo03 = makeLabel(pan, "lblCampo03",
                           QStringLiteral("Indicare l'intervallo di tempo relativo al periodo da riepilogare."),
                           QRect(40, 340, w - 80, 26), text);

    // The two interval ends: one group each, built from one description.
    struct End {
        QGroupBox** group;
        const char* groupName;
        const char* title;
        QComboBox** day;
        const char* dayName;
        QComboBox** month;
        const char* monthName;
        QLabel** year;
        const char* yearName;
        int x;
    };
    const End ends[] = {
        {&grpDataInizio, "grpDataInizio", " Data inizio intervallo: ", &txtGiornoInizio, "txtGiornoInizio",
         &txtMeseInizio, "txtMeseInizio", &lblAnnoInizio, "lblAnnoInizio", 40},
        {&grpDataFine, "grpDataFine", " Data fine intervallo: ", &txtGiornoFine, "txtGiornoFine", &txtMeseFine,
         "txtMeseFine", &lblAnnoFine, "lblAnnoFine", 620},
    };
    // Builds the two identical groups, the start at x 40 and the end at x 620. The day and month
    // lists get this window as their event filter, so leaving them runs the check in eventFilter.
    for (const End& e : ends) {
        auto* g = new QGroupBox(QString::fromLatin1(e.title), pan);
        g->setObjectName(QString::fromLatin1(e.groupName));
        g->setGeometry(e.x, 378, 520, 104);
        g->setFont(bold);
        *e.group = g;
        makeLabel(g, "", QStringLiteral("Giorno:"), QRect(16, 46, 80, 36), text);
        *e.day = listOnly(g, e.dayName, summaryDayItems(), QRect(96, 46, 86, 36));
        FocusHighlight::create(*e.day);
        makeLabel(g, "", QStringLiteral("Mese:"), QRect(204, 46, 60, 36), text);
        *e.month = listOnly(g, e.monthName, summaryMonthItems(), QRect(264, 46, 160, 36));
        FocusHighlight::create(*e.month);
        *e.year = makeLabel(g, e.yearName, QString(), QRect(440, 46, 66, 36), field);
        (*e.day)->installEventFilter(this);
        (*e.month)->installEventFilter(this);
    }

    // The export sits on a dark strip so that its yellow link reads well.
    auto* strip = makePanel(pan, QStringLiteral("panEsporta"), QRect(40, 510, 520, 92), Slate);
    cmdEsporta =
        makeImage(strip, QStringLiteral(":/summaries/excel.svg"), QStringLiteral("cmdEsporta"), QRect(16, 10, 72, 72));
    lnkWeb = new LinkLabel(QStringLiteral("Esporta dati in Excel"), QStringLiteral("lnkWeb"), strip);
    lnkWeb->setGeometry(104, 28, 300, 36);
    lnkWeb->setColor(LinkRest);
    // The export picture takes the link's text as its accessible name and tooltip, with Alt+E.
    shortcutFor(cmdEsporta, lnkWeb->text(), Qt::Key_E);

    lblAttendere = makeLabel(pan, "lblAttendere", QStringLiteral("Caricamento riepilogo in corso. Attendere..."),
                             QRect(620, 520, 520, 30), bold, DarkCyan);
    lblAttendere->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown only from the press on Visualizza until the summary closes or the request is refused.
    lblAttendere->hide();

    btnEsci = new QPushButton(QStringLiteral("Esci"), pan);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnEsci->setGeometry(w - 520, 620, 180, 50);
    btnEsci->setFont(bold);
    btnVisualizza = new QPushButton(QStringLiteral("Visualizza riepilogo"), pan);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    btnVisualizza->setGeometry(w - 320, 620, 260, 50);
    btnVisualizza->setFont(bold);
    // autoDefault lets Enter press this button while it has focus.
    btnVisualizza->setAutoDefault(true);

    // Worked hours: the timecard of the request, every card for a month, who is in now.
    struct HoursButton {
        QPushButton** button;
        const char* name;
        const char* text;
        QRect place;
        void (TfrmMenuRiepilogo::*click)();
    };
    const HoursButton hours[] = {
        {&btnOreLavorate, "btnOreLavorate", "Ore lavorate", QRect(40, 620, 190, 50),
         &TfrmMenuRiepilogo::btnOreLavorateClick},
        {&btnRiepilogoMensile, "btnRiepilogoMensile", "Riepilogo mensile", QRect(240, 620, 220, 50),
         &TfrmMenuRiepilogo::btnRiepilogoMensileClick},
        {&btnPresentiOra, "btnPresentiOra", "Presenti ora", QRect(470, 620, 170, 50),
         &TfrmMenuRiepilogo::btnPresentiOraClick},
        // The payroll settings the hours use, above "Esci".
        {&btnImpostazioni, "btnImpostazioni", "Impostazioni", QRect(w - 520, 562, 180, 46),
         &TfrmMenuRiepilogo::btnImpostazioniClick},
    };
    // Each button takes its text, place and click slot from the table; its member pointer is
    // filled so the tab order below can name it.
    for (const HoursButton& h : hours) {
        auto* b = new QPushButton(QString::fromUtf8(h.text), pan);
        b->setObjectName(QString::fromLatin1(h.name));
        b->setGeometry(h.place);
        b->setFont(bold);
        connect(b, &QPushButton::clicked, this, h.click);
        *h.button = b;
    }

    // The request fields in screen order, ending at Visualizza: the same run the tab order below
    // gives them.
    EnterChain::install(
        {txtAnno, txtTipologia, txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine, btnVisualizza});
    setTabOrder(txtAnno, txtTipologia);
    setTabOrder(txtTipologia, txtGiornoInizio);
    setTabOrder(txtGiornoInizio, txtMeseInizio);
    setTabOrder(txtMeseInizio, txtGiornoFine);
    setTabOrder(txtGiornoFine, txtMeseFine);
    setTabOrder(txtMeseFine, btnVisualizza);
    setTabOrder(btnVisualizza, btnEsci);
    // These two calls come after the chain and put the badge between the fiscal code and the start
    // day, since setTabOrder makes its second widget follow its first. The final order is year,
    // code, badge, start day, start month, end day, end month, Visualizza, Esci, export, the three
    // hours buttons, then the guide. Impostazioni gets no place here.
    setTabOrder(txtTipologia, btnCodFisc);
    setTabOrder(btnCodFisc, txtGiornoInizio);
    setTabOrder(btnEsci, cmdEsporta);
    setTabOrder(cmdEsporta, btnOreLavorate);
    setTabOrder(btnOreLavorate, btnRiepilogoMensile);
    setTabOrder(btnRiepilogoMensile, btnPresentiOra);
    setTabOrder(btnPresentiOra, imgGuida);
    // Screen readers name each field: by its caption, or (the day and month
    // lists, whose captions repeat) by what the warnings call them.
    txtGiornoInizio->setAccessibleName(QStringLiteral("Giorno di inizio intervallo"));
    txtMeseInizio->setAccessibleName(QStringLiteral("Mese di inizio intervallo"));
    txtGiornoFine->setAccessibleName(QStringLiteral("Giorno di fine intervallo"));
    txtMeseFine->setAccessibleName(QStringLiteral("Mese di fine intervallo"));
    using Captioned = std::pair<QLabel*, QLineEdit*>;
    // Each caption becomes the buddy of its field, and the field is named by the caption's own
    // text, colon included.
    for (const auto& [caption, edit] : {Captioned{titAnno, txtAnno}, Captioned{titTipologia, txtTipologia}}) {
        caption->setBuddy(edit);
        edit->setAccessibleName(caption->text());
    }

    // Each keystroke in the year updates both year labels.
    connect(txtAnno, &QLineEdit::textChanged, this, &TfrmMenuRiepilogo::copyYear);
    // pressed fires when the button goes down, before clicked on release, so the wait notice
    // appears ahead of the work that keeps the window busy.
    connect(btnVisualizza, &QPushButton::pressed, this, &TfrmMenuRiepilogo::btnVisualizzaMouseDown);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepilogo::btnVisualizzaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmMenuRiepilogo::btnEsciClick);
    connect(btnCodFisc, &ClickableImage::clicked, this, &TfrmMenuRiepilogo::btnCodFiscClick);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmMenuRiepilogo::imgGuidaClick);
    // The link is orange only while the button is held, on the link or its icon.
    connect(cmdEsporta, &ClickableImage::pressed, this, [this] { lnkWeb->setColor(LinkPressed); });
    connect(cmdEsporta, &ClickableImage::released, this, [this] { lnkWeb->setColor(LinkRest); });
    connect(lnkWeb, &LinkLabel::released, this, [this] { lnkWeb->setColor(LinkRest); });
    // The icon and the link run the same export, because lnkWebClick calls cmdEsportaClick.
    connect(cmdEsporta, &ClickableImage::clicked, this, &TfrmMenuRiepilogo::cmdEsportaClick);
    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmMenuRiepilogo::lnkWebClick);
}

QString TfrmMenuRiepilogo::codFisc() const { return trimmed(txtTipologia->text()); }
QString TfrmMenuRiepilogo::anno() const { return trimmed(txtAnno->text()); }

void TfrmMenuRiepilogo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program requests reset the form; spontaneous ones, such as the system
    // restoring a minimised window, keep what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMenuRiepilogo::FormShow()
{
    // Index -1 empties all four interval lists.
    for (QComboBox* c : {txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine})
        c->setCurrentIndex(-1);
    // Today's year from Clock, padded with zeros to four digits.
    txtAnno->setText(QString::number(Clock::today().year()).rightJustified(4, u'0'));
    // Called directly, so the labels are set even if setting the text raised no change signal.
    copyYear();
    txtTipologia->clear();
    lblAttendere->hide();
    txtTipologia->setFocus();
}

// The interval ends are in the typed year; the labels beside the months show it.
void TfrmMenuRiepilogo::copyYear()
{
    lblAnnoInizio->setText(anno());
    lblAnnoFine->setText(anno());
}

bool TfrmMenuRiepilogo::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a day or month list empties a value that is not one of its items.
    if (event->type() == QEvent::FocusOut) {
        // A day is kept only if it is one of the list's day items, and a month only if
        // summaryMonthNumber gives it a number other than 0.
        if (watched == txtGiornoInizio || watched == txtGiornoFine) {
            auto* c = static_cast<QComboBox*>(watched);
            if (!isSummaryDayItem(c->currentText()))
                c->setCurrentIndex(-1);
        } else if (watched == txtMeseInizio || watched == txtMeseFine) {
            auto* c = static_cast<QComboBox*>(watched);
            if (summaryMonthNumber(c->currentText()) == 0)
                c->setCurrentIndex(-1);
        }
    }
    // The event is always passed on, so the list still loses focus as usual.
    return QWidget::eventFilter(watched, event);
}

QWidget* TfrmMenuRiepilogo::fieldFor(RequestField f) const
{
    switch (f) {
    case RequestField::Anno:
        return txtAnno;
    case RequestField::Tipologia:
        return txtTipologia;
    case RequestField::GiornoInizio:
        return txtGiornoInizio;
    case RequestField::MeseInizio:
        return txtMeseInizio;
    case RequestField::GiornoFine:
        return txtGiornoFine;
    case RequestField::MeseFine:
        return txtMeseFine;
    // None, like any value not listed, yields nullptr, so refuse moves the focus nowhere.
    case RequestField::None:
        break;
    }
    return nullptr;
}

void TfrmMenuRiepilogo::refuse(const RequestCheck& check)
{
    // The wait notice may still be up from the press on Visualizza, so it is hidden first.
    lblAttendere->hide();
    if (check.kind == RequestCheck::Kind::Warning)
        warning(this, check.text);
    else
        message(this, check.text);
    if (QWidget* f = fieldFor(check.focus))
        f->setFocus();
}

void TfrmMenuRiepilogo::btnVisualizzaMouseDown()
{
    lblAttendere->show();
    // repaint paints at once, whereas update would wait for the event loop that the click handler
    // is about to keep busy.
    lblAttendere->repaint(); // seen before the summary is built
}

void TfrmMenuRiepilogo::btnVisualizzaClick()
{
    // The raw texts go to the check, plus the trimmed year twice as the year of each end; on
    // success the check carries the two dates it built.
    const RequestCheck check = checkSummaryRequest(
        {txtAnno->text(), txtTipologia->text(), txtGiornoInizio->currentText(), txtMeseInizio->currentText(),
         txtGiornoFine->currentText(), txtMeseFine->currentText(), anno(), anno()});
    if (!check.ok()) {
        refuse(check);
        return;
    }
    // The summary opens modally; its closing signal hides the notice, and the line after runModal
    // hides it again once control returns.
    runModal<TfrmRiepilogo>(
        this, [this](TfrmRiepilogo& view) { connect(&view, &TfrmRiepilogo::closing, lblAttendere, &QLabel::hide); },
        SummaryQuery{codFisc(), anno(), check.dataInizio, check.dataFine});
    lblAttendere->hide();
}

void TfrmMenuRiepilogo::btnCodFiscClick()
{
    // Opens the employee search in its summary mode; a chosen fiscal code replaces the field's
    // text.
    runModal<TfrmTrovaDipendenti>(this, [this](TfrmTrovaDipendenti& search) {
        search.setMode(TfrmTrovaDipendenti::Mode::Riepilogo);
        connect(&search, &TfrmTrovaDipendenti::fiscalCodeChosen, txtTipologia, &QLineEdit::setText);
    });
}

void TfrmMenuRiepilogo::cmdEsportaClick()
{
    // Puts the link back to its resting yellow and restates the picture's shortcut and tooltip on
    // every export.
    lnkWeb->setColor(LinkRest);
    shortcutFor(cmdEsporta, lnkWeb->text(), Qt::Key_E);
    // Export needs only a valid year and fiscal code; the interval lists are not read.
    const RequestCheck check = checkExportRequest(txtAnno->text(), txtTipologia->text());
    if (!check.ok()) {
        refuse(check);
        return;
    }
    runModal<TfrmExpPresenze>(this, {}, codFisc(), anno());
}

void TfrmMenuRiepilogo::btnEsciClick() { close(); }

void TfrmMenuRiepilogo::btnOreLavorateClick()
{
    // The same check as Visualizza, but with no wait notice; the two dates are parsed from the
    // check's text before being handed on.
    const RequestCheck check = checkSummaryRequest(
        {txtAnno->text(), txtTipologia->text(), txtGiornoInizio->currentText(), txtMeseInizio->currentText(),
         txtGiornoFine->currentText(), txtMeseFine->currentText(), anno(), anno()});
    if (!check.ok()) {
        refuse(check);
        return;
    }
    runModal<TfrmOreLavorate>(this, {}, codFisc(), parseDate(check.dataInizio), parseDate(check.dataFine));
}

void TfrmMenuRiepilogo::btnRiepilogoMensileClick()
{
    // Reads the raw year, so a blank counts toward the four characters and fails the check. Only
    // the year and the start month matter here: the fiscal code and the days are not read.
    const QString year = txtAnno->text();
    if (year.size() != 4 || !IsStrANumber(year)) {
        RequestCheck check;
        check.kind = RequestCheck::Kind::Warning;
        check.text = QString::fromUtf16(SummaryText::AnnoQuattroCifre);
        check.focus = RequestField::Anno;
        refuse(check);
        return;
    }
    // The month of the interval's start, or this month when none is chosen.
    int month = summaryMonthNumber(txtMeseInizio->currentText());
    // summaryMonthNumber gives 0 for an empty or unknown month.
    if (month == 0)
        month = Clock::today().month();
    runModal<TfrmRiepilogoMensile>(this, {}, year.toInt(), month);
}

void TfrmMenuRiepilogo::btnPresentiOraClick() { runModal<TfrmPresentiOra>(this); }

void TfrmMenuRiepilogo::btnImpostazioniClick()
{
    // The settings dialog is parented to this window and deleted as soon as runModal returns.
    auto* view = new TfrmImpostazioni(this);
    runModal(view);
    delete view;
}

void TfrmMenuRiepilogo::closeEvent(QCloseEvent* event)
{
    // The close is always accepted, and the navigator is told to go home.
    event->accept();
    nav_.goHome(this);
}

void TfrmMenuRiepilogo::imgGuidaClick() { showHelp(this, HelpTopic::Riepilogo); }

} // namespace orv
