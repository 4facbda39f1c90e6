/*
 * Builds the printed employee card. A fixed table maps each row to a label and to a value
 * assembled from literal texts and trimmed card fields. makeTemplate lays out an A4 page whose
 * objects are named after the row numbers. fill finds those objects by name and writes into them
 * the labels, the values, the footer and a barcode of the password, so the two must agree on every
 * name. rows reads fields only through the given CardText function.
 */
#include "SchedaReport.h"

#include "archives/Text.h"
#include "platform/Barcode.h"

#include <algorithm>

namespace orv::Scheda {

using report::ReportObject;

namespace {

// A piece of a row's value: a literal text, or the trimmed text of a field.
// Unused trailing pieces stay {nullptr, -1}.
struct Piece {
    const char* literal = nullptr;
    int field = -1;
};
// L and F keep the table below short by building a literal piece or a field piece.
constexpr Piece L(const char* s) { return {s, -1}; }
constexpr Piece F(Emp::Field f) { return {nullptr, f}; }

// A label and up to six pieces joined in order; the "Estremi documento" row uses all six.
struct RowDef {
    const char* label;
    Piece pieces[6];
};

// The order here sets the numbering: the first row becomes titCampo01 and txtCampo01, and fill
// reads PasswordRow as a position in this order counted from 1.
const RowDef Rows[RowCount] = {
    {"Cognome e nome:", {F(Emp::Cognome), L(" "), F(Emp::Nome)}},
    {"Data di nascita:", {F(Emp::DataNasc)}},
    {"Comune di nascita:", {F(Emp::ComuneNasc), L(" "), F(Emp::ProvNasc)}},
    {"Sesso:", {F(Emp::Sesso), L("  Stato civile: "), F(Emp::Stato)}},
    {"Recapito preferenziale:", {F(Emp::Recapito)}},
    {"Indirizzo di residenza:", {F(Emp::Indirizzo)}},
    {"Comune di residenza:", {F(Emp::ComuneRes), L(" "), F(Emp::ProvRes)}},
    {"Password di accesso:", {F(Emp::Password)}},
    {"Tel. casa:", {F(Emp::TelCasa)}},
    {"Tel. ufficio:", {F(Emp::TelUff)}},
    {"Tel. cellulare:", {F(Emp::TelCel)}},
    {"Fax:", {F(Emp::Fax)}},
    {"E-mail:", {F(Emp::Email)}},
    {"Codice fiscale:", {F(Emp::CodFisc)}},
    {"Partita IVA:", {F(Emp::Iva)}},
    {"Carta di credito:", {L("N. "), F(Emp::Carta), L("  Scadenza: "), F(Emp::ScadeCarta)}},
    {"IBAN:", {F(Emp::Iban), L("  -  Intestatario C/C: "), F(Emp::Intestatario)}},
    {"Estremi documento:",
     {L("Tipo: "), F(Emp::TipoDoc), L("  N. "), F(Emp::NumDoc), L("  Scadenza: "), F(Emp::DataSca)}},
    {"Tipologia di contratto:",
     {F(Emp::Contratto), L("  Assunzione: "), F(Emp::Assunzione), L("  Scadenza: "), F(Emp::Scadenza)}},
    {"Compensi pattuiti:", {F(Emp::Compensi)}},
    {"Ufficio:", {F(Emp::Ufficio)}},
    {"Mansioni:", {F(Emp::Mansioni)}},
    {"Qualifiche e titoli di studio:", {F(Emp::Qualifiche)}},
    {"Note:", {F(Emp::Note)}},
};

const QColor DarkOrange(0xFF, 0x8C, 0x00);
constexpr double TextPadding = 1.5; // mm
const QColor Teal(0x00, 0x80, 0x80);

// Template positions are given in centimetres.
QRectF cm(double x, double y, double w, double h) { return QRectF(x * 10, y * 10, w * 10, h * 10); }

// Every text object is Arial and vertically centred; align only picks the horizontal side, and
// design is the placeholder text shown until fill replaces it.
ReportObject text(const QString& name, QRectF rect, double pt, QColor color, QColor fill, Qt::Alignment align,
                  const QString& design)
{
    ReportObject o;
    o.name = name;
    o.rect = rect;
    o.fontFamily = QStringLiteral("Arial");
    o.pointSize = pt;
    o.color = color;
    o.fill = fill;
    o.alignment = align | Qt::AlignVCenter;
    o.text = design;
    return o;
}

ReportObject line(const char* name, double x, double y, double length)
{
    ReportObject o;
    o.name = QString::fromLatin1(name);
    o.kind = ReportObject::Kind::Line;
    // A line is a rectangle of zero height, so its length runs along x.
    o.rect = cm(x, y, length, 0);
    o.lineColor = Qt::black;
    o.lineWidth = 0.26;
    return o;
}

} // namespace

// Row numbers are padded to two digits, so row 7 gives titCampo07 and row 12 gives titCampo12.
QString labelObject(int row) { return QStringLiteral("titCampo%1").arg(row, 2, 10, QLatin1Char('0')); }
QString valueObject(int row) { return QStringLiteral("txtCampo%1").arg(row, 2, 10, QLatin1Char('0')); }

QList<SchedaRow> rows(const CardText& textOf)
{
    QList<SchedaRow> out;
    out.reserve(RowCount);
    for (const RowDef& def : Rows) {
        QString value;
        // Unused pieces have neither a literal nor a field and add nothing. Fields are trimmed but
        // literals are not, so an empty surname still leaves the space before the first name.
        for (const Piece& p : def.pieces) {
            if (p.literal)
                value += QString::fromUtf8(p.literal);
            else if (p.field >= 0)
                value += trimmed(textOf(Emp::Field(p.field)));
        }
        // The label is copied unchanged; only field texts are trimmed.
        out.append({QString::fromUtf8(def.label), value});
    }
    return out;
}

QString footer(const QDateTime& now)
{
    return QStringLiteral("Stampa eseguita in data ") + formatDate(now.date()) + QStringLiteral(" alle ore ") +
           formatTime(now.time());
}

report::Report makeTemplate()
{
    report::Report r(QStringLiteral("Scheda informativa"));
    report::ReportPage page;
    page.name = QStringLiteral("Page1");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    page.margins = QMarginsF(10, 10, 10, 10);

    ReportObject logo;
    logo.name = QStringLiteral("imgLogo");
    logo.kind = ReportObject::Kind::Picture;
    logo.rect = cm(0.3, 0.3, 1.7, 1.3);
    logo.picture = QStringLiteral(":/registry/logo.svg");
    page.objects.append(logo);
    page.objects.append(text(QStringLiteral("txtTitolo"), cm(2.3, 0.3, 16.5, 0.9), 16, Qt::white, DarkOrange,
                             Qt::AlignHCenter, QStringLiteral("Titolo Scheda")));
    page.objects.append(line("linSepara01", 2.3, 1.6, 16.5));
    for (int n = 1; n <= RowCount; ++n) {
        // Rows are 1 cm apart from 2.4 cm, so the 24th row sits at 25.4, above the separator at
        // 26.5.
        const double y = 2.4 + (n - 1) * 1.0;
        const QString design = QStringLiteral("Campo %1").arg(n);
        page.objects.append(text(labelObject(n), cm(0.3, y, 5.2, 0.6), 9, Qt::white, Teal, Qt::AlignLeft, design));
        page.objects.append(
            text(valueObject(n), cm(6.0, y, 12.8, 0.6), 10, Qt::black, QColor(), Qt::AlignLeft, design));
        // Label and value text sit the same small step inside their boxes, so
        // a label never touches the edge of its coloured box.
        page.objects[page.objects.size() - 2].padding = TextPadding;
        page.objects.last().padding = TextPadding;
    }
    // The access password as a Code 128 barcode, on its row right of the digits.
    ReportObject code;
    code.name = QStringLiteral("imgCodice");
    code.kind = ReportObject::Kind::Picture;
    // The barcode starts 0.1 cm above its row and is 0.85 tall, so it covers the 0.6 cm value box;
    // its left edge at 11 cm is inside the value box's span from 6.0 to 18.8.
    code.rect = cm(11.0, 2.4 + (PasswordRow - 1) - 0.1, 7.8, 0.85);
    // No image is set here; fill supplies either a barcode or an empty image.
    page.objects.append(code);
    page.objects.append(line("linSepara02", 0.3, 26.5, 18.5));
    page.objects.append(text(QStringLiteral("txtCalce"), cm(0.3, 26.9, 18.5, 0.6), 10, Qt::white, DarkOrange,
                             Qt::AlignHCenter, QStringLiteral("Termine scheda")));
    r.addPage(page);
    return r;
}

void fill(report::Report& r, const QList<SchedaRow>& rowList, const QDateTime& now)
{
    // Forces portrait, whatever orientation the report holds.
    if (report::ReportPage* page = r.findPage(QStringLiteral("Page1")))
        page->setOrientation(QPageLayout::Portrait);
    if (ReportObject* o = r.findObject(QStringLiteral("txtTitolo")))
        o->text = QString::fromUtf8(Title);
    // Rows past RowCount are ignored, and a short list leaves the later objects showing their
    // design text.
    for (int i = 0; i < rowList.size() && i < RowCount; ++i) {
        if (ReportObject* o = r.findObject(labelObject(i + 1)))
            o->text = rowList[i].label;
        if (ReportObject* o = r.findObject(valueObject(i + 1)))
            o->text = rowList[i].value;
    }
    if (ReportObject* o = r.findObject(QStringLiteral("txtCalce")))
        o->text = footer(now);
    if (ReportObject* o = r.findObject(QStringLiteral("imgCodice"))) {
        // PasswordRow counts from 1, hence the - 1; a list too short to reach it gives an empty
        // password.
        const QString password = PasswordRow <= rowList.size() ? rowList[PasswordRow - 1].value : QString();
        // Only a value of exactly 14 ASCII digits gets a barcode; anything else, such as 13 digits
        // or a letter, clears the image.
        const bool digits = password.size() == 14 && std::all_of(password.begin(), password.end(),
                                                                 [](QChar c) { return c >= u'0' && c <= u'9'; });
        o->image = digits ? code128(password) : QImage();
    }
}

} // namespace orv::Scheda
