/*
 * Corrects one employee's single day. The dialog lists the operations recorded that day and the
 * corrections already made, and offers four actions: add an operation, cancel one, justify an
 * absence, revoke a correction. load() reads the correction record and the timecard source and
 * fills both lists and the "before" figures. proposal() turns the current fields and selections
 * into a draft Correction or a problem text. showPreview() recomputes the day with that draft to
 * show the "after" figures. btnSalvaClick() checks the reason, appends the correction with its
 * time and author to the year's file, then reloads. The cboAzione index serves as the Action, as
 * the stack page and as the page order, so the combo's items, the pages and the Action values must
 * stay in the same order. While altered_ is set, previews and saving are blocked.
 */
#include "CorreggiGiorno.h"

#include "HoursWidgets.h"
#include "SummaryRules.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "payroll/Wording.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTableWidget>
#include <pwd.h>
#include <unistd.h>

namespace orv {

namespace {

// Maroon marks the day's data, the "after" figures and what is wrong in the fields. Grey dims
// cancelled operations and revoked corrections. Hint colours the prompt under "Dopo" while nothing
// has been given yet.
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Hint(0x40, 0x40, 0x40);

// clang-format off
// Both lists fill the window's 920 pixels, the vertical scroll bar included.
const QList<HoursColumn> OperationColumns = {{u"Ora", 90}, {u"Operazione", 190}, {u"Mensa", 70},
                                             {u"Attività", 290}, {u"Note", 250}};
const QList<HoursColumn> CorrectionColumns = {{u"N.", 44, true}, {u"Eseguita il", 150}, {u"Correzione", 310},
                                              {u"Motivo", 290}, {u"Stato", 100}};
// clang-format on

// Who writes the correction: the account and the workstation.
QString author()
{
    // The account the program runs under, whatever the environment says.
    const passwd* pw = ::getpwuid(::geteuid());
    // getpwuid returns null when the user id has no entry. In that case, or when the name is
    // empty, USER is used. The result has the form "name@host".
    QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return user + u'@' + QSysInfo::machineHostName();
}

// The row selected in a list, or -1.
int selectedRow(const QTableWidget* t)
{
    const QList<QTableWidgetItem*> items = t->selectedItems();
    // The row of the first selected item, or -1 when nothing is selected.
    return items.isEmpty() ? -1 : items.first()->row();
}

// "Prima: 0:00 Uscita mancante": the day's worked time and what it lacks.
QString figuresText(const char16_t* head, const TimecardResult& r)
{
    QString out = QString::fromUtf16(head) + QStringLiteral(": ");
    // Without a computed day, the figure is a dash.
    if (r.card.days.empty())
        return out + QStringLiteral("—");
    const WorkDay& d = r.card.days.front();
    out += durationText(d.minutes.worked);
    // Any anomalies follow the worked time, for example "Prima: 7:30 Uscita mancante".
    if (d.flags)
        out += u' ' + dayFlagsText(d.flags);
    return out;
}

// "ordinarie 8:00, straordinarie 1:00, notturne 0:00, festive 0:00", then any absence justified.
QString hoursDetail(const TimecardResult& r)
{
    if (r.card.days.empty())
        return {};
    const PayMinutes& m = r.card.days.front().minutes;
    QStringList out{QStringLiteral("ordinarie ") + durationText(m.ordinary),
                    QStringLiteral("straordinarie ") + durationText(m.overtime),
                    QStringLiteral("notturne ") + durationText(m.night),
                    QStringLiteral("festive ") + durationText(m.festive)};
    // Absence codes start at 1 while the array starts at 0, so code 1 reads absent[0]. Only
    // absences with minutes are listed.
    for (int code = 1; code <= AbsenceCodeCount; ++code)
        if (const int minutes = m.absent[size_t(code - 1)]; minutes > 0)
            out << absenceName(code) + u' ' + durationText(minutes);
    return out.join(QStringLiteral(", "));
}

} // namespace

TfrmCorreggiGiorno::TfrmCorreggiGiorno(QWidget* parent, QString codFisc, QString employee, QDate day,
                                       PayrollSettings pay)
    : QDialog(parent), codFisc_(trimmed(codFisc)), employee_(std::move(employee)), day_(day), pay_(std::move(pay))
{
    setObjectName(QStringLiteral("frmCorreggiGiorno"));
    setWindowTitle(QStringLiteral(" Orvalis - Correggi giorno"));
    setFixedClientSize(this, DesignSize);
    // w is the design width. Full-width parts are w - 40 wide, which leaves a 20-pixel margin on
    // each side.
    const int w = DesignSize.width();
    const QFont bold = appFont(QStringLiteral("Verdana"), 11, true);
    const QFont text = appFont(QStringLiteral("Verdana"), 11);
    const QFont small = appFont(QStringLiteral("Verdana"), 10);

    makeLabel(this, QStringLiteral("lblDipendente"), QStringLiteral("Dipendente:"), QRect(20, 16, 150, 26), bold);
    titDipendente = makeLabel(this, QStringLiteral("titDipendente"), employee_, QRect(170, 16, 420, 26), bold, Maroon);
    makeLabel(this, QStringLiteral("lblCodFisc"), QStringLiteral("Codice fiscale:"), QRect(600, 16, 150, 26), bold);
    titCodFisc = makeLabel(this, QStringLiteral("titCodFisc"), codFisc_, QRect(750, 16, 190, 26), bold, Maroon);
    makeLabel(this, QStringLiteral("lblGiorno"), QStringLiteral("Giorno:"), QRect(20, 46, 150, 26), bold);
    titGiorno = makeLabel(this, QStringLiteral("titGiorno"), italianWeekday(day_) + u' ' + formatDate(day_),
                          QRect(170, 46, w - 190, 26), bold, Maroon);

    auto* lblOperazioni = makeLabel(this, QStringLiteral("lblOperazioni"),
                                    QStringLiteral("Operazioni registrate nel giorno:"), QRect(20, 84, 600, 24), bold);
    grdOperazioni =
        makeHoursTable(this, QStringLiteral("grdOperazioni"), QRect(20, 110, w - 40, 140), OperationColumns);
    nameAfterCaption(grdOperazioni, lblOperazioni);
    auto* lblCorrezioni = makeLabel(this, QStringLiteral("lblCorrezioni"), QStringLiteral("Correzioni del giorno:"),
                                    QRect(20, 262, 600, 24), bold);
    grdCorrezioni =
        makeHoursTable(this, QStringLiteral("grdCorrezioni"), QRect(20, 288, w - 40, 120), CorrectionColumns);
    nameAfterCaption(grdCorrezioni, lblCorrezioni);

    // The new correction: the action, then its own fields on a page of their own.
    auto* lblAzione = makeLabel(this, QStringLiteral("lblAzione"), QStringLiteral("Nuova correzione:"),
                                QRect(20, 426, 200, 30), bold);
    cboAzione = makeCombo(this, QStringLiteral("cboAzione"),
                          {QStringLiteral("Aggiungi operazione"), QStringLiteral("Annulla operazione"),
                           QStringLiteral("Giustifica assenza"), QStringLiteral("Revoca correzione")},
                          QRect(220, 426, 300, 30), text);
    nameAfterCaption(cboAzione, lblAzione);
    KeyFilters::noTyping(cboAzione);

    stkAzione = new QStackedWidget(this);
    stkAzione->setObjectName(QStringLiteral("stkAzione"));
    stkAzione->setGeometry(20, 464, w - 40, 38);
    // Pages are added in the combo's order, so a combo index is also the stack index of that
    // action's fields.
    const auto page = [&](const char* name) {
        auto* p = new QWidget(stkAzione);
        p->setObjectName(QString::fromLatin1(name));
        stkAzione->addWidget(p);
        return p;
    };
    // Inside a page: the captions at the window's caption column, the fields at its field column.
    // "del giorno dopo" belongs to the operation ("Uscita del giorno dopo") and comes
    // before "Ora", on screen and for Tab: the hour is always the last field typed
    // before the reason, so Tab from it lands in "Motivo" whatever the operation,
    // and the reason's blanks can never reach the check box.
    QWidget* add = page("panAggiungi");
    auto* lblOperazione =
        makeLabel(add, QStringLiteral("lblOperazione"), QStringLiteral("Operazione:"), QRect(0, 4, 200, 30), bold);
    cboOperazione = makeCombo(add, QStringLiteral("cboOperazione"),
                              {QStringLiteral("Ingresso"), QStringLiteral("Uscita")}, QRect(200, 4, 160, 30), text);
    nameAfterCaption(cboOperazione, lblOperazione);
    KeyFilters::noTyping(cboOperazione);
    chkGiornoDopo = new QCheckBox(QStringLiteral("del giorno dopo"), add);
    chkGiornoDopo->setObjectName(QStringLiteral("chkGiornoDopo"));
    chkGiornoDopo->setGeometry(376, 4, 200, 30);
    chkGiornoDopo->setFont(text);
    chkGiornoDopo->setToolTip(QStringLiteral("L'uscita di un turno di notte, registrata il giorno dopo"));
    auto* lblOra = makeLabel(add, QStringLiteral("lblOra"), QStringLiteral("Ora:"), QRect(600, 4, 60, 30), bold);
    txtOra = makeEdit(add, QStringLiteral("txtOra"), QRect(660, 4, 90, 30), text);
    txtOra->setPlaceholderText(QStringLiteral("hh:mm"));
    // Five characters fit "hh:mm".
    txtOra->setMaxLength(5);
    nameAfterCaption(txtOra, lblOra);
    txtOra->setAccessibleDescription(QStringLiteral("Nella forma hh:mm, ad esempio 17:30"));

    QWidget* cancel = page("panAnnulla");
    lblDaAnnullare = makeLabel(cancel, QStringLiteral("lblDaAnnullare"), QString(), QRect(0, 4, w - 40, 30), bold);

    QWidget* absence = page("panGiustifica");
    auto* lblCausale =
        makeLabel(absence, QStringLiteral("lblCausale"), QStringLiteral("Causale:"), QRect(0, 4, 200, 30), bold);
    QStringList causes;
    for (int code = 1; code <= AbsenceCodeCount; ++code)
        causes << absenceName(code);
    cboCausale = makeCombo(absence, QStringLiteral("cboCausale"), causes, QRect(200, 4, 300, 30), text);
    nameAfterCaption(cboCausale, lblCausale);
    KeyFilters::noTyping(cboCausale);
    auto* lblOreAssenza =
        makeLabel(absence, QStringLiteral("lblOreAssenza"), QStringLiteral("Ore:"), QRect(530, 4, 60, 30), bold);
    txtOreAssenza = makeEdit(absence, QStringLiteral("txtOreAssenza"), QRect(590, 4, 90, 30), text);
    txtOreAssenza->setPlaceholderText(QStringLiteral("h:mm"));
    txtOreAssenza->setMaxLength(5);
    nameAfterCaption(txtOreAssenza, lblOreAssenza);
    txtOreAssenza->setAccessibleDescription(QStringLiteral("Nella forma h:mm, ad esempio 8:00"));
    // The administrator changes it for a part day.
    txtOreAssenza->setText(durationText(defaultAbsenceMinutes(pay_)));

    QWidget* revoke = page("panRevoca");
    lblDaRevocare = makeLabel(revoke, QStringLiteral("lblDaRevocare"), QString(), QRect(0, 4, w - 40, 30), bold);

    auto* lblMotivo =
        makeLabel(this, QStringLiteral("lblMotivo"), QStringLiteral("Motivo:"), QRect(20, 510, 200, 30), bold);
    txtMotivo = makeEdit(this, QStringLiteral("txtMotivo"), QRect(220, 510, w - 240, 30), text);
    txtMotivo->setMaxLength(CorrectionFile::MaxReason);
    txtMotivo->setPlaceholderText(QStringLiteral("Obbligatorio, fino a 200 caratteri"));
    nameAfterCaption(txtMotivo, lblMotivo);

    // The day's figures before and after the correction, side by side.
    const int half = (w - 60) / 2;
    lblPrima = makeLabel(this, QStringLiteral("lblPrima"), QString(), QRect(20, 548, half, 46), bold);
    lblDopo = makeLabel(this, QStringLiteral("lblDopo"), QString(), QRect(40 + half, 548, half, 46), bold, Maroon);
    lblPrimaOre = makeLabel(this, QStringLiteral("lblPrimaOre"), QString(), QRect(20, 596, half, 40), small);
    lblDopoOre =
        makeLabel(this, QStringLiteral("lblDopoOre"), QString(), QRect(40 + half, 596, half, 40), small, Maroon);
    // A long list of anomalies wraps upwards, away from the hours under it.
    for (QLabel* l : {lblPrima, lblDopo, lblPrimaOre, lblDopoOre})
        l->setWordWrap(true);
    lblPrima->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblDopo->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblPrimaOre->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDopoOre->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblAvviso = makeLabel(this, QStringLiteral("lblAvviso"), QString(), QRect(20, 640, 520, 52), small, Maroon);
    lblAvviso->setWordWrap(true);
    btnSalva =
        makeButton(this, QStringLiteral("btnSalva"), QStringLiteral("&Salva correzione"), QRect(w - 400, 644, 210, 44));
    btnSalva->setAccessibleName(QStringLiteral("Salva correzione"));
    btnChiudi = makeButton(this, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), QRect(w - 180, 644, 160, 44));
    // Enter in a field must neither save nor close: the buttons are pressed on purpose.
    for (QPushButton* b : {btnSalva, btnChiudi})
        b->setAutoDefault(false);

    // The chain runs through every page's fields. Fields on a hidden page take no focus, so Tab
    // skips them.
    QWidget* order[] = {grdOperazioni, grdCorrezioni, cboAzione, cboOperazione, chkGiornoDopo, txtOra,
                        cboCausale,    txtOreAssenza, txtMotivo, btnSalva,      btnChiudi};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cboAzione, &QComboBox::currentIndexChanged, stkAzione, &QStackedWidget::setCurrentIndex);
    connect(cboAzione, &QComboBox::currentIndexChanged, this, &TfrmCorreggiGiorno::showPreview);
    connect(cboOperazione, &QComboBox::currentIndexChanged, this, [this] {
        // Index 0 is Ingresso. When the chosen operation cannot fall on the next day, the box is
        // also unchecked, so a hidden check never reaches operationDraft().
        const bool may = mayFallOnNextDay(cboOperazione->currentIndex() == 0);
        chkGiornoDopo->setEnabled(may);
        if (!may)
            chkGiornoDopo->setChecked(false);
        showPreview();
    });
    // The box stays disabled until cboOperazione's index changes. When load() proposes an exit,
    // that change enables it.
    chkGiornoDopo->setEnabled(false);
    connect(txtOra, &QLineEdit::textChanged, this, &TfrmCorreggiGiorno::showPreview);
    connect(chkGiornoDopo, &QCheckBox::toggled, this, &TfrmCorreggiGiorno::showPreview);
    connect(cboCausale, &QComboBox::currentIndexChanged, this, &TfrmCorreggiGiorno::showPreview);
    connect(txtOreAssenza, &QLineEdit::textChanged, this, &TfrmCorreggiGiorno::showPreview);
    // Selecting a row in either list updates the target lines and the preview.
    for (QTableWidget* t : {grdOperazioni, grdCorrezioni})
        connect(t, &QTableWidget::itemSelectionChanged, this, [this] {
            showTargets();
            showPreview();
        });
    connect(btnSalva, &QPushButton::clicked, this, &TfrmCorreggiGiorno::btnSalvaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // altered_ and record_.status are known only after load(), so the warnings are chosen after
    // it.
    load();
    cboAzione->setFocus();
    // whenShown defers the message until the window is on screen.
    if (altered_) // said over the window, once it is on screen
        whenShown(this, [this] { warning(this, alteredCorrectionsNotice(employee_)); });
    else if (!record_.status)
        whenShown(this, [this] { error(this, QString::fromUtf16(SummaryText::FileNonAccessibile)); });
}

// Reads the day again: both lists, the "before" figures, whether saving is allowed.
void TfrmCorreggiGiorno::load()
{
    const QString folder = ProgramFolder::path();
    record_ = readDayCorrections(folder, codFisc_, day_);
    source_ = readTimecardSource(folder, codFisc_, day_, day_, true);
    // The "before" figures use the day as read, with no correction. showPreview() reuses the same
    // source_ with the draft added, so both sides rest on one read.
    const TimecardResult before = timecardFrom(source_, Clock::now(), pay_);
    altered_ = record_.altered;    // the file a correction of this day goes to
    if (!before.card.days.empty()) // a public holiday is named beside its weekday
        titGiorno->setText(dayName(before.card.days.front()) + u' ' + formatDate(day_));

    QList<QStringList> rows;
    for (const DayOperation& op : record_.operations)
        rows << QStringList{op.ore, op.cancelled ? op.operazione + QStringLiteral(" (annullata)") : op.operazione,
                            op.mensa, op.attivita, op.note};
    // Clearing first means no row stays selected across a reload, so the targets read as "nothing
    // selected".
    grdOperazioni->clearSelection();
    setHoursRows(grdOperazioni, OperationColumns, rows);
    for (int r = 0; r < int(record_.operations.size()); ++r)
        if (record_.operations[size_t(r)].cancelled)
            for (int c = 0; c < grdOperazioni->columnCount(); ++c)
                grdOperazioni->item(r, c)->setForeground(Grey);

    rows.clear();
    for (size_t k = 0; k < record_.corrections.size(); ++k) {
        const Correction& c = record_.corrections[k];
        // The timecard's words for it ("Annullato l'ingresso delle 08:00"), found by its
        // number and day: the next year's file numbers its own from 1.
        QString what;
        // The last matching line wins. With no match, the correction's text stays empty.
        for (const CorrectionLine& l : before.corrections)
            if (l.seq == c.seq && l.day == c.day)
                what = correctionText(l);
        // Revoked comes first. Otherwise, in a file changed outside the program, every correction
        // reads "non applicata".
        const QString state = !record_.inForce[k] ? QStringLiteral("revocata")
                              : altered_          ? QStringLiteral("non applicata")
                                                  : QStringLiteral("in vigore");
        rows << QStringList{QString::number(c.seq), c.made.toString(QStringLiteral("dd/MM/yyyy HH:mm")), what, c.reason,
                            state};
    }
    grdCorrezioni->clearSelection();
    setHoursRows(grdCorrezioni, CorrectionColumns, rows);
    for (int r = 0; r < grdCorrezioni->rowCount(); ++r) {
        // Row r matches record_.corrections[r], because one row was built per correction.
        const Correction& k = record_.corrections[size_t(r)];
        const QString tip = k.reason + QStringLiteral("\nEseguita da ") + k.who; // the reason whole, and who
        for (int c = 0; c < grdCorrezioni->columnCount(); ++c) {
            grdCorrezioni->item(r, c)->setToolTip(tip);
            if (!record_.inForce[size_t(r)])
                grdCorrezioni->item(r, c)->setForeground(Grey);
        }
    }

    // The operation the day lacks, proposed: an exit for an entry left open.
    const quint8 flags = before.card.days.empty() ? 0 : before.card.days.front().flags;
    // A missing exit is tested first, so a day lacking both gets "Uscita" proposed.
    if (flags & DayFlag::UscitaMancante)
        cboOperazione->setCurrentIndex(1);
    else if (flags & DayFlag::IngressoMancante)
        cboOperazione->setCurrentIndex(0);
    lblPrima->setText(figuresText(u"Prima", before));
    lblPrimaOre->setText(hoursDetail(before));
    lblAvviso->setText(altered_ ? alteredCorrectionsNotice(employee_) : QString());
    // Saving needs a file unchanged outside the program and a successful read.
    btnSalva->setEnabled(!altered_ && record_.status);
    showTargets();
    showPreview();
}

// What "Annulla operazione" and "Revoca correzione" would act on: the rows selected.
void TfrmCorreggiGiorno::showTargets()
{
    int row = selectedRow(grdOperazioni);
    if (row < 0)
        lblDaAnnullare->setText(QStringLiteral("Selezionare nell'elenco delle operazioni quella da annullare."));
    else {
        const DayOperation& op = record_.operations[size_t(row)];
        lblDaAnnullare->setText(QStringLiteral("Operazione da annullare: %1 delle %2").arg(op.operazione, op.ore));
    }
    row = selectedRow(grdCorrezioni);
    if (row < 0)
        lblDaRevocare->setText(QStringLiteral("Selezionare nell'elenco delle correzioni quella da revocare."));
    else
        lblDaRevocare->setText(
            QStringLiteral("Correzione da revocare: n. %1").arg(record_.corrections[size_t(row)].seq));
}

// Builds the draft for the chosen action. Adding an operation and justifying an absence are
// drafted by operationDraft() and absenceDraft(). Cancelling and revoking are built here from the
// selected row. A Proposal carries either the correction or a problem text. The third value, true,
// means nothing has been chosen yet, which showPreview() shows as a hint rather than an error.
TfrmCorreggiGiorno::Proposal TfrmCorreggiGiorno::proposal() const
{
    Correction c;
    c.day = day_;
    int row = -1;
    // The index is cast straight to Action, which relies on the combo's item order.
    switch (Action(cboAzione->currentIndex())) {
    case AddOperation:
        return operationDraft(day_, cboOperazione->currentIndex() == 0, txtOra->text(), chkGiornoDopo->isChecked());
    case CancelOperation:
        row = selectedRow(grdOperazioni);
        if (row < 0)
            return {{}, QStringLiteral("Selezionare nell'elenco delle operazioni quella da annullare."), true};
        if (record_.operations[size_t(row)].cancelled)
            return {{}, QStringLiteral("L'operazione selezionata è già annullata.")};
        c.kind = CorrectionKind::CancelOperation;
        // The operation's position and hash name it in the correction.
        c.position = record_.operations[size_t(row)].position;
        c.operationHash = record_.operations[size_t(row)].hash;
        break;
    case Absence:
        return absenceDraft(day_, cboCausale->currentIndex() + 1, txtOreAssenza->text());
    case Revoke:
        row = selectedRow(grdCorrezioni);
        if (row < 0)
            return {{}, QStringLiteral("Selezionare nell'elenco delle correzioni quella da revocare."), true};
        if (!record_.inForce[size_t(row)])
            return {{}, QStringLiteral("La correzione selezionata è già revocata.")};
        c.kind = CorrectionKind::Revoke;
        // A revocation targets the correction's sequence number.
        c.target = record_.corrections[size_t(row)].seq;
        break;
    }
    return {c, {}};
}

void TfrmCorreggiGiorno::showPreview()
{
    const Proposal p = proposal();
    // The figures after the correction are maroon, as is what is wrong in the
    // fields; what is still to be given is a plain hint.
    QPalette ink = lblDopoOre->palette();
    // Hint colour only while there is no correction and nothing has been chosen. Problems and
    // "after" figures are maroon.
    ink.setColor(QPalette::WindowText, !p.correction && p.untouched ? Hint : Maroon);
    lblDopoOre->setPalette(ink);
    // For a file changed outside the program, no problem text is shown; lblAvviso already carries
    // the notice.
    if (!p.correction || altered_) {
        lblDopo->setText(QStringLiteral("Dopo: —"));
        lblDopoOre->setText(altered_ ? QString() : p.problem);
        return;
    }
    // The pointer refers into p, which lives until this function returns.
    const TimecardResult after = timecardFrom(source_, Clock::now(), pay_, &*p.correction);
    lblDopo->setText(figuresText(u"Dopo", after));
    lblDopoOre->setText(hoursDetail(after));
}

void TfrmCorreggiGiorno::btnSalvaClick()
{
    // A second guard besides the disabled button.
    if (altered_) {
        warning(this, alteredCorrectionsNotice(employee_));
        return;
    }
    // The proposal is rebuilt at click time, so what is saved matches the current fields and
    // selection.
    Proposal p = proposal();
    if (!p.correction) {
        warning(this, p.problem);
        return;
    }
    const QString reason = trimmed(txtMotivo->text());
    if (reason.isEmpty()) {
        warning(this, QStringLiteral("Indicare il motivo della correzione."));
        txtMotivo->setFocus();
        return;
    }
    // The message quotes the offending character. A high surrogate is taken with its pair, so a
    // character outside the basic plane is not split.
    if (const qsizetype at = firstOutsideCp1252(reason); at >= 0) {
        warning(this, QStringLiteral("Il motivo contiene un carattere che non può essere salvato: \"%1\".\n\nUsare "
                                     "lettere, cifre e i segni di punteggiatura comuni.")
                          .arg(reason.mid(at, reason.at(at).isHighSurrogate() ? 2 : 1)));
        txtMotivo->setFocus();
        return;
    }
    // The correction is completed only after every check has passed. made and who are stamped at
    // save time.
    Correction& c = *p.correction;
    c.reason = reason;
    c.made = Clock::now();
    c.who = author();
    QString path;
    // The file is chosen by the day's year. If naming fails, append is skipped and st keeps the
    // failure.
    Status st = CorrectionFile::fileName(ProgramFolder::path(), codFisc_, day_.year(), path);
    if (st)
        st = CorrectionFile::append(path, c);
    if (!st) {
        logFailure(st, "append a correction");
        // A file changed outside the program since it was read: say so, and save nothing more.
        altered_ = !path.isEmpty() && CorrectionFile::read(path).altered;
        QString text = QStringLiteral("Impossibile salvare la correzione.");
        if (altered_) {
            text += QStringLiteral("\n\n") + alteredCorrectionsNotice(employee_);
            lblAvviso->setText(alteredCorrectionsNotice(employee_));
            btnSalva->setEnabled(false);
        }
        error(this, text);
        return;
    }
    // A plain OK: an "Annulla" here would read as undoing the correction just saved.
    message(this, QStringLiteral("La correzione è stata salvata."));
    // Ready for the next one: the same fields would only make the same correction again.
    txtMotivo->clear();
    // The action and the other fields are kept. load() re-reads the day, so the new correction and
    // the new "before" figures appear.
    txtOra->clear();
    chkGiornoDopo->setChecked(false);
    load();
    // Emitted after the reload, when the dialog already shows the saved correction.
    emit correctionSaved();
}

} // namespace orv
