/*
 * Builds the main menu window and sends each choice on to the Navigator or to a dialog. The layout
 * sits on a fixed-size DesignPanel: a header, three area columns and a footer. Each column has a
 * picture, a button and a description, and all three widgets are wired to one handler that calls
 * nav_.switchTo for that area. For the keyboard and screen readers only the buttons count. Each
 * has an Alt shortcut and a place in the tab order, and an event filter on the three buttons lets
 * Left and Right wrap around the row. Closing the window accepts the event and then calls
 * nav_.terminate().
 */
#include "Avvio.h"

#include "BuildSettings.h"
#include "Forms.h"
#include "Info.h"
#include "Registro.h"
#include "Splash.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace orv {

namespace {

const QColor MenuBlue(0xBC, 0xCA, 0xE5);
const QColor PanelBlue(0xBB, 0xD6, 0xED);
const QColor Ink(0x1F, 0x3A, 0x68);

// Draws a horizontal strip 12 pixels high, at height `top`, shaded from near black to white. The
// parent owns the widget, so the caller may drop the returned pointer, as both calls below do.
QWidget* rule(QWidget* parent, const QString& name, int top)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(12, top, 970, 12);
    GradientBackground::apply(w, QColor(0x22, 0x22, 0x22), Qt::white);
    return w;
}

// One column of the menu. `name` builds the resource path and the object names: "Dipendenti" gives
// ":/shell/area_dipendenti.svg", "imgDipendenti", "btnDipendenti" and "infDipendenti". `left` is
// the x position shared by the column's three widgets.
struct Area {
    const char* name; // Dipendenti, Rilevazione, Riepilogo
    const char* caption;
    const char* explanation;
    int left;
    char key; // Alt+key opens the area
};

// The order here must match the large, buttons, infos and handlers arrays in the constructor,
// because index i in each of them means the same area.
const Area areas[] = {
    {"Dipendenti", "Anagrafica Dipendenti",
     "Crea e aggiorna le schede dei dipendenti, cerca in archivio, controlla i contratti scaduti, stampa le schede "
     "ed esporta l'archivio in Excel.",
     24, 'A'},
    {"Rilevazione", "Rilevazione Presenze",
     "Apre il registro delle presenze: ogni dipendente registra il proprio ingresso e la propria uscita con la "
     "password personale di 14 cifre.",
     360, 'R'},
    {"Riepilogo", "Riepilogo Presenze",
     "Visualizza, stampa ed esporta in Excel gli ingressi e le uscite di ogni dipendente per qualsiasi intervallo "
     "dell'anno.",
     694, 'P'},
};

// Alt+key clicks `image`; the menu has no status line, so its tooltip names
// the command and the key. A picture without a caption is named for screen
// readers by the same words.
void command(ClickableImage* image, const QString& name, char key)
{
    // Qt::Key(key) works because Qt's letter key codes equal the uppercase ASCII codes ('A' is
    // Qt::Key_A). The keys in this file must therefore be uppercase letters.
    image->setShortcut(QKeySequence(Qt::ALT | Qt::Key(key)));
    if (image->text().isEmpty())
        image->setAccessibleName(name);
    // On Windows and Linux this yields, for example, "Guida (Alt+G)". NativeText follows the
    // platform's own way of writing key names.
    image->setToolTip(name + QStringLiteral(" (") + image->shortcut().toString(QKeySequence::NativeText) + u')');
}

} // namespace

// Every geometry below is in the panel's design coordinates, not the window's. The window itself
// only gets a minimum size of ClientWidth by ClientHeight before it is maximised at the end.
TfrmAvvio::TfrmAvvio(Navigator& nav, QWidget* parent) : QWidget(parent, Qt::Window), nav_(nav)
{
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Orvalis"));
    setMinimumSize(ClientWidth, ClientHeight);
    GradientBackground::apply(this, Qt::white, MenuBlue);

    panMenu = new DesignPanel({995, 692}, this, QStringLiteral("panMenu"));
    QWidget* p = panMenu;
    makePanel(p, QStringLiteral("shpSfondo"), {4, 4, 986, 685}, PanelBlue);
    makePanel(p, QStringLiteral("shpTestata"), {12, 12, 970, 132}, Qt::white);

    imgInfo = makeImage(p, QStringLiteral(":/shell/info.svg"), QStringLiteral("imgInfo"), {18, 18, 30, 30});
    auto* logo = makeImage(p, QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), {54, 17, 92, 94});
    auto* title =
        makeImage(p, QStringLiteral(":/shell/menu_titolo.svg"), QStringLiteral("imgTitolo"), {150, 28, 819, 43});
    title->setText(QStringLiteral("Orvalis"));
    title->setFont(appFont(QStringLiteral("Verdana"), 34, true));
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = makeImage(p, QStringLiteral(":/shell/menu_sottotitolo.svg"), QStringLiteral("imgSottotitolo"),
                               {212, 76, 697, 34});
    subtitle->setText(QStringLiteral("Anagrafica dei dipendenti e rilevazione delle presenze"));
    subtitle->setFont(appFont(QStringLiteral("Verdana"), 17, true));
    subtitle->setAlignment(Qt::AlignCenter);
    auto* strip =
        makeImage(p, QStringLiteral(":/shell/menu_fascia.svg"), QStringLiteral("imgFascia"), {17, 116, 961, 22});
    strip->setText(
        QStringLiteral("Scegliere l'area di lavoro con un clic sull'immagine, sul pulsante o sulla descrizione"));
    strip->setFont(appFont(QStringLiteral("Tahoma"), 12));
    strip->setAlignment(Qt::AlignCenter);
    // These four images only decorate, so they never emit clicked. The strip's caption is white on
    // its band, and the others use Ink.
    for (ClickableImage* deco : {logo, title, subtitle, strip}) {
        deco->setClickable(false);
        QPalette pal = deco->palette();
        pal.setColor(QPalette::WindowText, deco == strip ? QColor(Qt::white) : Ink);
        deco->setPalette(pal);
    }
    imgGuida = makeImage(p, QStringLiteral(":/shell/guida.svg"), QStringLiteral("imgGuida"), {946, 82, 29, 28});

    rule(p, QStringLiteral("shpRigaAlta"), 150);

    // These hold the addresses of the member pointers, so one loop can fill the nine members and
    // pick each area's slot. Index i matches areas[i].
    ClickableImage** large[] = {&imgDipendenti, &imgRilevazione, &imgRiepilogo};
    ClickableImage** buttons[] = {&btnDipendenti, &btnRilevazione, &btnRiepilogo};
    ClickableImage** infos[] = {&infDipendenti, &infRilevazione, &infRiepilogo};
    void (TfrmAvvio::*handlers[])() = {&TfrmAvvio::imgDipendentiClick, &TfrmAvvio::imgRilevazioneClick,
                                       &TfrmAvvio::imgRiepilogoClick};
    for (int i = 0; i < 3; ++i) {
        const Area& a = areas[i];
        const QString name = QString::fromLatin1(a.name);
        const QString lower = name.toLower();
        *large[i] = makeImage(p, QStringLiteral(":/shell/area_%1.svg").arg(lower), QStringLiteral("img") + name,
                              {a.left, 194, 276, 228});
        *buttons[i] =
            makeImage(p, QStringLiteral(":/shell/pulsante.svg"), QStringLiteral("btn") + name, {a.left, 430, 276, 34});
        (*buttons[i])->setText(QString::fromUtf8(a.caption));
        (*buttons[i])->setFont(appFont(QStringLiteral("Verdana"), 15, true));
        (*buttons[i])->setAlignment(Qt::AlignCenter);
        // The button caption is drawn in white over the button image.
        QPalette white = (*buttons[i])->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        (*buttons[i])->setPalette(white);
        *infos[i] = makeImage(p, QStringLiteral(":/shell/descrizione.svg"), QStringLiteral("inf") + name,
                              {a.left, 472, 276, 116});
        (*infos[i])->setText(QString::fromUtf8(a.explanation));
        (*infos[i])->setFont(appFont(QStringLiteral("Verdana"), 13));
        (*infos[i])->setWordWrap(true);
        (*infos[i])->setAlignment(Qt::AlignCenter);
        (*infos[i])->setMargin(12);
        QPalette ink = (*infos[i])->palette();
        ink.setColor(QPalette::WindowText, Ink);
        (*infos[i])->setPalette(ink);
        // The picture, the button and the description all call the same handler, so a click
        // anywhere in the column opens that area.
        for (ClickableImage* img : {*large[i], *buttons[i], *infos[i]})
            connect(img, &ClickableImage::clicked, this, handlers[i]);
        // One stop per area for the keyboard and for screen readers: its
        // button, which the description describes. The picture and the
        // description are the same command for the mouse only.
        command(*buttons[i], (*buttons[i])->text(), a.key);
        (*buttons[i])->setAccessibleDescription(QString::fromUtf8(a.explanation));
        (*buttons[i])->installEventFilter(this);
        // The picture and the description take no focus and are hidden from screen readers.
        // Without this, each area would be three tab stops announcing one command.
        for (ClickableImage* img : {*large[i], *infos[i]}) {
            img->setFocusPolicy(Qt::NoFocus);
            hideFromScreenReaders(img);
        }
    }

    rule(p, QStringLiteral("shpRigaBassa"), 621);
    makePanel(p, QStringLiteral("shpPiede"), {12, 640, 970, 40}, Qt::white);
    imgCopyright =
        makeImage(p, QStringLiteral(":/shell/copyright.svg"), QStringLiteral("imgCopyright"), {22, 650, 23, 22});
    imgRegistro = makeImage(p, QStringLiteral(":/shell/chiave.svg"), QStringLiteral("imgRegistro"), {58, 652, 36, 18});
    imgSito = makeImage(p, QStringLiteral(":/shell/sito.svg"), QStringLiteral("imgSito"), {257, 647, 476, 31});
    imgSito->setText(build::makerWeb());
    imgSito->setFont(appFont(QStringLiteral("Tahoma"), 15, true));
    imgSito->setAlignment(Qt::AlignCenter);
    QPalette ink = imgSito->palette();
    ink.setColor(QPalette::WindowText, Ink);
    imgSito->setPalette(ink);
    imgEsci = makeImage(p, QStringLiteral(":/shell/esci.svg"), QStringLiteral("imgEsci"), {960, 653, 17, 18});

    // Together with the area keys A, R and P, the nine Alt letters are all different, so no
    // shortcut is ambiguous.
    command(imgInfo, QStringLiteral("Informazioni su Orvalis"), 'I');
    command(imgGuida, QStringLiteral("Guida"), 'G');
    command(imgCopyright, QStringLiteral("Crediti"), 'C');
    command(imgRegistro, QStringLiteral("Registro del terminale"), 'T');
    command(imgSito, imgSito->text(), 'W');
    command(imgEsci, QStringLiteral("Esci dal programma"), 'U');
    // Tab follows the screen: the header, the three areas, the footer.
    const QList<QWidget*> order = {imgInfo,      imgGuida,    btnDipendenti, btnRilevazione, btnRiepilogo,
                                   imgCopyright, imgRegistro, imgSito,       imgEsci};
    // Chains the widgets in pairs. The nine widgets need eight setTabOrder calls, and the last one
    // links imgSito to imgEsci.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The window opens with focus on the first area button, so Enter or the arrow keys work at
    // once.
    btnDipendenti->setFocus();

    connect(imgGuida, &ClickableImage::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(imgInfo, &ClickableImage::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(imgCopyright, &ClickableImage::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(imgRegistro, &ClickableImage::clicked, this, &TfrmAvvio::imgRegistroClick);
    connect(imgSito, &ClickableImage::clicked, this, &TfrmAvvio::imgSitoClick);
    connect(imgEsci, &ClickableImage::clicked, this, &TfrmAvvio::imgEsciClick);

    maximise(this);
}

// Passing `this` gives the Navigator the window it is switching away from.
void TfrmAvvio::imgDipendentiClick() { nav_.switchTo(Form::Anagrafica, this); }
void TfrmAvvio::imgRilevazioneClick() { nav_.switchTo(Form::Accesso, this); }
void TfrmAvvio::imgRiepilogoClick() { nav_.switchTo(Form::MenuRiepilogo, this); }
void TfrmAvvio::imgGuidaClick() { showHelp(this, HelpTopic::Avvio); }

void TfrmAvvio::imgInfoClick() { runModal<TfrmInfo>(this); }

void TfrmAvvio::imgCopyrightClick() { runModal<TfrmSplash>(this); }

void TfrmAvvio::imgRegistroClick() { runModal<TfrmRegistro>(this); }

// Opens the same address that imgSito shows as its caption.
void TfrmAvvio::imgSitoClick() { TMisc::Open(build::makerWeb()); }

// close() goes through closeEvent, so leaving from here also terminates the Navigator.
void TfrmAvvio::imgEsciClick() { close(); }

// This filter is installed only on the three area buttons. The std::find check keeps it from
// acting on any other watched object, and every other event falls through to the base class.
bool TfrmAvvio::eventFilter(QObject* watched, QEvent* event)
{
    // Left and Right step between the three areas, round the row.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        ClickableImage* const row[] = {btnDipendenti, btnRilevazione, btnRiepilogo};
        const auto at = std::find(std::begin(row), std::end(row), watched);
        if (at != std::end(row) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            // For example, Right on btnRiepilogo (i = 2) gives (2+1)%3 = 0, btnDipendenti, and
            // Left on btnDipendenti gives (0+2)%3 = 2. Adding 2 steps back by one while keeping
            // the index non-negative.
            const int i = int(at - std::begin(row));
            row[(i + (key == Qt::Key_Right ? 1 : 2)) % 3]->setFocus(Qt::TabFocusReason);
            // Returning true consumes the arrow key, so the button never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Every way of closing the menu, including the title bar and imgEsci, reaches nav_.terminate()
// once the event is accepted.
void TfrmAvvio::closeEvent(QCloseEvent* event)
{
    event->accept();
    nav_.terminate();
}

} // namespace orv
