#pragma once
// What the four checker windows share: a small fixed dialog with a banner, a
// prompt, one monospace field and the buttons "Controlla" and "Chiudi".
// Each window adds its key handling and its Controlla handler.
#include <QDialog>
#include <QSize>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class ClickableImage;

struct CheckerLayout {
    const char16_t* caption;
    QSize client;
    const char* banner;    // SVG resource
    const char16_t* title; // the prompt in lblTitolo
    const char* fieldName; // object name of the field
    int maxLength;
};

class CheckerWindow : public QDialog {
    Q_OBJECT
public:
    // The value the opener hands over. A value longer than the field is kept
    // whole (the field grows for it), so the length test reports it instead
    // of a cut-off part being checked.
    void setInitialText(const QString& text);

public slots:
    virtual void btnControllaClick() = 0;
    void btnChiudiClick();

protected:
    CheckerWindow(const CheckerLayout& layout, QWidget* parent);

    // The field under test, whatever its name in the window.
    QLineEdit* field() const { return field_; }

    void showEvent(QShowEvent* event) override;
    void FormShow();

    // A length error: the warning, then the focus back in the field; the
    // window stays open.
    void rejectLength(const QString& text);
    // A verdict was given: the window closes.
    void finish();

    QLineEdit* field_ = nullptr;

private:
    ClickableImage* imgLogo = nullptr;
    QLabel* lblTitolo = nullptr;
    QPushButton* btnControlla = nullptr;
    QPushButton* btnChiudi = nullptr;
};

} // namespace orv
