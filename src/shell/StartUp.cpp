#include "StartUp.h"

#include "Password.h"
#include "platform/BusyCursor.h"
#include "platform/Format.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"

#include <QApplication>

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

namespace {

void applyAppearance()
{
    applyFormatSettings();
    // One default face for every control without a font of its own; the login
    // uses it too, so start-up loads one font less.
    QApplication::setFont(appFont(QStringLiteral("Verdana"), 12));
    showBusyCursorWhileWaitingForLocks();
}

} // namespace

void startProgram(Forms& forms)
{
    applyAppearance();
    forms.createLogin();
    new AfterFirstPaint(forms, forms.frmPassword);
    forms.frmPassword->show();
}

void startUp(Forms& forms)
{
    applyAppearance();
    forms.create();
    forms.frmPassword->show();
}

} // namespace orv
