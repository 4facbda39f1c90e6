/*
 * Declares the fiscal-code checker; txtCodFisc is the base's field_ under its own name.
 */
#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmCodFisc : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget* parent = nullptr);

public slots:
    void btnControllaClick() override;

private:
    QLineEdit* txtCodFisc = nullptr;
};

} // namespace orv
