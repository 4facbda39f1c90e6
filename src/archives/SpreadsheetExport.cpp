#include "SpreadsheetExport.h"

#include "Text.h"

#include <QSaveFile>

namespace orv {

namespace {

constexpr SpreadsheetColumn kEmployeeColumns[] = {
    {u"Cognome e nome dipendente", 250}, {u"Codice fiscale", 200}, {u"Data di nascita", 200},
    {u"Comune di nascita", 250}, {u"Partita IVA", 200}, {u"Indirizzo di residenza", 250},
    {u"Città di residenza", 250}, {u"Recapito preferenziale", 250}, {u"Tel. cellulare", 250},
    {u"E-mail", 250}, {u"Qualifiche e titoli di studio", 300}, {u"IBAN", 300},
    {u"Intestatario C/C", 250}, {u"Modalità di pagamento", 250}, {u"Ufficio", 250},
    {u"Mansioni", 250}, {u"Note", 300}, {u"Tipo documento", 250},
    {u"Numero documento", 250}, {u"Scadenza documento", 200}, {u"Tipologia di contratto", 250},
    {u"Compensi pattuiti", 250}, {u"Data assunzione", 200}, {u"Scadenza contratto", 200},
    {u"Password di accesso", 200},
};

constexpr SpreadsheetColumn kAttendanceColumns[] = {
    {u"Cognome e nome dipendente", 250}, {u"Codice fiscale", 200}, {u"Operazione", 200},
    {u"Data", 120}, {u"Ora", 120}, {u"Mensa", 80},
    {u"Attività svolta", 450}, {u"Note", 400},
};

// The 28 head fragments, with the worksheet name between the two halves.
constexpr char kHeadBeforeName[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>";
constexpr char kHeadAfterName[] =
    "</x:Name>"
    "<x:WorksheetOptions>"
    "<x:Selected/>"
    "<x:Panes>"
    "<x:Pane>"
    "<x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane>"
    "</x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions>"
    "</x:ExcelWorksheet>"
    "</x:ExcelWorksheets>"
    "</x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head>"
    "<body>"
    "<table x:str>"
    "<tr>";
constexpr char kTail[] = "</table></body></html>";

// Windows-1252 with the four markup characters escaped.
void appendEscaped(QByteArray& out, QStringView text)
{
    qsizetype plain = 0;
    for (QChar c : text)
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"')
            ++plain;
    if (plain == 0) {
        appendCp1252(out, text);
        return;
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* rep = nullptr;
        switch (text[i].unicode()) {
        case u'&': rep = "&amp;"; break;
        case u'<': rep = "&lt;"; break;
        case u'>': rep = "&gt;"; break;
        case u'"': rep = "&quot;"; break;
        default: continue;
        }
        appendCp1252(out, text.mid(from, i - from));
        out.append(rep);
        from = i + 1;
    }
    appendCp1252(out, text.mid(from));
}

void appendHead(QByteArray& out, QStringView sheet, std::span<const SpreadsheetColumn> cols)
{
    out.append(kHeadBeforeName);
    appendEscaped(out, sheet);
    out.append(kHeadAfterName);
    for (const SpreadsheetColumn& c : cols) {
        out.append("<td style=\"text-align: left; font-weight: bold;\" width=");
        out.append(QByteArray::number(c.width));
        out.append('>');
        appendEscaped(out, QStringView(c.title));
        out.append("</td>");
    }
    out.append("</tr>");
}

void appendRow(QByteArray& out, std::span<const QString> cells, qsizetype columns)
{
    static constexpr char kCell[] = "<td style=\"text-align: left;\">";
    out.append("<tr>");
    for (qsizetype i = 0; i < columns; ++i) {
        out.append(kCell, sizeof(kCell) - 1);
        if (i < qsizetype(cells.size()))
            appendEscaped(out, cells[i]);
        out.append("</td>", 5);
    }
    out.append("</tr>", 5);
}

// Bytes already in Windows-1252, escaped on the way.
void appendEscapedBytes(QByteArray& out, QByteArrayView text)
{
    bool special = false;
    for (char c : text)
        special |= (c == '&') | (c == '<') | (c == '>') | (c == '"');
    if (!special) {
        out.append(text);
        return;
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* rep = nullptr;
        switch (text[i]) {
        case '&': rep = "&amp;"; break;
        case '<': rep = "&lt;"; break;
        case '>': rep = "&gt;"; break;
        case '"': rep = "&quot;"; break;
        default: continue;
        }
        out.append(text.sliced(from, i - from));
        out.append(rep);
        from = i + 1;
    }
    out.append(text.sliced(from));
}

constexpr char kCellStart[] = "<td style=\"text-align: left;\">";

template <class View, class Field>
void appendBytesRow(QByteArray& out, const View& v, std::initializer_list<Field> fields, Field first, Field second)
{
    out.append("<tr>", 4);
    out.append(kCellStart, sizeof(kCellStart) - 1);
    // The joined name is a cell like any other, trimmed as a whole: an empty
    // surname or first name leaves no blank at its edge.
    const QByteArrayView surname = trimmedBytes(v.bytes(first));
    const QByteArrayView name = trimmedBytes(v.bytes(second));
    appendEscapedBytes(out, surname);
    if (!surname.isEmpty() && !name.isEmpty())
        out.append(' ');
    appendEscapedBytes(out, name);
    out.append("</td>", 5);
    for (Field f : fields) {
        out.append(kCellStart, sizeof(kCellStart) - 1);
        appendEscapedBytes(out, trimmedBytes(v.bytes(f)));
        out.append("</td>", 5);
    }
    out.append("</tr>", 5);
}

QString joinName(const QString& surname, const QString& name) { return surname + u' ' + name; }

} // namespace

const std::span<const SpreadsheetColumn> EmployeeExportColumns(kEmployeeColumns);
const std::span<const SpreadsheetColumn> AttendanceExportColumns(kAttendanceColumns);

QStringList employeeExportRow(const EmployeeView& c)
{
    using namespace Emp;
    return {joinName(c.Cognome(), c.Nome()),
            c.CodFisc(), c.DataNasc(), c.ComuneNasc(), c.Iva(), c.Indirizzo(), c.ComuneRes(),
            c.Recapito(), c.TelCel(), c.Email(), c.Qualifiche(), c.Iban(), c.Intestatario(),
            c.Pagamento(), c.Ufficio(), c.Mansioni(), c.Note(), c.TipoDoc(), c.NumDoc(), c.DataSca(),
            c.Contratto(), c.Compensi(), c.Assunzione(), c.Scadenza(), c.Password()};
}

QStringList attendanceExportRow(const AttendanceView& o)
{
    return {joinName(o.Cognome(), o.Nome()), o.CodFisc(), o.Operazione(), o.Data(), o.Ore(),
            o.Mensa(), o.Attivita(), o.Note()};
}

struct SpreadsheetWriter::Impl {
    QSaveFile file;
    QByteArray buf;
    qsizetype columns = 0;
    bool failed = false;
    QString error;
};

SpreadsheetWriter::SpreadsheetWriter(const QString& path, QStringView sheetName,
                                     std::span<const SpreadsheetColumn> columns)
    : d(new Impl)
{
    d->file.setFileName(path);
    d->columns = qsizetype(columns.size());
    if (!d->file.open(QIODevice::WriteOnly)) {
        d->failed = true;
        d->error = d->file.errorString();
    }
    d->buf.reserve(2 << 20);
    appendHead(d->buf, sheetName, columns);
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
    delete d;
}

void SpreadsheetWriter::flushIfLarge()
{
    if (d->buf.size() < (1 << 20))
        return;
    if (!d->failed && d->file.write(d->buf) != d->buf.size()) {
        d->failed = true;
        d->error = d->file.errorString();
    }
    d->buf.resize(0); // keeps the capacity for the next chunk
}

void SpreadsheetWriter::addRow(std::span<const QString> cells)
{
    appendRow(d->buf, cells, d->columns);
    flushIfLarge();
}

void SpreadsheetWriter::addEmployeeRow(const EmployeeView& c)
{
    using namespace Emp;
    appendBytesRow(d->buf, c,
                   {CodFisc, DataNasc, ComuneNasc, Iva, Indirizzo, ComuneRes, Recapito, TelCel, Email, Qualifiche,
                    Iban, Intestatario, Pagamento, Ufficio, Mansioni, Note, TipoDoc, NumDoc, DataSca, Contratto,
                    Compensi, Assunzione, Scadenza, Password},
                   Cognome, Nome);
    flushIfLarge();
}

void SpreadsheetWriter::addAttendanceRow(const AttendanceView& o)
{
    using namespace Att;
    appendBytesRow(d->buf, o, {CodFisc, Operazione, Data, Ore, Mensa, Attivita, Note}, Cognome, Nome);
    flushIfLarge();
}

Status SpreadsheetWriter::finish()
{
    d->buf.append(kTail);
    if (!d->failed && d->file.write(d->buf) != d->buf.size()) {
        d->failed = true;
        d->error = d->file.errorString();
    }
    d->buf.clear();
    if (d->failed) {
        d->file.cancelWriting();
        return {IoError::CannotWrite, d->error};
    }
    if (!d->file.commit())
        return {IoError::CannotWrite, d->file.errorString()};
    return {};
}

QByteArray spreadsheetDocument(QStringView sheetName, std::span<const SpreadsheetColumn> columns,
                               const std::vector<QStringList>& rows)
{
    QByteArray out;
    appendHead(out, sheetName, columns);
    for (const QStringList& r : rows)
        appendRow(out, std::span<const QString>(r.data(), r.size()), qsizetype(columns.size()));
    out.append(kTail);
    return out;
}

Status writeSpreadsheet(const QString& path, QStringView sheetName, std::span<const SpreadsheetColumn> columns,
                        const std::vector<QStringList>& rows)
{
    SpreadsheetWriter w(path, sheetName, columns);
    for (const QStringList& r : rows)
        w.addRow(r);
    return w.finish();
}

} // namespace orv
