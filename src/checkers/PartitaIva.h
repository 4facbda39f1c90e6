/*
 * Declares the VAT-number checker; txtPartitaIva is the base's field_ under its own name.
 */
#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmPartitaIva : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget* parent = nullptr);

public slots:
    void btnControllaClick() override;

private:
    QLineEdit* txtPartitaIva = nullptr;
};

} // namespace orv
