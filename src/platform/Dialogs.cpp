/*
 * Every dialog function dispatches through one installed DialogSeam pointer, which starts at the
 * QMessageBox-backed MessageBoxDialogs. ScriptedDialogs swaps itself in when constructed and puts
 * the previous seam back when destroyed, so nested scripts must end in reverse order of creation.
 */
#include "Dialogs.h"

#include "ModalRunner.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace orv {

namespace {

class MessageBoxDialogs : public DialogSeam {
public:
    // Only a Yes press returns true: OK, Cancel and No all give false, which the warning, error
    // and information calls ignore.
    bool show(QWidget* parent, DialogKind kind, const QString& text) override
    {
        QMessageBox box(parent);
        box.setText(text);
        switch (kind) {
        case DialogKind::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(QStringLiteral("Attenzione"));
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case DialogKind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(QStringLiteral("Errore"));
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case DialogKind::Information:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(QStringLiteral("Informazione"));
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case DialogKind::Confirmation:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(QStringLiteral("Conferma"));
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case DialogKind::Question:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(QStringLiteral("Conferma"));
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            break;
        case DialogKind::Message:
            box.setWindowTitle(QStringLiteral("Orvalis"));
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // button() is null for a button not on this box, so only the ones set above are relabelled
        // in Italian.
        if (auto* b = box.button(QMessageBox::Cancel))
            b->setText(QStringLiteral("Annulla"));
        if (auto* b = box.button(QMessageBox::Yes))
            b->setText(QStringLiteral("Sì"));
        // Kept alive across exec(), so it is destroyed only after the box has closed.
        const KeyboardReturn back(parent);
        return box.exec() == QMessageBox::Yes;
    }
};

MessageBoxDialogs& production()
{
    static MessageBoxDialogs d;
    return d;
}

DialogSeam*& installed()
{
    // Starts at the production dialogs; ScriptedDialogs overwrites it through this reference.
    static DialogSeam* seam = &production();
    return seam;
}

} // namespace

void warning(QWidget* parent, const QString& text) { installed()->show(parent, DialogKind::Warning, text); }
void error(QWidget* parent, const QString& text) { installed()->show(parent, DialogKind::Error, text); }
void information(QWidget* parent, const QString& text) { installed()->show(parent, DialogKind::Information, text); }
bool confirm(QWidget* parent, const QString& text) { return installed()->show(parent, DialogKind::Confirmation, text); }
bool ask(QWidget* parent, const QString& text) { return installed()->show(parent, DialogKind::Question, text); }
void message(QWidget* parent, const QString& text) { installed()->show(parent, DialogKind::Message, text); }

void logFailure(const Status& status, const char* operation)
{
    // A successful status logs nothing.
    if (!status.ok())
        qWarning("%s failed (error %d): %s", operation, int(status.error), qUtf8Printable(status.detail));
}

// Reads the current seam before installing itself, so the destructor can restore it.
ScriptedDialogs::ScriptedDialogs() : previous_(installed()) { installed() = this; }
ScriptedDialogs::~ScriptedDialogs() { installed() = previous_; }

void whenShown(QWidget* window, std::function<void()> say)
{
    // show() maps the window after its show event; a queued call runs once it is mapped.
    QTimer::singleShot(0, window, std::move(say));
}

bool ScriptedDialogs::show(QWidget* parent, DialogKind kind, const QString& text)
{
    // No parent, or a window whose native handle has not been created, counts as not on screen.
    const QWindow* handle = parent ? parent->window()->windowHandle() : nullptr;
    shown.append({kind, text, handle && handle->isVisible()});
    // Kinds without Yes and No leave the answers queue untouched.
    if (kind != DialogKind::Confirmation && kind != DialogKind::Question)
        return false;
    // Example: answers {false} and three questions give No, then the default No, then No again;
    // three confirmations would give No, Yes, Yes.
    return answers.isEmpty() ? kind == DialogKind::Confirmation : answers.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

} // namespace orv
