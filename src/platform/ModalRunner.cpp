/*
 * Runs each modal dialog through a single installed ModalSeam, by default one calling exec() under
 * a KeyboardReturn. ScriptedModalRunner installs itself for its lifetime and restores the previous
 * seam.
 */
#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>

namespace orv {

namespace {

class ExecRunner : public ModalSeam {
public:
    int run(QDialog* dialog) override
    {
        const KeyboardReturn back(dialog->parentWidget());
        return dialog->exec();
    }
};

ModalSeam*& installed()
{
    static ExecRunner exec;
    static ModalSeam* seam = &exec;
    return seam;
}

} // namespace

int runModal(QDialog* dialog) { return installed()->run(dialog); }

KeyboardReturn::KeyboardReturn(QWidget* modalParent)
    : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget())
{
    // With no active window, the parent's top-level window is remembered instead. A focus widget
    // in another window is dropped, since focus could not return there.
    if (!window_ && modalParent)
        window_ = modalParent->window();
    if (focus_ && focus_->window() != window_)
        focus_ = nullptr;
}

KeyboardReturn::~KeyboardReturn()
{
    // A window that was deleted, hidden or minimised meanwhile is not brought forward.
    if (!window_ || !window_->isVisible() || window_->isMinimized())
        return;
    // A modal still open above it (a box closed over a dialog that stays)
    // keeps the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_)
        return;
    if (focus_ && focus_->isVisible() && focus_->isEnabled())
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    window_->activateWindow();
}

ScriptedModalRunner::ScriptedModalRunner(Script s) : script(std::move(s)), previous_(installed())
{
    installed() = this;
}

ScriptedModalRunner::~ScriptedModalRunner() { installed() = previous_; }

int ScriptedModalRunner::run(QDialog* dialog)
{
    classNames << QString::fromLatin1(dialog->metaObject()->className());
    objectNames << dialog->objectName();
    // Rejected is set first, so a dialog the script leaves open, and the runner then closes,
    // reports Rejected.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    titles << dialog->windowTitle();
    if (script)
        script(dialog);
    if (dialog->isVisible())
        dialog->close();
    return dialog->result();
}

} // namespace orv
