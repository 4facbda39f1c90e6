/*
 * Configures the shared checker for VAT numbers: an 11-character field that takes digit keys only.
 * Controlla rejects any other length and keeps the window open; otherwise it reports CheckPIVA's
 * verdict, naming the issuing office for a valid number, and closes.
 */
#include "checkers/PartitaIva.h"

#include "archives/Text.h"
#include "checkers/CheckPIVA.h"
#include "platform/Dialogs.h"
#include "platform/WidgetKit.h"

#include <QLineEdit>

namespace orv {

namespace {

constexpr CheckerLayout kLayout{
    u" Controllo partita IVA",
    QSize(480, 254),
    ":/checkers/PartitaIva.svg",
    u"Immettere il numero di partita IVA e premere il pulsante di controllo.",
    "txtPartitaIva",
    11,
};

} // namespace

TfrmPartitaIva::TfrmPartitaIva(QWidget* parent) : CheckerWindow(kLayout, parent)
{
    setObjectName(QStringLiteral("frmPartitaIva"));
    txtPartitaIva = field_;
    KeyFilters::digitKeys(txtPartitaIva); // a paste reaches the check as it is
}

void TfrmPartitaIva::btnControllaClick()
{
    const QString number = asciiUpper(txtPartitaIva->text());
    if (number.size() != 11) {
        rejectLength(QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
        return;
    }
    if (!CheckPIVA(number)) {
        warning(this, QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\n\n"
                                     "Non è quindi possibile fornire informazioni relative all'Ufficio IVA "
                                     "che lo ha rilasciato."));
    } else {
        // MidStr counts from 1, so positions 8 to 10 give the office code: 12345678901 yields 890;
        // UfficioIva returns empty text for a code it does not list.
        information(this, QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\n\n"
                                         "E' stato rilasciato dall'Ufficio IVA del Comune di ") +
                              UfficioIva(MidStr(number, 8, 3)) + u'.');
    }
    finish();
}

} // namespace orv
