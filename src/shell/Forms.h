#pragma once
// Start-up's screen table: the long-lived windows, each under its Form and in
// a typed member named like the window, created in the order of the window
// table, the login first.
//
// ADDING A LONG-LIVED WINDOW
//   Its place in the Form enum below, its member here, and its line in
//   Forms::createOthers (Forms.cpp), in table order:
//       frmAnagrafica = own(Form::Anagrafica, new TfrmAnagrafica(*this));
//   Until then the member stays nullptr and the menu area that opens it does
//   nothing. Nothing outside the shell and the window's own folder changes.
//
// TESTS
//   orv::Forms forms;
//   forms.frmAnagrafica = forms.own(orv::Form::Anagrafica, new TfrmAnagrafica(forms));
//   QWidget menu; forms.adopt(orv::Form::Avvio, &menu, false); // a stand-in menu
#include "platform/Navigator.h"

namespace orv {

// The window table's order. The main menu is home: where the areas return.
enum class Form { Password, Avvio, CambiaPassword, Anagrafica, Accesso, MenuRiepilogo };

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmAnagrafica;
class TfrmAccesso;
class TfrmMenuRiepilogo;

class Forms final : public Navigator {
public:
    Forms() { setHome(Form::Avvio); }

    // Creates every long-lived window in the order of the window table:
    // createLogin(), then createOthers().
    void create();
    void createLogin();
    // The windows after the login, in table order. Does nothing the second time.
    void createOthers();

    TfrmPassword* frmPassword = nullptr;
    TfrmAvvio* frmAvvio = nullptr;
    TfrmCambiaPassword* frmCambiaPassword = nullptr;
    TfrmAnagrafica* frmAnagrafica = nullptr;
    TfrmAccesso* frmAccesso = nullptr;
    TfrmMenuRiepilogo* frmMenuRiepilogo = nullptr;
};

} // namespace orv
