#include "StartUp.h"

#include "Forms.h"
#include "Password.h"
#include "attendance/Accesso.h"
#include "platform/BusyCursor.h"
#include "platform/Fonts.h"
#include "platform/Format.h"
#include "platform/WidgetKit.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QList>
#include <QPair>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

void startTerminal(Forms& forms)
{
    applyAppearance();
    finishAppearance();
    forms.create();
    forms.frmAccesso->setTerminal(true);
    forms.frmAccesso->showFullScreen();
    forms.frmAccesso->raise();
    forms.frmAccesso->activateWindow();
}

void startUp(Forms& forms)
{
    applyAppearance();
    finishAppearance();
    forms.create();
    forms.frmPassword->show();
}

QString missingDisplay(const QStringList& arguments, QString (*env)(const char*))
{
    if (!env("QT_QPA_PLATFORM").isEmpty() || !env("DISPLAY").isEmpty() || !env("WAYLAND_DISPLAY").isEmpty())
        return {};
    // A Wayland session reaches its compositor by the default socket's name.
    if (env("XDG_SESSION_TYPE") == u"wayland")
        return {};
    for (const QString& a : arguments)
        if (a == u"-platform" || a == u"--platform" || a.startsWith(u"-platform=") || a.startsWith(u"--platform="))
            return {};
    return QStringLiteral("Orvalis: nessuno schermo disponibile (DISPLAY non impostato).");
}

namespace {

QtMessageHandler previousHandler = nullptr;
QList<QPair<QtMsgType, QString>> heldBack;

QString environment(const char* name) { return qEnvironmentVariable(name); }

// The display that was asked for, as the user set it.
QString displayNamed()
{
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        if (const QString value = environment(name); !value.isEmpty())
            return QStringLiteral("%1=%2").arg(QLatin1String(name), value);
    return QStringLiteral("DISPLAY non impostato");
}

void displayMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt found no screen it can open: say so in one line, instead of its
        // English explanation and an abort.
        std::fprintf(stderr, "Orvalis: impossibile aprire lo schermo (%s).\n", qPrintable(displayNamed()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (context.category && QLatin1String(context.category).startsWith(QLatin1String("qt.qpa"))) {
        heldBack.append({type, text});
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

DisplayGuard::DisplayGuard() { previousHandler = qInstallMessageHandler(displayMessages); }

DisplayGuard::~DisplayGuard() { release(); }

void DisplayGuard::release()
{
    if (!active_)
        return;
    active_ = false;
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, text] : std::exchange(heldBack, {}))
        qt_message_output(type, QMessageLogContext(), text);
}

} // namespace orv
