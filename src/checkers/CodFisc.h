#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmCodFisc : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget* parent = nullptr);

    QLineEdit* txtCodFisc = nullptr;

public slots:
    void btnControllaClick() override;
};

} // namespace orv
