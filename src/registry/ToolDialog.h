#pragma once
// The common frame of the registry tool windows: a fixed client area centred
// on the screen and a title bar without buttons. Escape closes the window as
// its close command does (every one of them just leaves, saving nothing), as
// in the other dialogs of the program.
#include <QColor>
#include <QDialog>

namespace orv {

class ToolDialog : public QDialog {
    Q_OBJECT
public:
    ToolDialog(QWidget* parent, const QString& caption, const QSize& client);

protected:
    void showEvent(QShowEvent* event) override;
};

// The archive failure text of the search and list screens, with its
// line feed / carriage return pairs.
QString archiveFailureText();

} // namespace orv
