#pragma once
// The administrator password change: old password, new one twice. Closing it
// always leads back to the login.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class Forms;
class ClickableImage;

class TfrmCambiaPassword : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 434;
    static constexpr int ClientHeight = 371;

    explicit TfrmCambiaPassword(Forms& forms, QWidget* parent = nullptr);

    QLabel* lblRigo01;
    QLabel* lblRigo02;
    QLabel* lblRigo05;
    QLabel* lblRigo06;
    QLabel* lblRigo07;
    QLineEdit* txtPasswordOld;
    QLineEdit* txtPasswordNew;
    QLineEdit* txtConferma;
    QWidget* effPasswordOld;
    QWidget* effPasswordNew;
    QWidget* effConferma;
    QPushButton* cmdOK;
    QPushButton* cmdEsci;
    QLabel* lblMemory; // hidden; kept empty
    ClickableImage* imgLogo;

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
    void FormClose();
    Forms& forms_;
};

} // namespace orv
