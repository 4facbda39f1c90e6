#include "ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>

namespace orv {

namespace {

class ExecRunner : public ModalSeam {
public:
    int run(QDialog* dialog) override { return dialog->exec(); }
};

ModalSeam*& installed()
{
    static ExecRunner exec;
    static ModalSeam* seam = &exec;
    return seam;
}

} // namespace

int runModal(QDialog* dialog) { return installed()->run(dialog); }

ScriptedModalRunner::ScriptedModalRunner(Script s) : script(std::move(s)), previous_(installed())
{
    installed() = this;
}

ScriptedModalRunner::~ScriptedModalRunner() { installed() = previous_; }

int ScriptedModalRunner::run(QDialog* dialog)
{
    classNames << QString::fromLatin1(dialog->metaObject()->className());
    objectNames << dialog->objectName();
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
