#include "ToolDialog.h"

#include "platform/WidgetKit.h"

#include <QKeyEvent>

// The pictures of the tool windows live in a static library: register them
// explicitly, or the linker drops them.
static void initToolResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(tools);
        Q_INIT_RESOURCE(registry);
        return true;
    }();
    (void)done;
}

namespace orv {

ToolDialog::ToolDialog(QWidget* parent, const QString& caption, const QSize& client) : QDialog(parent)
{
    initToolResources();
    setWindowTitle(caption);
    setFixedClientSize(this, client);
    removeTitleBarButtons(this);
}

void ToolDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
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
