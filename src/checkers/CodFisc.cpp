#include "checkers/CodFisc.h"

#include "archives/Text.h"
#include "checkers/CheckCF.h"
#include "platform/Dialogs.h"
#include "platform/WidgetKit.h"

#include <QLineEdit>

namespace orv {

namespace {

constexpr CheckerLayout kLayout{
    u" Controllo codice fiscale",
    QSize(478, 254),
    ":/checkers/CodFisc.svg",
    u"Immettere il codice fiscale e premere il pulsante di controllo.",
    "txtCodFisc",
    16,
};

} // namespace

TfrmCodFisc::TfrmCodFisc(QWidget* parent) : CheckerWindow(kLayout, parent)
{
    setObjectName(QStringLiteral("frmCodFisc"));
    txtCodFisc = field_;
    KeyFilters::upperCaseOnRelease(txtCodFisc);
}

void TfrmCodFisc::btnControllaClick()
{
    const QString code = asciiUpper(txtCodFisc->text());
    if (code.size() != 16) {
        rejectLength(
            QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
        return;
    }
    // A sign the tables do not hold (blank, hyphen, accented letter) makes
    // the code wrong rather than stopping the check.
    if (CheckCF(code))
        information(this, QStringLiteral("Il codice fiscale digitato è VALIDO."));
    else
        warning(this, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO."));
    finish();
}

} // namespace orv
