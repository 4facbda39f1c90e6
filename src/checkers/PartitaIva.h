#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmPartitaIva : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget* parent = nullptr);

    QLineEdit* txtPartitaIva = nullptr;

public slots:
    void btnControllaClick() override;
};

} // namespace orv
