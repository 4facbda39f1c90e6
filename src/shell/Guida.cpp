/*
 * Shows one help topic in a fixed-size modal dialog: a banner, the topic's title, read-only
 * wrapped text, and a link to the PDF guide. setTopic fills the title and the text from helpText.
 * installGuida registers a single static GuidaHelp as the help window. Its show builds a TfrmGuida
 * over the owner, applies the topic and runs the dialog modally through runModal. The Chiudi
 * button and Escape both close it through accept.
 */
#include "Guida.h"

#include "HelpTopics.h"
#include "archives/ProgramFolder.h"
#include "platform/Fonts.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

namespace orv {

namespace {
// The colour of the topic's title.
const QColor Crimson(0xDC, 0x14, 0x3C);
}

TfrmGuida::TfrmGuida(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    // The size is fixed, and every child below is placed at absolute pixel positions inside it.
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    removeTitleBarButtons(this);
    GradientBackground::apply(this, Qt::white, QColor(0xBC, 0xCA, 0xE5));

    auto* banner = makePanel(this, QStringLiteral("panLogo"), QRect(10, 10, 650, 80), Qt::white);
    imgLogo = new ClickableImage(QStringLiteral(":/shell/guida_banner.svg"), QStringLiteral("imgLogo"), banner);
    // The banner is decoration: it takes no clicks and carries its heading as text drawn over the
    // image.
    imgLogo->setClickable(false);
    imgLogo->setGeometry(0, 0, 650, 80);
    imgLogo->setText(QStringLiteral("Guida all'utilizzo di Orvalis"));
    imgLogo->setFont(appFont(QStringLiteral("Verdana"), 20, true));
    imgLogo->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    imgLogo->setIndent(100);
    QPalette ink = imgLogo->palette();
    ink.setColor(QPalette::WindowText, QColor(0x1F, 0x3A, 0x68));
    imgLogo->setPalette(ink);

    lblTitolo = makeLabel(this, QStringLiteral("lblTitolo"), QStringLiteral("Argomento della guida."),
                          {14, 100, 642, 30}, appFont(QStringLiteral("Arial"), 16, true), Crimson);

    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setReadOnly(true);
    // Text wraps at the widget's width, so long paragraphs only ever need vertical scrolling.
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(appFont(QStringLiteral("Verdana"), 12, true));
    txtGuida->setGeometry(14, 136, 642, 364);
    txtGuida->setAccessibleName(QStringLiteral("Testo della guida"));
    txtGuida->verticalScrollBar()->setAccessibleName(QStringLiteral("Scorrimento della guida"));

    imgPDF = makeImage(this, QStringLiteral(":/shell/pdf.svg"), QStringLiteral("imgPDF"), QRect(14, 515, 28, 32));
    lnkWeb = new LinkLabel(QStringLiteral("Visualizza guida in formato PDF"), QStringLiteral("lnkWeb"), this);
    lnkWeb->setGeometry(50, 518, 330, 26);
    lnkWeb->pairWith(imgPDF);
    // The icon is the link's keyboard stop, and what screen readers offer;
    // the link's words are the same command for the mouse.
    hideFromScreenReaders(lnkWeb);
    // Alt+P is set on the icon, the link's keyboard stop. The tooltip spells the shortcut in the
    // platform's native form, for example "(Alt+P)".
    imgPDF->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    imgPDF->setAccessibleName(lnkWeb->text());
    imgPDF->setToolTip(lnkWeb->text() + QStringLiteral(" (") + imgPDF->shortcut().toString(QKeySequence::NativeText) +
                       u')');

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setFont(appFont(QStringLiteral("Verdana"), 12, true));
    btnChiudi->setGeometry(536, 514, 120, 34);

    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmGuida::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
    // Escape is "Chiudi", as in every tool window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnChiudi, &QPushButton::click);
}

// Each paragraph is separated by a blank line. setPlainText replaces the earlier content, so only
// the new topic is shown.
void TfrmGuida::setTopic(HelpTopic topic)
{
    const HelpText help = helpText(topic);
    lblTitolo->setText(help.title);
    txtGuida->setPlainText(help.paragraphs.join(QStringLiteral("\n\n")));
}

void TfrmGuida::lnkWebClick()
{
    // The link is put back to its resting colour before the file is opened.
    lnkWeb->setColor(LinkLabel::Rest);
    // The PDF is looked for next to the executable, and the whole path is passed wrapped in double
    // quotes.
    TMisc::Open(u'"' + InstallFolder::path() + QStringLiteral("Guida.pdf") + u'"');
}

void TfrmGuida::btnChiudiClick() { accept(); }

namespace {

// The help window's production seam: every showHelp call ends in a fresh modal TfrmGuida.
class GuidaHelp : public HelpSeam {
public:
    void show(QWidget* owner, HelpTopic topic) override
    {
        runModal<TfrmGuida>(owner, [topic](TfrmGuida& guida) { guida.setTopic(topic); });
    }
};

} // namespace

void installGuida()
{
    // A static instance lives until the program exits, so the pointer given to installHelpWindow
    // stays valid; calling installGuida again installs the same object.
    static GuidaHelp help;
    installHelpWindow(&help);
}

} // namespace orv
