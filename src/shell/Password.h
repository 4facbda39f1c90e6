#pragma once
// The administrator login: the main window and the first one shown. Nothing
// else can be reached until the administrator password has been typed.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class LoginLock;

class Forms;
class ClickableImage;

// The product name and a subtitle over the login and change banners.
void bannerTitles(QWidget* banner, const QString& subtitle);

class TfrmPassword : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 434;
    static constexpr int ClientHeight = 419;

    explicit TfrmPassword(Forms& forms, QWidget* parent = nullptr);

    // Shown again, its entry empty and focused: where the password change ends.
    void reset();

public slots:
    void FormShow();
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLabel* lblRigo04 = nullptr;
    QLabel* lblRigo05 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QWidget* effPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* btnCambiaPassword = nullptr;
    QLabel* lblBlocco = nullptr; // the countdown while wrong passwords keep the login locked
    LoginLock* lock_ = nullptr;
    QLabel* lblMemory = nullptr; // hidden; kept empty: no password is ever parked in a widget
    ClickableImage* imgLogo = nullptr;

    Forms& forms_;
    bool leaving_ = false;
};

} // namespace orv
