/*
 * Builds the dialog for the folder tied to one card: a blue title bar, three white lines, a
 * picture with the open button, then three black lines whose text depends on dataBesideProgram.
 * That test compares the cleaned data path with the cleaned install path, and the same test picks
 * which warning folderNotCreatedText gives. setPosition must be called before the open button can
 * do anything, because while position_ is 0 a click only closes the window. A click with a number
 * creates Dipendente_<number> under ProgramFolder::path(); if that fails it warns, otherwise it
 * opens the folder and closes.
 */
#include "registry/Cartella.h"

#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Format.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace orv {

namespace {

// Fill of every bar made here: the title bar and the three thin separators.
const QColor RoyalBlue(0x41, 0x69, 0xE1);

// A coloured panel with the given object name and geometry, used as the title bar and, four pixels
// high, as each separator.
QWidget* bar(QWidget* parent, const char* name, QRect place)
{
    return makePanel(parent, QString::fromLatin1(name), place, RoyalBlue);
}

// Every text row shares the same box, 647 pixels wide starting at x 12, centred in Verdana 12.
// Only the top and the ink change from row to row.
QLabel* line(QWidget* parent, const char* name, const QString& text, int top, const QColor& ink)
{
    QLabel* l = makeLabel(parent, QString::fromLatin1(name), text, QRect(12, top, 647, 22),
                          appFont(QStringLiteral("Verdana"), 12), ink);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TfrmCartella::TfrmCartella(QWidget* parent) : QDialog(parent)
{
    applyFormatSettings(); // FormCreate
    setObjectName(QStringLiteral("frmCartella"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" Gestione cartella abbinata alla scheda corrente"));
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    GradientBackground::apply(this, Qt::black, Qt::white);

    QWidget* title = bar(this, "shpTitolo", {16, 16, 639, 40});
    lblTitolo = new QLabel(QStringLiteral("Gestione cartella abbinata alla scheda corrente"), title);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(0, 0, 639, 40);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(appFont(QStringLiteral("Verdana"), 14, true));
    // The title is drawn white on the blue bar through the label's own palette.
    QPalette white = lblTitolo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblTitolo->setPalette(white);

    // The top of the gradient is dark, its bottom light: the ink follows.
    bar(this, "shpSepara01", {16, 68, 639, 4});
    lblRigo01 = line(this, "lblRigo01",
                     QStringLiteral("E' possibile utilizzare una cartella abbinata alla scheda corrente in cui "
                                    "conservare qualsiasi file"),
                     84, Qt::white);
    lblRigo02 = line(this, "lblRigo02", QStringLiteral("riferito al dipendente."), 108, Qt::white);
    bar(this, "shpSepara02", {16, 144, 639, 4});
    lblRigo03 = line(this, "lblRigo03",
                     QStringLiteral("Fare clic sul pulsante sottostante per aprire la cartella associata a "
                                    "questa scheda."),
                     160, Qt::white);
    icoCartella = makeImage(this, QStringLiteral(":/registry/cartella.svg"), QStringLiteral("icoCartella"),
                            QRect(290, 196, 92, 97));
    icoCartella->setClickable(false); // a picture: the button under it opens the folder
    btnApriCartella = new QPushButton(QStringLiteral("Apri cartella"), this);
    btnApriCartella->setObjectName(QStringLiteral("btnApriCartella"));
    btnApriCartella->setGeometry(246, 304, 180, 34);
    bar(this, "shpSepara03", {16, 356, 639, 4});
    // Where the folder is, and what a backup copies: the program's own folder
    // when the data live beside it, else the data folder, named.
    const bool portable = dataBesideProgram();
    // When the data are not beside the program, this row starts empty and is filled just below
    // with the elided data path.
    lblRigo04 = line(this, "lblRigo04",
                     portable ? QStringLiteral("La cartella è posizionata nella stessa directory in cui è installato "
                                               "il software.")
                              : QString(),
                     372, Qt::black);
    if (!portable) {
        const QString where = QStringLiteral("La cartella è posizionata nella cartella dei dati: ") +
                              QDir::toNativeSeparators(QDir::cleanPath(ProgramFolder::path()));
        // A long path is shortened in its middle on screen; a screen reader and the tooltip give it whole.
        lblRigo04->setText(QFontMetrics(lblRigo04->font()).elidedText(where, Qt::ElideMiddle, lblRigo04->width()));
        lblRigo04->setAccessibleName(where);
        lblRigo04->setToolTip(where);
    }
    lblRigo05 = line(this, "lblRigo05",
                     portable ? QStringLiteral("Per effettuare un backup del programma e di tutti i dati archiviati, "
                                               "basta copiare la cartella di")
                              : QStringLiteral("Per effettuare un backup di tutti i dati archiviati, basta copiare "
                                               "la cartella dei"),
                     410, Qt::black);
    lblRigo06 = line(this, "lblRigo06",
                     portable ? QStringLiteral("installazione e incollarla su un hard disk esterno o su una chiavetta "
                                               "USB.")
                              : QStringLiteral("dati e incollarla su un hard disk esterno o su una chiavetta USB."),
                     434, Qt::black);
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(271, 488, 130, 34);
    for (QPushButton* b : {btnApriCartella, btnChiudi})
        b->setFont(appFont(QStringLiteral("Verdana"), 12, true));

    lblMemory = makeHiddenLabel(this, QStringLiteral("lblMemory"));

    connect(btnApriCartella, &QPushButton::clicked, this, &TfrmCartella::btnApriCartellaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmCartella::btnChiudiClick);
}

bool TfrmCartella::dataBesideProgram()
{
    // cleanPath drops redundant and trailing separators, so two spellings of one folder compare
    // equal.
    return QDir::cleanPath(ProgramFolder::path()) == QDir::cleanPath(InstallFolder::path());
}

QString TfrmCartella::folderNotCreatedText() { return dataBesideProgram() ? FolderNotCreated : FolderNotCreatedInData; }

QString TfrmCartella::folderPath(const QString& position)
{
    // The position is trimmed and appended straight after ProgramFolder::path() and the prefix.
    // For example, a position of " 7 " gives that path followed by Dipendente_7.
    return ProgramFolder::path() + QStringLiteral("Dipendente_") + trimmed(position);
}

void TfrmCartella::btnApriCartellaClick()
{
    // Only a position number forms the path: nothing else reaches the file system.
    if (position_ <= 0) {
        close();
        return;
    }
    const QString path = folderPath(QString::number(position_));
    // mkpath also succeeds when the folder already exists, so the first click creates it and later
    // clicks reuse it.
    if (!QDir().mkpath(path)) {
        // A read-only program folder: say so rather than open a folder that is not there.
        warning(this, folderNotCreatedText());
        return;
    }
    TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
    close();
}

void TfrmCartella::btnChiudiClick() { close(); }

void TfrmCartella::setPosition(qint64 number)
{
    // Negative numbers are stored as 0, and 0 leaves the hidden label empty rather than showing a
    // zero.
    position_ = number > 0 ? number : 0;
    lblMemory->setText(position_ ? QString::number(position_) : QString());
}

} // namespace orv
