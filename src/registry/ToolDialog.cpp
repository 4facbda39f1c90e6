/*
 * Gives every registry tool window a fixed client size and a title bar without buttons, centres it
 * each time it is shown, and supplies the shared archive failure text.
 */
#include "ToolDialog.h"

#include "platform/WidgetKit.h"

namespace orv {

ToolDialog::ToolDialog(QWidget* parent, const QString& caption, const QSize& client) : QDialog(parent)
{
    setWindowTitle(caption);
    setFixedClientSize(this, client);
    removeTitleBarButtons(this);
}

void ToolDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

QString archiveFailureText()
{
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                          "programma.");
}

} // namespace orv
