/*
 * Builds the dialog that closes the attendance terminal: a password field, OK and Annulla buttons,
 * and a LoginLock whose countdown shows in lblBlocco. OK accepts the dialog only when
 * administratorPasswordRight approves the typed password. Annulla rejects it, and
 * TfrmAccesso::closeEvent then keeps the login window open.
 */
#include "Chiusura.h"

#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/LoginLock.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

TfrmChiusura::TfrmChiusura(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChiusura"));
    setWindowTitle(QStringLiteral(" Chiusura del terminale"));
    setFixedClientSize(this, QSize(520, 190));
    const QFont text = appFont(QStringLiteral("Verdana"), 12);
    lblRigo01 = makeLabel(this, QStringLiteral("lblRigo01"),
                          QStringLiteral("Per chiudere il terminale, immettere la password dell'amministratore:"),
                          QRect(16, 16, 488, 24), text);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(appFont(QStringLiteral("Verdana"), 14, true));
    txtPassword->setGeometry(16, 50, 488, 34);
    lblRigo01->setBuddy(txtPassword);
    txtPassword->setAccessibleName(lblRigo01->text());
    lblBlocco = makeLabel(this, QStringLiteral("lblBlocco"), QString(), QRect(16, 92, 488, 22),
                          appFont(QStringLiteral("Verdana"), 10, true), QColor(0xDC, 0x14, 0x3C));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(204, 130, 140, 40);
    cmdOK->setDefault(true); // Enter in the field closes with the password typed
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setGeometry(364, 130, 140, 40);
    // Annulla never becomes the default while it has the focus, so Enter always goes to OK.
    cmdAnnulla->setAutoDefault(false);
    lock_ = new LoginLock(QStringLiteral("Amministratore"), lblBlocco, {txtPassword, cmdOK}, txtPassword);
    // Called at once, so a lock already running shows its countdown as soon as the dialog opens.
    lock_->locked();
    connect(cmdOK, &QPushButton::clicked, this, &TfrmChiusura::cmdOKClick);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    txtPassword->setFocus();
}

void TfrmChiusura::cmdOKClick()
{
    // The check receives the lock and the field, so wrong passwords are counted there. On a wrong
    // password the dialog simply stays open.
    if (administratorPasswordRight(this, *lock_, txtPassword))
        accept();
}

} // namespace orv
