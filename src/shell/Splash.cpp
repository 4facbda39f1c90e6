/*
 * Shows the maker's credits in a fixed-size dialog with no title-bar buttons and a gradient
 * background. A non-clickable logo carries the maker notice as text over its bottom edge. Under
 * it, a white panel holds a web icon and a link label. Clicking the link resets the link's colour
 * and opens the maker's web address through TMisc::Open. "Chiudi" and Escape both accept the
 * dialog.
 */
#include "Splash.h"

#include "BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"

#include <QPushButton>
#include <QShortcut>

namespace orv {

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Orvalis - ") + build::makerNotice());
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    removeTitleBarButtons(this);
    GradientBackground::apply(this, Qt::white, QColor(0x2B, 0x17, 0x0C));

    imgLogo = new ClickableImage(QStringLiteral(":/shell/crediti.svg"), QStringLiteral("imgLogo"), this);
    // The logo is only a picture here; only the web icon and the link respond.
    imgLogo->setClickable(false);
    imgLogo->setGeometry(18, 14, 625, 380);
    imgLogo->setText(build::makerNotice());
    imgLogo->setFont(appFont(QStringLiteral("Verdana"), 13));
    // The notice sits centred on the picture's bottom edge, 14 pixels in, drawn in the light
    // colour set just below.
    imgLogo->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    imgLogo->setMargin(14);
    QPalette light = imgLogo->palette();
    light.setColor(QPalette::WindowText, QColor(0xF4, 0xEA, 0xD8));
    imgLogo->setPalette(light);

    auto* panel = makePanel(this, QStringLiteral("panWeb"), QRect(18, 408, 420, 42), Qt::white);
    imgWeb = makeImage(panel, QStringLiteral(":/shell/web.svg"), QStringLiteral("imgWeb"), QRect(8, 7, 28, 28));
    lnkWeb = new LinkLabel(build::makerWeb(), QStringLiteral("lnkWeb"), panel);
    lnkWeb->setGeometry(44, 7, 370, 28);
    lnkWeb->pairWith(imgWeb);
    // The icon is the link's keyboard stop.
    imgWeb->setShortcut(QKeySequence(Qt::ALT | Qt::Key_W));
    imgWeb->setAccessibleName(lnkWeb->text());
    // The tooltip names the link and its shortcut in the platform's own notation, for example
    // "Alt+W".
    imgWeb->setToolTip(lnkWeb->text() + QStringLiteral(" (") + imgWeb->shortcut().toString(QKeySequence::NativeText) +
                       u')');

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setFont(appFont(QStringLiteral("Verdana"), 12, true));
    btnChiudi->setGeometry(523, 412, 120, 34);

    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmSplash::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    // Escape is "Chiudi", as in every tool window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnChiudi, &QPushButton::click);
}

void TfrmSplash::lnkWebClick()
{
    // The link goes back to its Rest colour before the page opens.
    lnkWeb->setColor(LinkLabel::Rest);
    TMisc::Open(build::makerWeb());
}

// accept() closes with an Accepted result. Escape ends here as well, because its shortcut clicks
// btnChiudi.
void TfrmSplash::btnChiudiClick() { accept(); }

} // namespace orv
