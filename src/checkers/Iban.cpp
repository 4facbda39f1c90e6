/*
 * Configures the shared checker for IBANs: a 27-character field whose letters are upper-cased on
 * key release. Controlla trims the text, rejects any other length and leaves the window open, and
 * otherwise reports CheckIBAN's verdict and closes.
 */
#include "checkers/Iban.h"

#include "archives/Text.h"
#include "checkers/CheckIBAN.h"
#include "platform/Dialogs.h"
#include "platform/WidgetKit.h"

#include <QLineEdit>

namespace orv {

namespace {

constexpr CheckerLayout kLayout{
    u" Controllo IBAN",
    QSize(608, 270),
    ":/checkers/Iban.svg",
    u"Immettere l'IBAN e premere il pulsante di controllo.",
    "txtIban",
    27,
};

} // namespace

TfrmIban::TfrmIban(QWidget* parent) : CheckerWindow(kLayout, parent)
{
    setObjectName(QStringLiteral("frmIban"));
    txtIban = field_;
    KeyFilters::upperCaseOnRelease(txtIban);
}

void TfrmIban::btnControllaClick()
{
    // Inner blanks count for the length; the check drops them afterwards.
    const QString iban = trimmed(txtIban->text());
    if (iban.size() != 27) {
        rejectLength(QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
        return;
    }
    if (CheckIBAN(iban))
        information(this, QStringLiteral("L'IBAN digitato è VALIDO."));
    else
        warning(this, QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!"));
    finish();
}

} // namespace orv
