/*
 * Builds the shared chrome of the summaries windows. makeSummaryFrame turns the dialog into a
 * maximised window with a gradient and creates the design panel the caller places its controls on.
 * It puts a banner on that panel that does not react to clicks, and a help picture reached with
 * Alt+G. makeSearchStrip lays out two instruction labels, a lens picture, the key field and the
 * Trova button on a given panel, at fixed heights under the banner.
 */
#include "SummaryWindow.h"

#include "platform/Fonts.h"
#include "platform/WidgetKit.h"

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    // The help picture is placed 80 units in from the design's right edge, so it follows the
    // design width: a design 1000 wide puts it at x 920.
    imgGuida = makeImage(pan, QStringLiteral(":/summaries/guida.svg"), QStringLiteral("imgGuida"),
                         QRect(design.width() - 80, 24, 52, 52));
    imgGuida->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    imgGuida->setAccessibleName(QStringLiteral("Guida"));
    // The tooltip is built from the shortcut itself, in the platform's native text, so it stays
    // right if the key sequence above changes.
    imgGuida->setToolTip(QStringLiteral("Guida (") + imgGuida->shortcut().toString(QKeySequence::NativeText) + u')');
    return pan;
}

SearchStrip makeSearchStrip(QWidget* panel, int width, const QString& line1, const QString& line2)
{
    const QFont text = appFont(QStringLiteral("Verdana"), 12);
    SearchStrip s;
    // Both labels run from x 20 to 20 short of `width`; the lens, field and button below keep
    // fixed positions whatever `width` is.
    s.lblRigo01 = makeLabel(panel, "lblRigo01", line1, QRect(20, 136, width - 40, 22), text);
    s.lblRigo02 = makeLabel(panel, "lblRigo02", line2, QRect(20, 158, width - 40, 22), text);
    auto* lente = new ClickableImage(QStringLiteral(":/summaries/trova.svg"), QStringLiteral("imgTrova"), panel);
    lente->setClickable(false);
    lente->setGeometry(20, 192, 36, 36);
    s.txtTrova = makeEdit(panel, QStringLiteral("txtTrova"), QRect(66, 192, 760, 36),
                          appFont(QStringLiteral("Verdana"), 12, true));
    // The buddy lets a mnemonic written into `line1` move the focus to the key field.
    s.lblRigo01->setBuddy(s.txtTrova);
    s.txtTrova->setAccessibleName(QStringLiteral("Chiave di ricerca"));
    s.txtTrova->setAccessibleDescription(line1 + u' ' + line2);
    s.btnTrova = new QPushButton(QStringLiteral("Trova"), panel);
    s.btnTrova->setObjectName(QStringLiteral("btnTrova"));
    s.btnTrova->setGeometry(840, 192, 140, 36);
    s.btnTrova->setFont(appFont(QStringLiteral("Verdana"), 13, true));
    notDefault(s.btnTrova);
    return s;
}

} // namespace orv
