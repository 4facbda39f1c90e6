#pragma once
// The help window: one topic's title and text, and a link to "Guida.pdf".
// Screens open it through orv::showHelp (platform/Help.h).
#include "platform/Help.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class ClickableImage;
class LinkLabel;

class TfrmGuida : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 670;
    static constexpr int ClientHeight = 572;

    explicit TfrmGuida(QWidget* parent = nullptr);

    // Fills title and text from a topic.
    void setTopic(HelpTopic topic);

public slots:
    void lnkWebClick();
    void btnChiudiClick();

private:
    ClickableImage* imgLogo = nullptr;
    QLabel* lblTitolo = nullptr;
    QPlainTextEdit* txtGuida = nullptr;
    ClickableImage* imgPDF = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};

// The production help: a fresh TfrmGuida over the owner, modal, then deleted.
// Installed by Forms::create.
void installGuida();

} // namespace orv
