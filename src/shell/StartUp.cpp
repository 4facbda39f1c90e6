#include "StartUp.h"

#include "Password.h"
#include "platform/Format.h"
#include "platform/Forms.h"

#include <QEvent>
#include <QTimer>

namespace orv {

namespace {

// Creates the remaining windows once the login has been painted.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(Forms& forms, QWidget* login) : QObject(login), forms_(forms) { login->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            Forms* forms = &forms_;
            QTimer::singleShot(0, watched, [forms] { forms->createOthers(); });
        }
        return false;
    }

private:
    Forms& forms_;
};

} // namespace

void startProgram(Forms& forms)
{
    applyFormatSettings();
    forms.createLogin();
    new AfterFirstPaint(forms, forms.frmPassword);
    forms.frmPassword->show();
}

void startUp(Forms& forms)
{
    applyFormatSettings();
    forms.create();
    forms.frmPassword->show();
}

} // namespace orv
