/*
 * Builds the dialog the checkers share from a CheckerLayout: a fixed client area with a gradient
 * background, the banner, the wrapped prompt, the one field and two buttons at the bottom right.
 * The field's maximum length comes from the layout, and setInitialText may raise it. Showing the
 * window puts the focus in the field. Controlla is wired to the pure virtual btnControllaClick, so
 * each subclass's override runs; Chiudi closes. A subclass calls rejectLength to keep the window
 * open for another try, or finish to close it after a verdict.
 */
#include "checkers/CheckerWindow.h"

#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

namespace {

const QColor kMidnightBlue(0x19, 0x19, 0x70);

constexpr int kMargin = 16;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 32;

} // namespace

CheckerWindow::CheckerWindow(const CheckerLayout& layout, QWidget* parent) : QDialog(parent)
{
    // Fixed single border, a title but none of its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString::fromUtf16(layout.caption));
    setFixedClientSize(this, layout.client);
    GradientBackground::apply(this, kMidnightBlue, Qt::white);

    const int width = layout.client.width();
    const int height = layout.client.height();

    imgLogo = new ClickableImage(QString::fromLatin1(layout.banner), QStringLiteral("imgLogo"), this);
    imgLogo->setClickable(false);
    imgLogo->setGeometry(kMargin, 10, 340, 64);

    lblTitolo = new QLabel(QString::fromUtf16(layout.title), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setFont(appFont(QStringLiteral("Verdana"), 10, true));
    lblTitolo->setStyleSheet(QStringLiteral("color: white;"));
    lblTitolo->setWordWrap(true);
    lblTitolo->setGeometry(kMargin, 82, width - 2 * kMargin, 38);

    field_ = new QLineEdit(this);
    field_->setObjectName(QString::fromLatin1(layout.fieldName));
    field_->setFont(appFont(QStringLiteral("Courier New"), 20, true));
    field_->setMaxLength(layout.maxLength);
    field_->setGeometry(kMargin, 126, width - 2 * kMargin, 40);
    nameAfterCaption(field_, lblTitolo);

    // Buttons sit on the bottom margin: for a client height of 254 their top is 254 - 16 - 32 =
    // 206.
    const int buttonsTop = height - kMargin - kButtonHeight;
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // Chiudi is flush with the right margin and Controlla 10 pixels to its left: at width 478 they
    // start at 352 and 232.
    btnChiudi->setGeometry(width - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    btnControlla = new QPushButton(QStringLiteral("Controlla"), this);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(width - kMargin - 2 * kButtonWidth - 10, buttonsTop, kButtonWidth, kButtonHeight);
    for (QPushButton* b : {btnControlla, btnChiudi})
        b->setFont(appFont(QStringLiteral("Verdana"), 10, true));

    setTabOrder(field_, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    // Enter in the field only moves on to "Controlla"; Enter there runs it.
    EnterChain::link(field_, btnControlla);

    // The slot is pure virtual, so the signal reaches the subclass's override.
    connect(btnControlla, &QPushButton::clicked, this, &CheckerWindow::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &CheckerWindow::btnChiudiClick);
}

void CheckerWindow::setInitialText(const QString& text)
{
    // Raised before setText, because QLineEdit cuts text longer than its maxLength.
    if (text.size() > field_->maxLength())
        field_->setMaxLength(int(text.size()));
    field_->setText(text);
}

void CheckerWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void CheckerWindow::FormShow() { field_->setFocus(Qt::OtherFocusReason); }

void CheckerWindow::btnChiudiClick() { close(); }

void CheckerWindow::rejectLength(const QString& text)
{
    warning(this, text);
    field_->setFocus(Qt::OtherFocusReason);
}

void CheckerWindow::finish() { close(); }

} // namespace orv
