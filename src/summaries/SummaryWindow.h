#pragma once
// The frame every summaries window opens with.
#include <QSize>
#include <QString>

class QDialog;

namespace orv {

class ClickableImage;
class DesignPanel;

// Makes `window` a maximised window with `caption`, the summaries' gradient, its design
// panel centred, the banner at the top left and the help picture (`imgGuida`) at the top
// right. Returns the panel the window places its own controls on.
DesignPanel* makeSummaryFrame(QDialog* window, const QString& objectName, const QString& caption, QSize design,
                              ClickableImage*& imgGuida);

} // namespace orv
