#pragma once
// The clock-in login: the screen left running on the attendance terminal.
// Employees type their 14-digit password; the matching card opens a fresh
// attendance entry. Closing it ends the program.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class Navigator;
class ClickableImage;
class LinkLabel;

class TfrmAccesso : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccesso(Navigator& nav, QWidget* parent = nullptr);

    static constexpr QSize DesignSize{1180, 720};

    QLabel* imgTitolo;
    QLabel* intRiquadroPW;
    QLabel* imgChiave;
    QLineEdit* txtPassword;
    QPushButton* btnAccedi;
    QLabel* lblInfo;
    ClickableImage* cmdWeb;
    LinkLabel* lnkWeb;
    QLabel *lblInfo01, *lblInfo02, *lblInfo03, *lblInfo04;
    ClickableImage* imgGuida;
    // Hidden: the identity of the employee being served; empty between employees.
    QLabel *lblCognome, *lblNome, *lblCodFisc, *lblRecapito, *lblAssunzione, *lblScadenza;

public slots:
    void FormShow();
    void btnAccediClick();
    void cmdWebClick();
    void lnkWebClick() { cmdWebClick(); }
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void clearIdentity();
    QList<QLabel*> identity() const;

    Navigator& nav_;
};

} // namespace orv
