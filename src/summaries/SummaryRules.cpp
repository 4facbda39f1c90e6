#include "SummaryRules.h"

#include "archives/AttendanceArchive.h"
#include "archives/SpreadsheetExport.h"
#include "archives/Text.h"

#include <QDate>
#include <array>
#include <cstring>

namespace orv {

const MonthItem SummaryMonths[12] = {
    {u"Gennaio", 1}, {u"Febbraio", 2}, {u"Marzo", 3},     {u"Aprile", 4},   {u"Maggio", 5},    {u"Giugno", 6},
    {u"Luglio", 7},  {u"Agosto", 8},   {u"Settembre", 9}, {u"Ottobre", 10}, {u"Novembre", 11}, {u"Dicembre", 12},
};

QStringList summaryMonthItems()
{
    QStringList out;
    for (const MonthItem& m : SummaryMonths)
        out << QString::fromUtf16(m.name);
    return out;
}

QStringList summaryDayItems()
{
    QStringList out;
    for (int d = 1; d <= 31; ++d)
        out << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    return out;
}

int summaryMonthNumber(QStringView text)
{
    const QString t = asciiLower(trimmed(text));
    for (const MonthItem& m : SummaryMonths)
        if (t == asciiLower(QString::fromUtf16(m.name)))
            return m.number;
    return 0;
}

bool isSummaryDayItem(QStringView text)
{
    const QString t = trimmed(text);
    if (t.size() != 2 || !IsStrANumber(t))
        return false;
    const int d = t.toInt();
    return d >= 1 && d <= 31;
}

namespace {

RequestCheck refuse(RequestCheck::Kind kind, const QString& text, RequestField focus, const RequestCheck& so_far = {})
{
    RequestCheck r = so_far;
    r.kind = kind;
    r.text = text;
    r.focus = focus;
    return r;
}

// The year and the fiscal code, shared by both requests. The fiscal code names
// a file, so it must be letters and digits only before anything is opened.
bool checkYearAndCode(const QString& anno, const QString& tipologia, RequestCheck& out)
{
    if (anno.size() != 4 || !IsStrANumber(anno)) {
        out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::AnnoQuattroCifre), RequestField::Anno);
        return false;
    }
    if (tipologia.size() != 16) {
        out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::CodFiscSediciCifre),
                     RequestField::Tipologia);
        return false;
    }
    for (QChar c : tipologia)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            out = refuse(RequestCheck::Kind::Warning, QString::fromUtf16(SummaryText::CodFiscCaratteri),
                         RequestField::Tipologia);
            return false;
        }
    return true;
}

QString buildDate(QStringView day, QStringView month, QStringView year)
{
    const int m = summaryMonthNumber(month);
    if (m == 0)
        return {};
    return trimmed(day) + u'/' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + u'/' + trimmed(year);
}

const QString kValida = QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");

} // namespace

RequestCheck checkSummaryRequest(const SummaryRequestInput& in)
{
    RequestCheck r;
    if (!checkYearAndCode(in.anno, in.tipologia, r))
        return r;
    using K = RequestCheck::Kind;
    struct Required {
        const QString* text;
        const char16_t* message;
        RequestField focus;
    };
    const Required required[] = {
        {&in.giornoInizio,
         u"Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.",
         RequestField::GiornoInizio},
        {&in.meseInizio, u"Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.",
         RequestField::MeseInizio},
        {&in.giornoFine, u"Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.",
         RequestField::GiornoFine},
        {&in.meseFine, u"Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.",
         RequestField::MeseFine},
    };
    for (const Required& q : required)
        if (trimmed(*q.text).isEmpty())
            return refuse(K::Warning, QString::fromUtf16(q.message), q.focus);

    r.dataInizio = buildDate(in.giornoInizio, in.meseInizio, in.annoInizio);
    if (!IsDate(r.dataInizio))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data ") + trimmed(r.dataInizio) +
                          QStringLiteral(" di inizio intervallo non esiste.\n\n") + kValida,
                      RequestField::GiornoInizio, r);
    r.dataFine = buildDate(in.giornoFine, in.meseFine, in.annoFine);
    if (!IsDate(r.dataFine))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data ") + trimmed(r.dataFine) +
                          QStringLiteral(" di fine intervallo non esiste.\n\n") + kValida,
                      RequestField::GiornoFine, r);
    if (parseDate(r.dataInizio) > parseDate(r.dataFine))
        return refuse(K::Message,
                      QStringLiteral("Attenzione: la data di fine intervallo (") + trimmed(r.dataFine) +
                          QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") +
                          trimmed(r.dataInizio) +
                          QStringLiteral(").\n\nPer poter visualizzare il riepilogo è necessario indicare un "
                                         "intervallo di tempo valido."),
                      RequestField::None, r);
    return r;
}

RequestCheck checkExportRequest(const QString& anno, const QString& tipologia)
{
    RequestCheck r;
    checkYearAndCode(anno, tipologia, r);
    return r;
}

// ---- summary ---------------------------------------------------------------

namespace {

// Windows-1252 byte to UTF-16, built once from the shared codec.
const std::array<char16_t, 256>& cp1252Table()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            t[b] = fromCp1252(QByteArrayView(&c, 1)).at(0).unicode();
        }
        return t;
    }();
    return table;
}

inline QChar* putLiteral(QChar* dst, const char* lit, int n)
{
    for (int i = 0; i < n; ++i)
        *dst++ = QChar(char16_t(static_cast<unsigned char>(lit[i])));
    return dst;
}

// The trimmed field, decoded, cut or padded with blanks to `width` (-1: as long as it is).
inline QChar* putField(QChar* dst, QByteArrayView bytes, int width, const std::array<char16_t, 256>& t)
{
    const QByteArrayView v = trimmedBytes(bytes);
    const qsizetype n = width < 0 ? v.size() : qMin<qsizetype>(v.size(), width);
    for (qsizetype i = 0; i < n; ++i)
        *dst++ = QChar(t[static_cast<unsigned char>(v[i])]);
    for (qsizetype i = n; i < width; ++i)
        *dst++ = QChar(u' ');
    return dst;
}

} // namespace

QString summaryLine(const AttendanceView& op)
{
    static constexpr int Fixed = 6 + 10 + 7 + 8 + 2 + 8 + 9 + 2 + 2 + 50 + 8;
    const auto& t = cp1252Table();
    const QByteArrayView note = trimmedBytes(op.bytes(Att::Note));
    QString out(Fixed + note.size(), Qt::Uninitialized);
    QChar* d = out.data();
    d = putLiteral(d, "DATA: ", 6);
    d = putField(d, op.bytes(Att::Data), 10, t);
    d = putLiteral(d, "  ORE: ", 7);
    d = putField(d, op.bytes(Att::Ore), 8, t);
    d = putLiteral(d, "  ", 2);
    d = putField(d, op.bytes(Att::Operazione), 8, t);
    d = putLiteral(d, "  Mensa: ", 9);
    d = putField(d, op.bytes(Att::Mensa), 2, t);
    d = putLiteral(d, "  ", 2);
    d = putField(d, op.bytes(Att::Attivita), 50, t);
    d = putLiteral(d, "  Note: ", 8);
    putField(d, note, -1, t);
    return out;
}

QString summaryEmployee(const AttendanceView& op)
{
    return op.Cognome() + u' ' + op.Nome() + QStringLiteral(" (codice fiscale: ") + op.CodFisc() + u')';
}

QString summaryInterval(QStringView start, QStringView end)
{
    return QStringLiteral("Dal   ") + trimmed(start) + QStringLiteral("   al   ") + trimmed(end);
}

int summaryDateKey(QByteArrayView raw)
{
    const QByteArrayView t = trimmedBytes(raw);
    if (t.size() != 10 || t[2] != '/' || t[5] != '/')
        return 0;
    int v[3] = {0, 0, 0};
    static constexpr int from[3] = {0, 3, 6}, len[3] = {2, 2, 4};
    for (int k = 0; k < 3; ++k)
        for (int i = from[k]; i < from[k] + len[k]; ++i) {
            const char c = t[i];
            if (c < '0' || c > '9')
                return 0;
            v[k] = v[k] * 10 + (c - '0');
        }
    const int d = v[0], m = v[1], y = v[2];
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return 0;
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > days[m - 1] + (m == 2 && leap ? 1 : 0))
        return 0;
    return y * 10000 + m * 100 + d;
}

SummaryResult buildSummary(const QString& folder, QStringView codFisc, QStringView year, QStringView start,
                           QStringView end)
{
    SummaryResult r;
    r.employee = QString::fromUtf16(SummaryText::NessunDipendente);
    const QByteArray s = toCp1252(start), e = toCp1252(end);
    const int from = summaryDateKey(s), to = summaryDateKey(e);
    if (from == 0 || to == 0) {
        r.status = {IoError::BadFormat, QStringLiteral("interval ends are not dates")};
        return r;
    }
    AttendanceArchive archive(folder, codFisc, year);
    r.status = archive.open();
    if (!r.status)
        return r;
    AttendanceRecord last;
    bool any = false;
    r.status = archive.scan([&](const AttendanceView& op, qint64) {
        const int key = summaryDateKey(op.bytes(Att::Data));
        if (key == 0) {
            ++r.unreadable;
            return true;
        }
        if (key < from || key > to)
            return true;
        r.lines.append(summaryLine(op));
        std::memcpy(last.data(), op.data(), AttendanceRecord::Size);
        any = true;
        return true;
    });
    archive.close();
    if (any)
        r.employee = summaryEmployee(last.view());
    return r;
}

QString unreadableNotice(qint64 count)
{
    if (count == 1)
        return QStringLiteral("Attenzione: un'operazione dell'archivio non è stata inclusa nel riepilogo perché "
                              "la sua data non è leggibile.");
    return QStringLiteral("Attenzione: %1 operazioni dell'archivio non sono state incluse nel riepilogo perché "
                          "la loro data non è leggibile.")
        .arg(count);
}

// ---- search ----------------------------------------------------------------

FindInList& summaryFinder()
{
    static FindInList finder;
    return finder;
}

// ---- printout --------------------------------------------------------------

QString summaryPrintTitle(QStringView employee)
{
    return QStringLiteral("Riepilogo presenze del dipendente ") + trimmed(employee);
}

QStringList summaryPrintLines(const QStringList& lines, QStringView interval, QStringView total)
{
    QStringList out = lines;
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimmed(interval)
        << QStringLiteral("TOTALE OPERAZIONI:  ") + trimmed(total);
    return out;
}

// ---- attendance export -----------------------------------------------------

const GridColumn AttendanceGridColumns[GridColumnCount] = {
    {u"N.", 60},         {u"Cognome e nome dipendente", 250}, {u"Codice fiscale", 150},
    {u"Operazione", 120}, {u"Data", 100},                     {u"Ora", 100},
    {u"Mensa", 80},      {u"Attività svolta", 350},           {u"Note", 300},
};

Status loadAttendanceGrid(const QString& folder, QStringView codFisc, QStringView year, std::vector<GridRow>& rows)
{
    rows.clear();
    AttendanceArchive archive(folder, codFisc, year);
    Status st = archive.open();
    if (st) {
        rows.reserve(static_cast<size_t>(archive.count()));
        st = archive.scan([&](const AttendanceView& op, qint64 pos) {
            GridRow row;
            row.reserve(GridColumnCount);
            row << QString::number(pos + 1);
            row << attendanceExportRow(op);
            rows.push_back(std::move(row));
            return true;
        });
        archive.close();
    }
    if (rows.empty())
        rows.assign(GridDesignRows, GridRow(GridColumnCount));
    return st;
}

namespace {
// Trimmed without a copy when there is nothing to trim (the usual case).
inline QString trimmedShared(const QString& s)
{
    if (s.isEmpty() || (s.front().unicode() > 32 && s.back().unicode() > 32))
        return s;
    return trimmed(s);
}
} // namespace

Status writeAttendanceExport(const QString& path, const std::vector<GridRow>& rows)
{
    SpreadsheetWriter writer(path, QString::fromLatin1(AttendanceExportSheet), AttendanceExportColumns);
    std::array<QString, GridColumnCount - 1> cells;
    for (const GridRow& row : rows) {
        for (int c = 1; c < GridColumnCount; ++c)
            cells[c - 1] = c < row.size() ? trimmedShared(row.at(c)) : QString();
        writer.addRow(std::span<const QString>(cells.data(), cells.size()));
    }
    return writer.finish();
}

} // namespace orv
