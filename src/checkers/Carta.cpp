/*
 * Runs the credit-card check window. The constructor adopts the base window's input field and
 * filters its keys. btnControllaClick refuses an empty field, passes the raw text to CheckCarta
 * and reports the verdict.
 */
#include "checkers/Carta.h"

#include "archives/Text.h"
#include "checkers/CheckCarta.h"
#include "platform/Dialogs.h"
#include "platform/WidgetKit.h"

#include <QLineEdit>

namespace orv {

namespace {

constexpr CheckerLayout kLayout{
    u" Controllo carta di credito",
    QSize(519, 254),
    ":/checkers/Carta.svg",
    u"Immettere il numero di carta di credito e premere il pulsante di controllo.",
    "txtNumero",
    30,
};

} // namespace

TfrmCarta::TfrmCarta(QWidget* parent) : CheckerWindow(kLayout, parent)
{
    setObjectName(QStringLiteral("frmCarta"));
    // field_ comes from CheckerWindow, built from kLayout.
    txtNumero = field_;
    KeyFilters::digitKeys(txtNumero); // a paste reaches the check as it is
    KeyFilters::upperCaseOnRelease(txtNumero);
}

void TfrmCarta::btnControllaClick()
{
    const QString number = trimmed(txtNumero->text());
    if (number.isEmpty()) {
        // A field holding only blanks counts as empty here, before CheckCarta is reached.
        rejectLength(QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere "
                                    "il pulsante di controllo."));
        return;
    }
    // The untrimmed text goes to CheckCarta, which trims it itself for the prefix, while the check
    // digits ignore anything that is not a digit.
    const CardVerdict verdict = CheckCarta(txtNumero->text());
    switch (verdict.kind) {
    case CardVerdict::Wrong:
        warning(this, QStringLiteral("Attenzione: il numero digitato risulta ERRATO!\n\n"
                                     "Non è quindi possibile fornire informazioni relative al tipo di "
                                     "carta di credito."));
        break;
    case CardVerdict::NoBrand:
        // Passes the test, but the prefix names no brand: nothing to report.
        break;
    case CardVerdict::Valid:
        // The message shows the trimmed number, not the text as typed.
        information(this, QStringLiteral("Il numero di carta di credito ") + number +
                              QStringLiteral(" risulta valido.\n\nLa carta di credito è del tipo ") + verdict.brand +
                              u'.');
        break;
    }
    // finish runs after each of the three verdicts, even NoBrand, which shows no message.
    finish();
}

} // namespace orv
