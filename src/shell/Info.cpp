/*
 * Builds the fixed-size about dialog: a white panel holding the logo, the product name, the build
 * version, a description and the maker notice, then a mail icon and a link label showing the
 * maker's address. Clicking the link passes a mailto URL built by mailTo to TMisc::Open. "Chiudi"
 * or Escape accepts the dialog. All geometry is absolute, in client coordinates that fit
 * ClientWidth by ClientHeight.
 */
#include "Info.h"

#include "BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

namespace orv {

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Orvalis"));
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    removeTitleBarButtons(this);
    GradientBackground::apply(this, Qt::white, Qt::black);

    // Every label and image below is a child of this panel, so their rectangles are relative to
    // its corner at (20, 20); e.g. the logo at x 146 with width 140 has its centre at 216, the
    // middle of the panel's 433 pixels.
    auto* panel = makePanel(this, QStringLiteral("panLogo"), QRect(20, 20, 433, 468), Qt::white);

    imgLogo = new ClickableImage(QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), panel);
    imgLogo->setClickable(false);
    imgLogo->setGeometry(146, 20, 140, 143);

    const QColor ink(0x1F, 0x3A, 0x68);
    auto* name = makeLabel(panel, QStringLiteral("lblProdotto"), QStringLiteral("Orvalis"), {0, 172, 433, 44},
                           appFont(QStringLiteral("Verdana"), 30, true), ink);
    name->setAlignment(Qt::AlignCenter);
    auto* version = makeLabel(panel, QStringLiteral("lblVersione"), QStringLiteral("Versione %1").arg(build::version()),
                              {0, 218, 433, 22}, appFont(QStringLiteral("Verdana"), 13), ink);
    version->setAlignment(Qt::AlignCenter);
    auto* about = makeLabel(panel, QStringLiteral("lblDescrizione"),
                            QStringLiteral("Anagrafica dei dipendenti e rilevazione delle presenze per la piccola "
                                           "impresa: schede, registro di ingressi e uscite, riepiloghi, stampe ed "
                                           "esportazioni per i fogli di calcolo."),
                            {30, 254, 373, 84}, appFont(QStringLiteral("Verdana"), 12));
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignCenter);
    auto* notice = makeLabel(panel, QStringLiteral("lblAvviso"), build::makerNotice(), {10, 346, 413, 22},
                             appFont(QStringLiteral("Verdana"), 11), QColor(0x55, 0x55, 0x55));
    notice->setAlignment(Qt::AlignCenter);
    auto* write = makeLabel(panel, QStringLiteral("lblScrivi"), QStringLiteral("Per informazioni scrivere a:"),
                            {10, 384, 413, 22}, appFont(QStringLiteral("Verdana"), 12));
    write->setAlignment(Qt::AlignCenter);

    imgEmail =
        makeImage(panel, QStringLiteral(":/shell/email.svg"), QStringLiteral("imgEmail"), QRect(70, 418, 32, 24));
    // The link shows the maker address itself, and the icon's accessible name and tooltip below
    // are copied from that text, so all three follow build::makerEmail.
    lnkWeb = new LinkLabel(build::makerEmail(), QStringLiteral("lnkWeb"), panel);
    lnkWeb->setGeometry(110, 416, 300, 28);
    lnkWeb->pairWith(imgEmail);
    // The icon is the link's keyboard stop.
    imgEmail->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    imgEmail->setAccessibleName(lnkWeb->text());
    // The tooltip reads as the address followed by the shortcut in parentheses, written the way
    // the platform names keys.
    imgEmail->setToolTip(lnkWeb->text() + QStringLiteral(" (") +
                         imgEmail->shortcut().toString(QKeySequence::NativeText) + u')');

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setFont(appFont(QStringLiteral("Verdana"), 12, true));
    btnChiudi->setGeometry(176, 518, 120, 34);

    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmInfo::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    // Escape is "Chiudi", as in every tool window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnChiudi, &QPushButton::click);
}

QString TfrmInfo::mailTo(const QString& address)
{
    // Only the subject and body pass through enc; the address is appended as given. Spaces become
    // %20 and the body's closing colon becomes %3A.
    const auto enc = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + enc(QStringLiteral("Software Orvalis")) +
           QStringLiteral("&body=") +
           enc(QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
}

void TfrmInfo::lnkWebClick()
{
    lnkWeb->setColor(LinkLabel::Rest);
    // The whole URL is wrapped in double quotes before TMisc::Open receives it.
    TMisc::Open(u'"' + mailTo(build::makerEmail()) + u'"');
}

// accept closes the dialog with QDialog::Accepted; no other result code is set here.
void TfrmInfo::btnChiudiClick() { accept(); }

} // namespace orv
