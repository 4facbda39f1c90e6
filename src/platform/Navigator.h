#pragma once
// What a window needs from the others: the long-lived windows by their place
// in the window table, created once and never destroyed before the end of the
// run, so hidden windows keep their fields.
//
// HOW A WINDOW GETS AT THE OTHERS
//   A long-lived window takes the Navigator in its constructor and keeps it:
//       explicit TfrmX(orv::Navigator& nav, QWidget* parent = nullptr);
//       nav_.switchTo(orv::Form::Avvio, this);   (show the menu, then hide this)
//       nav_.terminate();                        (end the program)
//   Windows never reach each other's children: a result goes back through a
//   signal the opener connects. The screen table itself (which class sits
//   under which Form, and in what order they are created) is start-up's
//   business: orv::Forms in src/shell/Forms.h.
//   Per-opening windows are not held here: their opener creates them with
//   itself as parent, fills them, runs them with orv::runModal and deletes them.
//
// TESTS
//   orv::Navigator nav;
//   QWidget menu; nav.adopt(orv::Form::Avvio, &menu, false); // a stand-in menu
//   ... nav.widget(orv::Form::Avvio)->isVisible(), nav.terminated() ...
#include <QList>

class QWidget;

namespace orv {

// The window table's order; Count is not a window.
enum class Form { Password, Avvio, CambiaPassword, Anagrafica, Accesso, MenuRiepilogo, Count };
inline constexpr int FormCount = int(Form::Count);

class Navigator {
public:
    Navigator();
    virtual ~Navigator(); // deletes the windows it owns, the last created first
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // Registers `window` under `id` (owned: deleted with the Navigator) and returns it.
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
