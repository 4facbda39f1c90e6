#pragma once
// The administrator password change: old password, new one twice. Closing it
// always leads back to the login.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class Forms;
class LoginLock;
class ClickableImage;

class TfrmCambiaPassword : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 434;
    static constexpr int ClientHeight = 371;

    explicit TfrmCambiaPassword(Forms& forms, QWidget* parent = nullptr);

public slots:
    void FormShow();
    void fieldsChange();
    void cmdOKClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo05 = nullptr;
    QLabel* lblRigo06 = nullptr;
    QLabel* lblRigo07 = nullptr;
    QLineEdit* txtPasswordOld = nullptr;
    QLineEdit* txtPasswordNew = nullptr;
    QLineEdit* txtConferma = nullptr;
    QWidget* effPasswordOld = nullptr;
    QWidget* effPasswordNew = nullptr;
    QWidget* effConferma = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEsci = nullptr;
    QLabel* lblMemory = nullptr; // hidden; kept empty
    QLabel* lblBlocco = nullptr; // the countdown while the administrator's login is locked
    LoginLock* lock_ = nullptr;  // the old password is one more way to guess the administrator's
    ClickableImage* imgLogo = nullptr;

    void FormClose();
    Forms& forms_;
};

} // namespace orv
