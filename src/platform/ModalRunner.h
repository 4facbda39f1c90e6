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

class QDialog;

namespace orv {

int runModal(QDialog* dialog);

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
