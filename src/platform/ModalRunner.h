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
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class QDialog;
class QWidget;

namespace orv {

int runModal(QDialog* dialog);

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
