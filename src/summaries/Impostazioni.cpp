/*
 * A modal dialog that edits the payroll settings. The constructor builds one captioned field per
 * setting from a table, wires Salva and Annulla, then calls load to fill the fields from the
 * stored settings. Salva parses every field into a fresh PayrollSettings and stops at the first
 * problem, putting the cursor on its field. Only when every check passes does it save and close
 * with accept. Annulla rejects without writing anything.
 */
#include "Impostazioni.h"

#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

namespace {
const QColor DarkBlue(0x00, 0x00, 0x8B);
} // namespace

TfrmImpostazioni::TfrmImpostazioni(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImpostazioni"));
    setWindowTitle(QStringLiteral(" Orvalis - Impostazioni per le buste paga"));
    setFixedClientSize(this, DesignSize);
    const QFont bold = appFont(QStringLiteral("Verdana"), 11, true);
    const QFont text = appFont(QStringLiteral("Verdana"), 11);
    makeLabel(this, QStringLiteral("lblInfo"),
              QStringLiteral("Valori usati dal cartellino e dal riepilogo mensile per le ore ordinarie, "
                             "straordinarie, notturne e festive."),
              QRect(20, 16, 600, 44), bold, DarkBlue)
        ->setWordWrap(true);
    // caption, field, object name, hint
    struct Row {
        const char16_t* caption;
        QLineEdit** edit;
        const char* name;
        int width;
        const char16_t* hint;
    };
    // Row order is screen order and tab order: each row sits 44 pixels below the last, starting at
    // y 76, so the fifth lands at 252, clear of the buttons at 330.
    const Row rows[] = {
        {u"Ragione sociale:", &txtRagioneSociale, "txtRagioneSociale", 380, u"Stampata sul cartellino"},
        {u"Ore ordinarie settimanali:", &txtOreSettimanali, "txtOreSettimanali", 200, u"Ad esempio 40 o 38,5"},
        {u"Orario notturno dalle:", &txtNotteDalle, "txtNotteDalle", 200, u"hh:mm, ad esempio 22:00"},
        {u"Orario notturno alle:", &txtNotteAlle, "txtNotteAlle", 200, u"hh:mm, ad esempio 06:00"},
        {u"Santo patrono (gg/mm):", &txtPatrono, "txtPatrono", 200, u"Vuoto se nessuno"},
    };
    int y = 76;
    QWidget* previous = nullptr;
    for (const Row& r : rows) {
        const QString caption = QString::fromUtf16(r.caption);
        // The caption label takes the edit's name with its first three letters changed to "lbl",
        // so "txtPatrono" becomes "lblPatrono".
        makeLabel(this, QString::fromLatin1(r.name).replace(0, 3, QStringLiteral("lbl")), caption,
                  QRect(20, y, 220, 30), bold);
        QLineEdit* e = makeEdit(this, QString::fromLatin1(r.name), QRect(240, y, r.width, 30), text);
        e->setPlaceholderText(QString::fromUtf16(r.hint));
        e->setAccessibleName(caption);
        *r.edit = e;
        // Chains Tab through the fields in table order; after the loop the last field is linked to
        // Salva.
        if (previous)
            setTabOrder(previous, e);
        previous = e;
        y += 44;
    }
    btnAnnulla = makeButton(this, QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), QRect(250, 330, 180, 46));
    btnSalva = makeButton(this, QStringLiteral("btnSalva"), QStringLiteral("Salva"), QRect(440, 330, 180, 46));
    // As the default button, Salva is pressed by Enter in any field.
    btnSalva->setDefault(true);
    setTabOrder(previous, btnSalva);
    setTabOrder(btnSalva, btnAnnulla);
    connect(btnSalva, &QPushButton::clicked, this, &TfrmImpostazioni::btnSalvaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

void TfrmImpostazioni::load()
{
    PayrollSettings s;
    // The fields are filled from s whether or not the read succeeded; a failure is only reported.
    const Status st = PayrollSettings::load(PayrollSettings::path(), s);
    txtRagioneSociale->setText(s.employer);
    txtOreSettimanali->setText(PayrollSettings::hoursText(s.weeklyMinutes));
    txtNotteDalle->setText(PayrollSettings::timeText(s.nightFrom));
    txtNotteAlle->setText(PayrollSettings::timeText(s.nightTo));
    txtPatrono->setText(PayrollSettings::patronText(s.patronMonth, s.patronDay));
    txtRagioneSociale->setFocus();
    if (!st) // said over the window, once it is on screen
        whenShown(this, [this, text = st.detail] { warning(this, text); });
}

void TfrmImpostazioni::btnSalvaClick()
{
    PayrollSettings s;
    // simplified trims both ends and turns inner runs of blanks into one, so "  A   B " is stored
    // as "A B".
    s.employer = txtRagioneSociale->text().simplified();
    // Each parse writes its value into s and returns an empty text on success or the problem to
    // report; all four run before any problem is reported.
    const std::pair<QLineEdit*, QString> checks[] = {
        {txtOreSettimanali, PayrollSettings::parseWeeklyHours(txtOreSettimanali->text(), s.weeklyMinutes)},
        {txtNotteDalle, PayrollSettings::parseTime(txtNotteDalle->text(), s.nightFrom)},
        {txtNotteAlle, PayrollSettings::parseTime(txtNotteAlle->text(), s.nightTo)},
        {txtPatrono, PayrollSettings::parsePatron(txtPatrono->text(), s.patronMonth, s.patronDay)},
    };
    // The window is checked only when both times parsed, so a badly typed time is never reported
    // as a bad window.
    const QString night = checks[1].second.isEmpty() && checks[2].second.isEmpty()
                              ? PayrollSettings::checkNightWindow(s.nightFrom, s.nightTo)
                              : QString();
    // At most one message is shown. A window problem is reported on the "alle" field, between the
    // two time checks.
    for (const auto& [field, problem] : {checks[0], checks[1], std::pair{txtNotteAlle, night}, checks[2], checks[3]})
        if (!problem.isEmpty()) {
            warning(this, problem);
            field->setFocus();
            field->selectAll();
            return;
        }
    // Reached only when every check passed; on failure the dialog stays open with the fields as
    // typed.
    if (const Status st = PayrollSettings::save(PayrollSettings::path(), s); !st) {
        logFailure(st, "save payroll settings");
        error(this, QStringLiteral("Attenzione: non è stato possibile salvare le impostazioni; restano quelle di "
                                   "prima.\n\nAccertarsi che la cartella del programma permetta la scrittura."));
        return;
    }
    information(this, QStringLiteral("Le impostazioni sono state salvate."));
    accept();
}

} // namespace orv
