/*
 * Declares the IBAN checker; txtIban is the base's field_ under its own name.
 */
#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmIban : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmIban(QWidget* parent = nullptr);

public slots:
    void btnControllaClick() override;

private:
    QLineEdit* txtIban = nullptr;
};

} // namespace orv
