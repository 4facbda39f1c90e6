// Start-up's window table: the long-lived windows in creation order, the login
// first. A window that lands later adds its include and its line here.
#include "Forms.h"

#include "Avvio.h"
#include "CambiaPassword.h"
#include "Guida.h"
#include "Password.h"
#include "attendance/Accesso.h"
#include "registry/Anagrafica.h"
#include "summaries/MenuRiepilogo.h"

namespace orv {

void Forms::create()
{
    createLogin();
    createOthers();
}

void Forms::createLogin()
{
    installGuida();
    frmPassword = own(Form::Password, new TfrmPassword(*this));
}

void Forms::createOthers()
{
    if (frmAvvio)
        return;
    frmAvvio = own(Form::Avvio, new TfrmAvvio(*this));
    frmCambiaPassword = own(Form::CambiaPassword, new TfrmCambiaPassword(*this));
    frmAnagrafica = own(Form::Anagrafica, new TfrmAnagrafica(*this));
    frmAccesso = own(Form::Accesso, new TfrmAccesso(*this));
    frmMenuRiepilogo = own(Form::MenuRiepilogo, new TfrmMenuRiepilogo(*this));
}

} // namespace orv
