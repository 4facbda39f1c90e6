#pragma once
// What a window needs from the others: the long-lived windows by their place
// in the program's window table, created once and never destroyed before the
// end of the run, so hidden windows keep their fields.
//
// The table itself (which windows exist, under which number, in what order
// they are created) belongs to the program's shell: any enum or integer names
// a place here. The navigator knows one place besides: home, the window a
// screen goes back to when it is closed.
//
// HOW A WINDOW GETS AT THE OTHERS
//   A long-lived window takes the Navigator in its constructor and keeps it:
//       explicit TfrmX(orv::Navigator& nav, QWidget* parent = nullptr);
//       nav_.goHome(this);     (show the home window, then hide this)
//       nav_.terminate();      (end the program)
//   Windows never reach each other's children: a result goes back through a
//   signal the opener connects, or a typed setter. Per-opening windows are not
//   held here: their opener runs them with orv::runModal<T> (ModalRunner.h).
//
// TESTS
//   orv::Navigator nav;
//   QWidget menu; nav.adopt(0, &menu, false); nav.setHome(0); // a stand-in home
//   ... nav.widget(0)->isVisible(), nav.terminated() ...
#include <QHash>
#include <QList>

class QWidget;

namespace orv {

class Navigator {
public:
    Navigator();
    virtual ~Navigator(); // deletes the windows it owns, the last created first
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // Registers `window` under `id` (owned: deleted with the Navigator) and returns it.
    template <class Id, class T>
    T* own(Id id, T* window)
    {
        adoptAt(int(id), window, true);
        return window;
    }
    // Registers any widget under `id`; `owned` false for stand-ins a test keeps.
    template <class Id>
    void adopt(Id id, QWidget* window, bool owned)
    {
        adoptAt(int(id), window, owned);
    }

    // The windows it owns, in creation order.
    const QList<QWidget*>& windows() const { return owned_; }
    // The window registered under `id`, or nullptr.
    template <class Id>
    QWidget* widget(Id id) const
    {
        return widgets_.value(int(id));
    }
    // Window switches: the target is shown (and raised) before `from` is
    // hidden. A missing target leaves `from` as it is and returns false.
    template <class Id>
    bool switchTo(Id to, QWidget* from)
    {
        return switchToWidget(widget(to), from);
    }

    // The place screens return to on closing.
    template <class Id>
    void setHome(Id id)
    {
        home_ = int(id);
    }
    bool goHome(QWidget* from) { return switchToWidget(widget(home_), from); }

    // Ends the program: quits the event loop. Nothing is saved at exit.
    void terminate();
    bool terminated() const { return terminated_; }

private:
    void adoptAt(int id, QWidget* window, bool owned);
    static bool switchToWidget(QWidget* target, QWidget* from);

    QHash<int, QWidget*> widgets_;
    QList<QWidget*> owned_; // in creation order
    int home_ = -1;
    bool terminated_ = false;
};

} // namespace orv
