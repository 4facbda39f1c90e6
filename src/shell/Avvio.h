#pragma once
// The main menu: the hub from which the three areas open. Closing it ends
// the program.
#include <QWidget>

class QLabel;

namespace orv {

class Navigator;
class ClickableImage;
class DesignPanel;

class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1016;
    static constexpr int ClientHeight = 713;

    explicit TfrmAvvio(Navigator& nav, QWidget* parent = nullptr);

    DesignPanel* panMenu;
    ClickableImage* imgInfo;
    ClickableImage* imgGuida;
    ClickableImage* imgDipendenti;
    ClickableImage* imgRilevazione;
    ClickableImage* imgRiepilogo;
    ClickableImage* btnDipendenti;
    ClickableImage* btnRilevazione;
    ClickableImage* btnRiepilogo;
    ClickableImage* infDipendenti;
    ClickableImage* infRilevazione;
    ClickableImage* infRiepilogo;
    ClickableImage* imgCopyright;
    ClickableImage* imgSito;
    ClickableImage* imgEsci;

public slots:
    void imgDipendentiClick();
    void imgRilevazioneClick();
    void imgRiepilogoClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Navigator& nav_;
};

} // namespace orv
