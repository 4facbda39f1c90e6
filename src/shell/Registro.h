#pragma once
// "Registro del terminale": the locks that wrong passwords caused, newest
// first, for the administrator.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace orv {

class TfrmRegistro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRegistro(QWidget* parent = nullptr);

    // The log's lines as shown: newest first, columns aligned.
    static QString rows(const QStringList& lines);

private:
    QPlainTextEdit* txtRegistro = nullptr;
    QPushButton* btnChiudi = nullptr;
};

} // namespace orv
