/*
 * Declares the credit-card checker, a CheckerWindow that supplies its own handler for the check
 * button.
 */
#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmCarta : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget* parent = nullptr);

public slots:
    void btnControllaClick() override;

private:
    QLineEdit* txtNumero = nullptr;
};

} // namespace orv
