#include "SummaryWindow.h"

#include "platform/WidgetKit.h"

#include <QColor>
#include <QDialog>

namespace orv {

DesignPanel* makeSummaryFrame(QDialog* window, const QString& objectName, const QString& caption, QSize design,
                              ClickableImage*& imgGuida)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint);
    maximise(window);
    GradientBackground::apply(window, QColor(0xFF, 0xFF, 0xFF), QColor(0xD6, 0xE2, 0xF0));
    auto* pan = new DesignPanel(design, window);
    auto* banner = new ClickableImage(QStringLiteral(":/summaries/banner.svg"), QStringLiteral("imgLogo"), pan);
    banner->setClickable(false);
    banner->setGeometry(20, 14, 420, 70);
    imgGuida = makeImage(pan, QStringLiteral(":/summaries/guida.svg"), QStringLiteral("imgGuida"),
                         QRect(design.width() - 80, 24, 52, 52));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    return pan;
}

} // namespace orv
