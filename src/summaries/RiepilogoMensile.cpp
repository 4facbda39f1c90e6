#include "RiepilogoMensile.h"

#include "HoursWidgets.h"
#include "SummaryRules.h"
#include "SummaryWindow.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/WidgetKit.h"
#include "platform/report/ListPrintout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

namespace orv {

namespace {

const QColor Maroon(0x80, 0x00, 0x00);
const QColor DarkBlue(0x00, 0x00, 0x8B);
// clang-format off
const QList<HoursColumn> Columns = {{u"Cognome", 230},           {u"Nome", 190},
                                    {u"Codice fiscale", 190},    {u"Giorni lavorati", 140, true},
                                    {u"Ore lavorate", 130, true}, {u"Pasti", 80, true},
                                    {u"Giorni con anomalie", 160, true}};
// clang-format on

QString fixed(const QString& s, int width, bool right = false)
{
    return right ? s.rightJustified(width, u' ', true) : s.leftJustified(width, u' ', true);
}

} // namespace

TfrmRiepilogoMensile::TfrmRiepilogoMensile(QWidget* parent, int year, int month) : QDialog(parent), year_(year)
{
    auto* pan =
        makeSummaryFrame(this, QStringLiteral("frmRiepilogoMensile"),
                         QStringLiteral(" Orvalis - Riepilogo mensile delle ore lavorate"), DesignSize, imgGuida);
    const int w = DesignSize.width();
    const QFont text = appFont(QStringLiteral("Verdana"), 12);
    const QFont bold = appFont(QStringLiteral("Verdana"), 13, true);

    lblInfo = makeLabel(pan, "lblInfo",
                        QStringLiteral("Ore lavorate da tutti i dipendenti in archivio nel mese indicato. Scegliere "
                                       "il mese dall'elenco a cascata."),
                        QRect(20, 98, w - 40, 26), bold, DarkBlue);
    titMese = makeLabel(pan, "titMese", QStringLiteral("Mese:"), QRect(20, 140, 80, 36), bold);
    cboMese = makeCombo(pan, QStringLiteral("cboMese"), summaryMonthItems(), QRect(100, 140, 200, 36), bold);
    cboMese->setMaxVisibleItems(12);
    cboMese->setCurrentIndex(qBound(1, month, 12) - 1);
    lblAnno =
        makeLabel(pan, "lblAnno", QString::number(year).rightJustified(4, u'0'), QRect(316, 140, 80, 36), bold, Maroon);

    grdDipendenti = makeHoursTable(pan, QStringLiteral("grdDipendenti"), QRect(20, 192, w - 40, 384), Columns);

    infTotale = makeLabel(pan, "infTotale", QStringLiteral("Dipendenti in elenco:"), QRect(20, 596, 260, 28), bold);
    lblTotale = makeLabel(pan, "lblTotale", QStringLiteral("0"), QRect(280, 596, 120, 28), bold, Maroon);

    btnEsportaXlsx = makeButton(pan, QStringLiteral("btnEsportaXlsx"), QStringLiteral("Esporta in Excel"),
                                QRect(w - 460, 588, 210, 40));
    btnEsportaCsv = makeButton(pan, QStringLiteral("btnEsportaCsv"), QStringLiteral("Esporta in CSV"),
                               QRect(w - 240, 588, 210, 40));
    btnStampa =
        makeButton(pan, QStringLiteral("btnStampa"), QStringLiteral("Stampa elenco"), QRect(w - 460, 640, 210, 50));
    btnEsci = makeButton(pan, QStringLiteral("btnEsci"), QStringLiteral("Esci"), QRect(w - 240, 640, 210, 50));
    for (QPushButton* b : {btnEsportaXlsx, btnEsportaCsv, btnStampa, btnEsci})
        b->setAutoDefault(false);

    connect(cboMese, &QComboBox::currentIndexChanged, this, &TfrmRiepilogoMensile::cboMeseChange);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnStampaClick);
    connect(btnEsportaXlsx, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnEsportaXlsxClick);
    connect(btnEsportaCsv, &QPushButton::clicked, this, &TfrmRiepilogoMensile::btnEsportaCsvClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(imgGuida, &ClickableImage::clicked, this, &TfrmRiepilogoMensile::imgGuidaClick);
}

int TfrmRiepilogoMensile::month() const { return cboMese->currentIndex() + 1; }

void TfrmRiepilogoMensile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!built_) {
        built_ = true;
        FormShow();
    }
}

void TfrmRiepilogoMensile::FormShow()
{
    build();
    if (!result_.status)
        return;
    // Said over the list, once it is on screen.
    whenShown(this, [this, skipped = result_.skipped, unreadable = result_.unreadable] {
        if (skipped > 0)
            warning(this, skippedCardsNotice(skipped));
        if (unreadable > 0)
            warning(this, unreadableNotice(unreadable, Unreadable::DateOrTime));
    });
}

void TfrmRiepilogoMensile::cboMeseChange()
{
    if (built_)
        build();
}

void TfrmRiepilogoMensile::build()
{
    result_ = buildMonthlySummary(ProgramFolder::path(), year_, month(), Clock::now());
    QList<QStringList> rows;
    for (const MonthlyRow& m : result_.rows)
        rows << QStringList{m.cognome,
                            m.nome,
                            m.codFisc,
                            QString::number(m.totals.daysWorked),
                            minutesText(m.totals.minutes.worked),
                            QString::number(m.totals.meals),
                            QString::number(m.totals.anomalyDays)};
    setHoursRows(grdDipendenti, Columns, rows);
    lblTotale->setText(QString::number(rows.size()));
    if (!result_.status)
        whenShown(this, [this] { error(this, QString::fromUtf16(SummaryText::FileNonAccessibile)); });
}

QString TfrmRiepilogoMensile::printTitle() const
{
    return QStringLiteral("Riepilogo mensile delle ore lavorate - ") + italianMonth(month()) + u' ' + lblAnno->text();
}

QStringList TfrmRiepilogoMensile::printLines() const
{
    QStringList out{fixed(QStringLiteral("Cognome"), 30) + u' ' + fixed(QStringLiteral("Nome"), 25) + u' ' +
                    fixed(QStringLiteral("Codice fiscale"), 16) + u' ' + fixed(QStringLiteral("Giorni"), 7, true) +
                    u' ' + fixed(QStringLiteral("Ore"), 9, true) + u' ' + fixed(QStringLiteral("Pasti"), 6, true) +
                    u' ' + fixed(QStringLiteral("Anomalie"), 9, true)};
    for (const MonthlyRow& m : result_.rows)
        out << fixed(m.cognome, 30) + u' ' + fixed(m.nome, 25) + u' ' + fixed(m.codFisc, 16) + u' ' +
                   fixed(QString::number(m.totals.daysWorked), 7, true) + u' ' +
                   fixed(minutesText(m.totals.minutes.worked), 9, true) + u' ' +
                   fixed(QString::number(m.totals.meals), 6, true) + u' ' +
                   fixed(QString::number(m.totals.anomalyDays), 9, true);
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << QStringLiteral("DIPENDENTI IN ELENCO:  ") + QString::number(result_.rows.size());
    return out;
}

void TfrmRiepilogoMensile::btnStampaClick()
{
    if (result_.rows.empty()) {
        warning(this, QString::fromUtf16(HoursText::ElencoVuoto));
        return;
    }
    if (!confirm(this, QStringLiteral("Si vuole stampare il presente riepilogo?")))
        return;
    ListPrintout::print(this, printTitle(), printLines(), QStringLiteral("Riepilogo mensile"));
}

void TfrmRiepilogoMensile::exportTo(bool xlsx)
{
    exportHours(this, monthlyTable(result_, year_, month()),
                monthlyFileName(year_, month(), xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv")), xlsx);
}

void TfrmRiepilogoMensile::imgGuidaClick() { showHelp(this, HelpTopic::OreLavorate); }

} // namespace orv
