/*
 * Declares the main menu window, which lays out three areas with header and footer commands and
 * hands navigation to a Navigator. Its slots answer clicks and Alt shortcuts, and closing it calls
 * Navigator::terminate.
 */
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
    // The window's minimum client size, which the constructor sets before maximising.
    static constexpr int ClientWidth = 1016;
    static constexpr int ClientHeight = 713;

    explicit TfrmAvvio(Navigator& nav, QWidget* parent = nullptr);

public slots:
    // One slot per area. The constructor connects the area's picture, button and description to
    // it.
    void imgDipendentiClick();
    void imgRilevazioneClick();
    void imgRiepilogoClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgRegistroClick();
    void imgSitoClick();
    void imgEsciClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Reacts only to Left and Right on the three area buttons, moving focus around the row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignPanel* panMenu = nullptr;
    ClickableImage* imgInfo = nullptr;
    ClickableImage* imgGuida = nullptr;
    ClickableImage* imgDipendenti = nullptr;
    ClickableImage* imgRilevazione = nullptr;
    ClickableImage* imgRiepilogo = nullptr;
    ClickableImage* btnDipendenti = nullptr;
    ClickableImage* btnRilevazione = nullptr;
    ClickableImage* btnRiepilogo = nullptr;
    ClickableImage* infDipendenti = nullptr;
    ClickableImage* infRilevazione = nullptr;
    ClickableImage* infRiepilogo = nullptr;
    ClickableImage* imgCopyright = nullptr;
    ClickableImage* imgRegistro = nullptr; // the terminal log: locks after wrong passwords
    ClickableImage* imgSito = nullptr;
    ClickableImage* imgEsci = nullptr;

    // This is a reference, so the Navigator must outlive the window. Every area slot and
    // closeEvent use it.
    Navigator& nav_;
};

} // namespace orv
