#include "StartUp.h"

#include "Forms.h"
#include "Password.h"
#include "platform/BusyCursor.h"
#include "platform/Fonts.h"
#include "platform/Format.h"
#include "platform/WidgetKit.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace orv {

namespace {

// What the login needs before its first paint.
void applyAppearance()
{
    applyFormatSettings();
    // The desktop file name ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalis"));
    // One default face for every control without a font of its own; the login
    // uses it too, so start-up loads one font less.
    QApplication::setFont(appFont(QStringLiteral("Verdana"), 12));
    enterPressesButtons();
    showBusyCursorWhileWaitingForLocks();
}

// What the login's first paint does not need, done right after it: Qt's own
// texts, and the program's clock in title bars and the task switcher (drawing
// it takes longer than the login's own pictures).
void finishAppearance()
{
    installQtTranslations();
    QGuiApplication::setWindowIcon(svgIcon(QStringLiteral(":/orvalis.svg"), QSize(64, 64)));
}

// Finishes the appearance and creates the remaining windows once the login
// has been painted.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(Forms& forms, QWidget* login) : QObject(login), forms_(forms) { login->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            Forms* forms = &forms_;
            QTimer::singleShot(0, watched, [forms] {
                finishAppearance();
                forms->createOthers();
            });
        }
        return false;
    }

private:
    Forms& forms_;
};

} // namespace

// Without the translations installed Qt's texts simply stay in English.
void installQtTranslations()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    auto* qt = new QTranslator(qApp);
    if (qt->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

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
    finishAppearance();
    forms.create();
    forms.frmPassword->show();
}

} // namespace orv
