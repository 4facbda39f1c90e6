#pragma once
// The common frame of the registry tool windows: a fixed client area centred
// on the screen, a title bar without buttons, and no closing by Escape, so the
// window is left only through its own commands.
#include <QColor>
#include <QDialog>

namespace orv {

class ToolDialog : public QDialog {
    Q_OBJECT
public:
    ToolDialog(QWidget* parent, const QString& caption, const QSize& client);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The archive failure text of the search and list screens, with its
// line feed / carriage return pairs.
QString archiveFailureText();

} // namespace orv
