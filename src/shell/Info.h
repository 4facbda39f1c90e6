#pragma once
// The about window, with a link that starts an e-mail to the maker.
#include <QDialog>

class QPushButton;

namespace orv {

class ClickableImage;
class LinkLabel;

class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 473;
    static constexpr int ClientHeight = 579;

    explicit TfrmInfo(QWidget* parent = nullptr);

    // "mailto:" + address + subject and body, percent-encoded (RFC 6068).
    static QString mailTo(const QString& address);

public slots:
    void lnkWebClick();
    void btnChiudiClick();

private:
    ClickableImage* imgLogo = nullptr;
    ClickableImage* imgEmail = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};

} // namespace orv
