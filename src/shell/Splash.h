#pragma once
// The maker's credits window, with a link to the maker's web page.
#include <QDialog>

class QPushButton;

namespace orv {

class ClickableImage;
class LinkLabel;

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 661;
    static constexpr int ClientHeight = 467;

    explicit TfrmSplash(QWidget* parent = nullptr);

    ClickableImage* imgLogo;
    ClickableImage* imgWeb;
    LinkLabel* lnkWeb;
    QPushButton* btnChiudi;

public slots:
    void lnkWebClick();
    void btnChiudiClick();
};

} // namespace orv
