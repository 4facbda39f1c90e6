#pragma once
// Message dialogs. Every screen goes through these five functions; nothing
// outside src/platform/ touches QMessageBox.
//
//   warning / error / information: modal, buttons OK and Cancel, answer ignored.
//   confirm: Yes and No; true for Yes.
//   ask: Yes and No with No as the default, for a step a hasty Enter must not take.
//   message: the plain box with a single OK.
//
// Tests install a ScriptedDialogs (RAII): nothing is shown, every dialog is
// recorded in `shown`, and confirmations and questions take their answers
// from `answers` (front first; when the queue is empty, the default button:
// Yes for a confirmation, No for a question).
#include "archives/Status.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace orv {

enum class DialogKind { Warning, Error, Information, Confirmation, Message, Question };

void warning(QWidget* parent, const QString& text);
void error(QWidget* parent, const QString& text);
void information(QWidget* parent, const QString& text);
bool confirm(QWidget* parent, const QString& text);
bool ask(QWidget* parent, const QString& text);
void message(QWidget* parent, const QString& text);
// Logs why a file operation failed, beside the fixed message the screen shows.
// Details are system error texts and fixed words: never a value of the files.
void logFailure(const Status& status, const char* operation);

// Runs `say` (a message about what a window is opening with) once `window` is
// on screen, so the message appears over its window and not over the one
// beneath it. Nothing runs if the window is gone by then.
void whenShown(QWidget* window, std::function<void()> say);

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Returns true for Yes (confirmations, questions); the value is ignored otherwise.
    virtual bool show(QWidget* parent, DialogKind kind, const QString& text) = 0;
};

class ScriptedDialogs : public DialogSeam {
public:
    struct Shown {
        DialogKind kind;
        QString text;
        bool overShownWindow = false; // the parent's window was on screen when it was shown
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    bool show(QWidget* parent, DialogKind kind, const QString& text) override;

    QStringList texts() const; // the texts of `shown`, in order
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<bool> answers;

private:
    DialogSeam* previous_;
};

} // namespace orv
