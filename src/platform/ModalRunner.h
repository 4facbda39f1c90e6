#pragma once
// Running a per-opening window modally. Openers create the dialog with
// themselves as parent, fill it, call runModal, then destroy it.
//
// Tests install a ScriptedModalRunner (RAII). runModal then shows the dialog
// without an event loop (so its show handlers run), records it, calls the
// script with the live dialog, closes it if the script left it open (as the
// user's close box would) and returns the dialog's result. Dialogs opened
// from inside a script go through the same runner and script, so a script
// can switch on the dialog's class name.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QDialog;

namespace orv {

int runModal(QDialog* dialog);

// Gives the keyboard back, when a modal window or message box closes, to the
// window that had it when the modal opened (failing that, the modal's
// parent's window), with the focus where it was. Qt activates a modal window
// as it maps it, but nothing activates the one beneath when it unmaps: with
// no window manager the X server drops the keyboard to the root window, and a
// window manager hands it to the window it focused last, which may be the
// modal itself, already on its way out; then no window takes keys until
// someone reaches for the mouse. Every modal run of the program goes through
// one of these.
class KeyboardReturn {
public:
    explicit KeyboardReturn(QWidget* modalParent);
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// A per-opening window from start to end: T(opener, args...) with the opener
// as parent, `fill` prepares it (values, connections to the opener), it runs
// through the modal runner and is destroyed when that returns.
//     runModal<TfrmPresentiOra>(this);
//     runModal<TfrmTrovaDipendenti>(this, [&](TfrmTrovaDipendenti& w) { w.setMode(...); });
template <class T, class... Args>
int runModal(QWidget* opener, const std::function<void(T&)>& fill, Args&&... args)
{
    const std::unique_ptr<T> window(new T(opener, std::forward<Args>(args)...));
    if (fill)
        fill(*window);
    return runModal(static_cast<QDialog*>(window.get()));
}

template <class T>
int runModal(QWidget* opener)
{
    return runModal<T>(opener, std::function<void(T&)>());
}

class ModalSeam {
public:
    virtual ~ModalSeam() = default;
    virtual int run(QDialog* dialog) = 0;
};

class ScriptedModalRunner : public ModalSeam {
public:
    using Script = std::function<void(QDialog*)>;

    explicit ScriptedModalRunner(Script script = {});
    ~ScriptedModalRunner() override;
    ScriptedModalRunner(const ScriptedModalRunner&) = delete;
    ScriptedModalRunner& operator=(const ScriptedModalRunner&) = delete;

    int run(QDialog* dialog) override;

    Script script;
    QStringList classNames;  // metaObject()->className() of every dialog run, in order
    QStringList objectNames; // their objectName()
    QStringList titles;      // their windowTitle() when the script was called

private:
    ModalSeam* previous_;
};

} // namespace orv
