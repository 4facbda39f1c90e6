#pragma once
// The frame every summaries window opens with, and the search strip of the two that search.
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv {

class ClickableImage;
class DesignPanel;

// Makes `window` a maximised window with `caption`, the summaries' gradient, its design
// panel centred, the banner at the top left and the help picture (`imgGuida`) at the top
// right. Returns the panel the window places its own controls on.
DesignPanel* makeSummaryFrame(QDialog* window, const QString& objectName, const QString& caption, QSize design,
                              ClickableImage*& imgGuida);

// The search strip under the employee's name: two lines of instructions
// (`lblRigo01`, `lblRigo02`), the lens, the key field `txtTrova` and the
// button `btnTrova`, across a panel `width` wide.
struct SearchStrip {
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
};
SearchStrip makeSearchStrip(QWidget* panel, int width, const QString& line1, const QString& line2);

} // namespace orv
