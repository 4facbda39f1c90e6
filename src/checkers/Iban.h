#pragma once
#include "checkers/CheckerWindow.h"

namespace orv {

class TfrmIban : public CheckerWindow {
    Q_OBJECT
public:
    explicit TfrmIban(QWidget* parent = nullptr);

    QLineEdit* txtIban = nullptr;

public slots:
    void btnControllaClick() override;
};

} // namespace orv
