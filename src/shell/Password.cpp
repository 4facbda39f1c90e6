/*
 * Shows the administrator login as a top-level window without title-bar buttons. It gives
 * instructions that include the build's first password, a password field, and the buttons OK, Esci
 * and Cambia Password. OK is enabled only while the trimmed text is non-empty. OK or Enter checks
 * the password through administratorPasswordRight with the shared LoginLock, and on success asks
 * Forms to create the other windows and switch to Avvio. Cambia Password switches to the
 * change-password form without a check. Esci is the only way the window accepts a close. reset()
 * clears it and shows it again for a new login.
 */
#include "Password.h"

#include "BuildSettings.h"
#include "Forms.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/LoginLock.h"
#include "platform/WidgetKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

namespace {
const QColor Crimson(0xDC, 0x14, 0x3C);
}

// Places the title at y 14 in 30-point bold white, with the subtitle just below it at y 60 in a
// pale blue, both at fixed offsets on the given banner.
void bannerTitles(QWidget* banner, const QString& subtitle)
{
    const QColor white(Qt::white);
    makeLabel(banner, QStringLiteral("lblProdotto"), QStringLiteral("Orvalis"), {112, 14, 250, 44},
              appFont(QStringLiteral("Verdana"), 30, true), white);
    makeLabel(banner, QStringLiteral("lblFunzione"), subtitle, {113, 60, 250, 22},
              appFont(QStringLiteral("Verdana"), 12), QColor(0xEA, 0xF2, 0xFA));
}

TfrmPassword::TfrmPassword(Forms& forms, QWidget* parent) : QWidget(parent, Qt::Window), forms_(forms)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Orvalis - Autenticazione"));
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    removeTitleBarButtons(this);
    GradientBackground::apply(this, Qt::white, QColor(0xBC, 0xCA, 0xE5));

    imgLogo = new ClickableImage(QStringLiteral(":/shell/login.svg"), QStringLiteral("imgLogo"), this);
    imgLogo->setClickable(false);
    // The banner spans the full client width and the top 100 pixels, so the first text line starts
    // at y 110, just below it.
    imgLogo->setGeometry(0, 0, ClientWidth, 100);
    bannerTitles(imgLogo, QStringLiteral("Accesso dell'amministratore"));

    const QFont text = appFont(QStringLiteral("Verdana"), 12);
    lblRigo01 = makeLabel(this, QStringLiteral("lblRigo01"),
                          QStringLiteral("E' possibile proteggere l'accesso al programma"), {16, 110, 402, 20}, text);
    lblRigo02 = makeLabel(this, QStringLiteral("lblRigo02"), QStringLiteral("con una password di propria scelta."),
                          {16, 130, 402, 20}, text);

    auto* panel = makePanel(this, QStringLiteral("panAvviso"), QRect(10, 158, 414, 50), Qt::white);
    const QFont crimson = appFont(QStringLiteral("Verdana"), 12);
    lblRigo03 = makeLabel(panel, QStringLiteral("lblRigo03"),
                          QStringLiteral("Per il primo accesso dopo ogni installazione del software,"), {6, 5, 404, 20},
                          crimson, Crimson);
    // The %1 is filled with build::firstPassword, so the text always matches the build's first
    // password.
    lblRigo04 =
        makeLabel(panel, QStringLiteral("lblRigo04"),
                  QStringLiteral("utilizzare la password \"%1\" (senza le virgolette).").arg(build::firstPassword()),
                  {6, 25, 404, 20}, crimson, Crimson);

    lblRigo05 = makeLabel(this, QStringLiteral("lblRigo05"), QStringLiteral("Immettere la password e premere OK."),
                          {16, 222, 402, 20}, text);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(appFont(QStringLiteral("Verdana"), 14, true));
    txtPassword->setGeometry(62, 254, 310, 32);
    effPassword = FocusHighlight::create(txtPassword);
    lblRigo05->setBuddy(txtPassword);
    // The accessible name reuses the prompt, so assistive tools read the same instruction the user
    // sees.
    txtPassword->setAccessibleName(lblRigo05->text());

    const QFont button = appFont(QStringLiteral("Verdana"), 12, true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(62, 306, 146, 34);
    cmdOK->setFont(button);
    // OK starts disabled because the field starts empty; txtPasswordChange turns it on.
    cmdOK->setEnabled(false);
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(226, 306, 146, 34);
    cmdEsci->setFont(button);
    btnCambiaPassword = new QPushButton(QStringLiteral("Cambia Password"), this);
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(62, 356, 310, 34);
    btnCambiaPassword->setFont(button);
    btnCambiaPassword->setIcon(svgIcon(QStringLiteral(":/shell/chiave.svg"), {32, 16}));
    btnCambiaPassword->setIconSize({32, 16});

    lblBlocco = makeLabel(this, QStringLiteral("lblBlocco"), QString(), {16, 287, 402, 18},
                          appFont(QStringLiteral("Verdana"), 9, true), Crimson);
    // The lock shows its state in lblBlocco, which sits between the field and the buttons at y
    // 287, and works on the password field.
    lock_ = new LoginLock(QStringLiteral("Amministratore"), lblBlocco, {txtPassword}, txtPassword);

    lblMemory = makeHiddenLabel(this, QStringLiteral("lblMemory"));

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    // The filter adds a second path besides textChanged: it re-checks OK on each key release and
    // turns Return or Enter into OK.
    txtPassword->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);

    centreOnScreen(this);
}

void TfrmPassword::reset()
{
    // Clearing the field also fires textChanged, so OK is disabled again before the window
    // reappears.
    txtPassword->clear();
    lblMemory->clear();
    show();
    // raise and activateWindow bring a reused window to the front with keyboard focus.
    raise();
    activateWindow();
    txtPassword->setFocus();
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmPassword::FormShow()
{
    txtPassword->setFocus();
    lock_->locked(); // a lock survives a restart: its countdown shows at once
}

void TfrmPassword::txtPasswordChange() { cmdOK->setEnabled(!trimmed(txtPassword->text()).isEmpty()); }

bool TfrmPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword) {
        if (event->type() == QEvent::KeyRelease)
            txtPasswordChange();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (cmdOK->isEnabled())
                    cmdOKClick();
                // The key is consumed even when OK is disabled, so Return on an empty field does
                // nothing further.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::cmdOKClick()
{
    // On a wrong password the window stays as it is; what the user sees then is left to
    // administratorPasswordRight and the lock.
    if (!administratorPasswordRight(this, *lock_, txtPassword))
        return;
    // The other forms are created before switchTo so that the target form exists;
    // btnCambiaPasswordClick keeps the same order.
    forms_.createOthers();
    forms_.switchTo(Form::Avvio, this);
}

void TfrmPassword::cmdEsciClick()
{
    // leaving_ must be set before close(), otherwise closeEvent ignores the request and the window
    // stays open while Forms terminates.
    leaving_ = true;
    close();
    forms_.terminate();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    // No password is asked here; the change-password form is opened directly.
    forms_.createOthers();
    forms_.switchTo(Form::CambiaPassword, this);
}

void TfrmPassword::closeEvent(QCloseEvent* event)
{
    // No close box: only "Esci" closes the login (window managers may still offer Alt+F4).
    if (leaving_)
        event->accept();
    else
        event->ignore();
}

} // namespace orv
