#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmCarta : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget* parent = nullptr);

    QLineEdit* txtNumero = nullptr;

public slots:
    void btnControllaClick() override;
};

} // namespace orv
