#pragma once
// The long-lived windows of the program, created once and never destroyed
// before the end of the run, so hidden windows keep their fields.
//
// HOW A WINDOW GETS AT THE OTHERS
//   Every long-lived window class lives in namespace orv and takes the Forms
//   object in its constructor:
//       TfrmAnagrafica(orv::Forms& forms, QWidget* parent = nullptr);
//   keeps the reference, and reaches the other windows only through it:
//       forms_.frmAnagrafica->txtCognome->text()   (include the window's header)
//       forms_.switchTo(orv::Form::Avvio, this);   (show the menu, then hide this)
//       forms_.terminate();                        (end the program)
//   There is no global instance: start-up owns one Forms, a test builds its own.
//   Per-opening windows are not held here: their opener creates them with
//   itself as parent, fills them, runs them with orv::runModal and deletes them.
//
// ADDING A LONG-LIVED WINDOW
//   One include and one line in src/shell/Forms.cpp (Forms::createOthers), in the
//   order of the window table:
//       frmAnagrafica = own(Form::Anagrafica, new TfrmAnagrafica(*this));
//   Until then the member stays nullptr and the menu area that opens it does
//   nothing.
//
// TESTS
//   orv::Forms forms;
//   forms.frmAnagrafica = forms.own(orv::Form::Anagrafica, new TfrmAnagrafica(forms));
//   QWidget menu; forms.adopt(orv::Form::Avvio, &menu, false); // a stand-in menu
//   ... forms.widget(orv::Form::Avvio)->isVisible(), forms.terminated() ...
#include <QList>

class QWidget;

namespace orv {

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmAnagrafica;
class TfrmAccesso;
class TfrmMenuRiepilogo;

// The window table's order; Count is not a window.
enum class Form { Password, Avvio, CambiaPassword, Anagrafica, Accesso, MenuRiepilogo, Count };
inline constexpr int FormCount = int(Form::Count);

class Forms {
public:
    Forms();
    ~Forms(); // deletes the windows it owns, the last created first
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // Creates every long-lived window in the order of the window table, the
    // login first (defined in src/shell/Forms.cpp): createLogin(), then
    // createOthers().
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

    // Registers `window` under `id` (owned: deleted with the Forms) and returns it.
    template <class T>
    T* own(Form id, T* window)
    {
        adopt(id, window, true);
        return window;
    }
    // Registers any widget under `id`; `owned` false for stand-ins a test keeps.
    void adopt(Form id, QWidget* window, bool owned);

    // The windows it owns, in creation order.
    const QList<QWidget*>& windows() const { return owned_; }
    // The window registered under `id`, or nullptr.
    QWidget* widget(Form id) const;
    // Window switches: the target is shown (and raised) before `from` is
    // hidden. A missing target leaves `from` as it is and returns false.
    bool switchTo(Form to, QWidget* from);

    // Ends the program: quits the event loop. Nothing is saved at exit.
    void terminate();
    bool terminated() const { return terminated_; }

private:
    QWidget* widgets_[FormCount] = {};
    QList<QWidget*> owned_; // in creation order
    bool terminated_ = false;
};

} // namespace orv
