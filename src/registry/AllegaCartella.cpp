/*
 * Builds and runs the attached-files dialog: three identical slots on stacked panels, each with a
 * read-only path, a clear picture, a Browse button, a description and an Open button. The
 * constructor creates the slots in one loop. It stores each widget both in its named member and in
 * the files_, descs_ and opens_ arrays, and connects it to that slot's handler, which passes the
 * index on to browse, clearPath, pathChanged or openFile. setAttachments loads the slots; setMode
 * decides whether Apply emits applied with the trimmed texts and closes the window, or does
 * nothing.
 */
#include "registry/AllegaCartella.h"

#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Fonts.h"
#include "platform/Misc.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

namespace {

const QColor LightGrey(0xD3, 0xD3, 0xD3);
const QColor LightBlue(0xD6, 0xE6, 0xF5);
const QColor Ink(0x1E, 0x3F, 0x63);

// Every caption uses Verdana in the Ink colour; only the size and weight change from call to call.
QLabel* text(QWidget* parent, const QString& name, const QString& caption, QRect place, int size = 10,
             bool bold = false)
{
    return makeLabel(parent, name, caption, place, appFont(QStringLiteral("Verdana"), size, bold), Ink);
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAllegaCartella"));
    // A title bar without the system minimise, maximise or close buttons, so the window is left
    // through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" Allega file"));
    // Fixed client size, so the pixel geometry below holds.
    setFixedClientSize(this, {ClientWidth, ClientHeight});
    GradientBackground::apply(this, LightGrey, Qt::white);

    imgLogo = makeImage(this, QStringLiteral(":/registry/logo.svg"), QStringLiteral("imgLogo"), QRect(16, 12, 56, 43));
    imgLogo->setClickable(false);
    lblRigo01 = text(this, QStringLiteral("lblRigo01"),
                     QStringLiteral("Selezionare i file da allegare alla scheda corrente servendosi del pulsante "
                                    "Sfoglia."),
                     {84, 8, 540, 18});
    lblRigo02 = text(this, QStringLiteral("lblRigo02"),
                     QStringLiteral("Quindi fare clic su Applica e chiudi e poi sul pulsante Salva per salvare le "
                                    "modifiche."),
                     {84, 28, 540, 18});
    lblRigo03 = text(this, QStringLiteral("lblRigo03"),
                     QStringLiteral("Per aprire un file è sufficiente premere il pulsante Apri."), {84, 48, 540, 18});

    // Addresses of the named members and handler pointers, indexed by slot, so one loop body
    // builds all three slots and wires each to its own handler.
    QLineEdit** files[] = {&txtFile01, &txtFile02, &txtFile03};
    QLineEdit** descs[] = {&txtDesc01, &txtDesc02, &txtDesc03};
    ClickableImage** clears[] = {&imgCancella01, &imgCancella02, &imgCancella03};
    QPushButton** browses[] = {&btnSfoglia01, &btnSfoglia02, &btnSfoglia03};
    QPushButton** opens[] = {&btnApri01, &btnApri02, &btnApri03};
    void (TfrmAllegaCartella::*browseSlots[])() = {&TfrmAllegaCartella::btnSfoglia01Click,
                                                   &TfrmAllegaCartella::btnSfoglia02Click,
                                                   &TfrmAllegaCartella::btnSfoglia03Click};
    void (TfrmAllegaCartella::*clearSlots[])() = {&TfrmAllegaCartella::imgCancella01Click,
                                                  &TfrmAllegaCartella::imgCancella02Click,
                                                  &TfrmAllegaCartella::imgCancella03Click};
    void (TfrmAllegaCartella::*changeSlots[])() = {&TfrmAllegaCartella::txtFile01Change,
                                                   &TfrmAllegaCartella::txtFile02Change,
                                                   &TfrmAllegaCartella::txtFile03Change};
    void (TfrmAllegaCartella::*openSlots[])() = {
        &TfrmAllegaCartella::btnApri01Click, &TfrmAllegaCartella::btnApri02Click, &TfrmAllegaCartella::btnApri03Click};
    // UTF-8 ordinals, decoded with fromUtf8 for the captions and accessible names.
    const char* ordinal[] = {"1°", "2°", "3°"};
    for (int i = 0; i < 3; ++i) {
        // Two-digit slot number, 01 to 03, used in the object names.
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // Panels stack 134 pixels apart, with tops at 76, 210 and 344, each 126 high.
        auto* panel = makePanel(this, QStringLiteral("shpFile") + n, QRect(16, 76 + i * 134, 602, 126), LightBlue);

        const QString ord = QString::fromUtf8(ordinal[i]);
        // Caption numbers run on across slots: slot 0 gets lblCampo01 and 02, slot 1 gets 03 and
        // 04, slot 2 gets 05 and 06.
        QLabel* pathCaption = text(panel, QStringLiteral("lblCampo%1").arg(2 * i + 1, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("Percorso %1 file allegato:").arg(ord), {10, 6, 400, 18});
        auto* path = new QLineEdit(panel);
        path->setObjectName(QStringLiteral("txtFile") + n);
        path->setGeometry(10, 26, 454, 26);
        // Read-only, so a path arrives only through Browse, which checks it, or through
        // setAttachments; the dark grey text shows it cannot be typed.
        path->setReadOnly(true);
        path->setFont(appFont(QStringLiteral("Verdana"), 10, true));
        QPalette grey = path->palette();
        grey.setColor(QPalette::Text, Qt::darkGray);
        path->setPalette(grey);
        auto* clear = makeImage(panel, QStringLiteral(":/registry/cancella.svg"), QStringLiteral("imgCancella") + n,
                                QRect(470, 30, 18, 18));
        auto* browseBtn =
            makeButton(panel, QStringLiteral("btnSfoglia") + n, QStringLiteral("Sfoglia..."), {496, 24, 96, 30}, false);
        QLabel* descCaption = text(panel, QStringLiteral("lblCampo%1").arg(2 * i + 2, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("Descrizione %1 file allegato:").arg(ord), {10, 62, 400, 18});
        auto* desc = new QLineEdit(panel);
        desc->setObjectName(QStringLiteral("txtDesc") + n);
        desc->setGeometry(10, 82, 454, 28);
        // Descriptions are limited to 250 characters when typed.
        desc->setMaxLength(250);
        desc->setFont(appFont(QStringLiteral("Verdana"), 12, true));
        auto* openBtn =
            makeButton(panel, QStringLiteral("btnApri") + n, QStringLiteral("Apri"), {496, 81, 96, 30}, false);
        // Disabled until pathChanged sees a path that is not blank.
        openBtn->setEnabled(false);
        nameAfterCaption(path, pathCaption);
        nameAfterCaption(desc, descCaption);
        // Alt+1, Alt+2, Alt+3: the slot's number, as its captions say.
        clear->setAccessibleName(QStringLiteral("Cancella il percorso del %1 file allegato").arg(ord));
        clear->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
        // Three of each: a screen reader says which slot a button serves.
        browseBtn->setAccessibleName(QStringLiteral("Sfoglia (%1 file allegato)").arg(ord));
        openBtn->setAccessibleName(QStringLiteral("Apri (%1 file allegato)").arg(ord));

        *files[i] = files_[i] = path;
        *descs[i] = descs_[i] = desc;
        *clears[i] = clear;
        *browses[i] = browseBtn;
        *opens[i] = opens_[i] = openBtn;
        // Each connection targets the slot's own handler, so the handler knows its index without
        // looking at the sender.
        connect(browseBtn, &QPushButton::clicked, this, browseSlots[i]);
        connect(clear, &ClickableImage::clicked, this, clearSlots[i]);
        connect(path, &QLineEdit::textChanged, this, changeSlots[i]);
        connect(openBtn, &QPushButton::clicked, this, openSlots[i]);
    }

    btnAnnulla = makeButton(this, QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), {318, 484, 146, 34}, false);
    btnApplica =
        makeButton(this, QStringLiteral("btnApplica"), QStringLiteral("Applica e chiudi"), {472, 484, 146, 34}, false);
    // Hidden label that holds the tag written by setMode.
    lblMemory = makeHiddenLabel(this, QStringLiteral("lblMemory"));
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
}

void TfrmAllegaCartella::browse(int slot)
{
    // An empty result means the file dialog was cancelled.
    const QString path = getOpenFileName(this, DialogTitle, DialogFilter);
    if (path.isEmpty()) // cancelled: the path stays as it was
        return;
    // The card keeps one Windows-1252 byte per character: a path it cannot hold
    // would be stored with "?" and never open again.
    if (const qsizetype bad = firstOutsideCp1252(path); bad >= 0) {
        // If the rejected character is the first half of a surrogate pair, both halves are shown,
        // so the warning names the whole character rather than half of it.
        const qsizetype len = path[bad].isHighSurrogate() && bad + 1 < path.size() ? 2 : 1;
        warning(this, PathNotStorable.arg(path.mid(bad, len)));
        return;
    }
    // Setting the text fires textChanged, which enables this slot's Open button through
    // pathChanged.
    files_[slot]->setText(path);
}

// Clearing fires textChanged as well, which disables Open again.
void TfrmAllegaCartella::clearPath(int slot) { files_[slot]->clear(); }

// A path of spaces only counts as empty, so Open stays disabled.
void TfrmAllegaCartella::pathChanged(int slot) { opens_[slot]->setEnabled(!trimmed(files_[slot]->text()).isEmpty()); }

void TfrmAllegaCartella::openFile(int slot)
{
    // The trimmed path is wrapped in double quotes, so a path with spaces stays one quoted string.
    TMisc::Open(QLatin1Char('"') + trimmed(files_[slot]->text()) + QLatin1Char('"'));
}

void TfrmAllegaCartella::btnApplicaClick()
{
    // Outside Card mode Apply does nothing: no signal is sent and the window stays open.
    if (mode_ != Mode::Card)
        return;
    QStringList files, descs;
    // Always three entries in each list, blank slots included, so index i of both lists belongs to
    // slot i.
    for (int i = 0; i < 3; ++i) {
        files << trimmed(files_[i]->text());
        descs << trimmed(descs_[i]->text());
    }
    // Emitted before accept, so receivers update while the dialog is still open.
    emit applied(files, descs);
    accept();
}

void TfrmAllegaCartella::setMode(Mode mode)
{
    mode_ = mode;
    // Free mode empties the tag.
    lblMemory->setText(mode == Mode::Card ? CardTag : QString());
}

void TfrmAllegaCartella::setAttachments(const QStringList& files, const QStringList& descriptions)
{
    for (int i = 0; i < 3; ++i) {
        // value returns an empty string past the end, so shorter lists blank the remaining slots;
        // entries beyond the third are ignored.
        files_[i]->setText(files.value(i));
        descs_[i]->setText(descriptions.value(i));
    }
}

// Closes with reject; applied is not emitted.
void TfrmAllegaCartella::btnAnnullaClick() { reject(); }

} // namespace orv
