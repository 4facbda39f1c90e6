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

public slots:
    void lnkWebClick();
    void btnChiudiClick();

private:
    ClickableImage* imgLogo = nullptr;
    ClickableImage* imgWeb = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};

} // namespace orv
