#pragma once
// The clock-in login: the screen left running on the attendance terminal.
// Employees type their 14-digit password; the matching card opens a fresh
// attendance entry. Closing it ends the program.
#include "ClockIn.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class Navigator;
class ClickableImage;
class LinkLabel;
class LoginLock;

class TfrmAccesso : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccesso(Navigator& nav, QWidget* parent = nullptr);

    static constexpr QSize DesignSize{1180, 720};

    // The attendance terminal: closing asks for the administrator's password
    // instead of a Yes or No.
    void setTerminal(bool on) { terminal_ = on; }

public slots:
    void FormShow();
    void btnAccediClick();
    void cmdWebClick();
    void lnkWebClick() { cmdWebClick(); }
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* imgTitolo = nullptr;
    QLabel* intRiquadroPW = nullptr;
    QLabel* imgChiave = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* btnAccedi = nullptr;
    QLabel* lblInfo = nullptr;
    ClickableImage* cmdWeb = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QLabel* lblInfo01 = nullptr;
    QLabel* lblInfo02 = nullptr;
    QLabel* lblInfo03 = nullptr;
    QLabel* lblInfo04 = nullptr;
    ClickableImage* imgGuida = nullptr;
    QLabel* lblBlocco = nullptr; // the countdown while wrong passwords keep the login locked
    // Hidden: who_ as shown.
    QLabel* lblCognome = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblCodFisc = nullptr;
    QLabel* lblRecapito = nullptr;
    QLabel* lblAssunzione = nullptr;
    QLabel* lblScadenza = nullptr;

    void lookupDone(const LookupResult& found);
    void showIdentity(const Identity& who);
    void clearIdentity();
    QList<QLabel*> identityLabels() const;

    Navigator& nav_;
    LoginLock* lock_ = nullptr;
    Identity who_; // the employee being served; empty between employees
    bool terminal_ = false;
    bool lookingUp_ = false; // a password is being looked up off the window's thread
};

} // namespace orv
