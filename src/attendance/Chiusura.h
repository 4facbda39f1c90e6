#pragma once
// Closing the attendance terminal: only the administrator may, with his
// password, under the same count of wrong passwords as his login.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class LoginLock;

class TfrmChiusura : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChiusura(QWidget* parent = nullptr);

public slots:
    void cmdOKClick();

private:
    QLabel* lblRigo01 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblBlocco = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    LoginLock* lock_ = nullptr;
};

} // namespace orv
