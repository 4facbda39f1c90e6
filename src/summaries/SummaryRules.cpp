#include "SummaryRules.h"

#include "archives/AttendanceArchive.h"
#include "archives/RecordFile.h"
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

// The record's layout as constants, so the line builder reads fields at fixed offsets.
struct FieldAt {
    int offset;
    int capacity;
};
#define ORV_FIELD_AT(n, o, w) constexpr FieldAt k##n{o, w - 1};
ORV_ATTENDANCE_FIELDS(ORV_FIELD_AT)
#undef ORV_FIELD_AT

inline QByteArrayView at(const char* rec, FieldAt f)
{
    int len = static_cast<unsigned char>(rec[f.offset]);
    if (len > f.capacity)
        len = f.capacity;
    return QByteArrayView(rec + f.offset + 1, len);
}

// Trimming of codes 32 and below, inline: it runs six times per line.
inline void trimRange(const unsigned char*& b, const unsigned char*& e)
{
    while (b < e && *b <= 32)
        ++b;
    while (e > b && e[-1] <= 32)
        --e;
}

template <size_t N>
inline char* putLiteral(char* dst, const char (&lit)[N])
{
    std::memcpy(dst, lit, N - 1);
    return dst + (N - 1);
}

// The trimmed field, cut or padded with blanks to `width` (-1: as long as it is).
inline char* putField(char* dst, QByteArrayView bytes, int width)
{
    auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    auto* e = b + bytes.size();
    trimRange(b, e);
    const qsizetype n = width < 0 ? e - b : qMin<qsizetype>(e - b, width);
    std::memcpy(dst, b, size_t(n));
    if (width > n)
        std::memset(dst + n, ' ', size_t(width - n));
    return dst + qMax<qsizetype>(n, width);
}

} // namespace

char* writeSummaryLine(char* d, const AttendanceView& op)
{
    const char* r = op.data();
    d = putLiteral(d, "DATA: ");
    d = putField(d, at(r, kData), 10);
    d = putLiteral(d, "  ORE: ");
    d = putField(d, at(r, kOre), 8);
    d = putLiteral(d, "  ");
    d = putField(d, at(r, kOperazione), 8);
    d = putLiteral(d, "  Mensa: ");
    d = putField(d, at(r, kMensa), 2);
    d = putLiteral(d, "  ");
    d = putField(d, at(r, kAttivita), 50);
    d = putLiteral(d, "  Note: ");
    return putField(d, at(r, kNote), -1);
}

QString summaryLine(const AttendanceView& op)
{
    char buf[SummaryLineFixed + 64];
    return fromCp1252(QByteArrayView(buf, writeSummaryLine(buf, op) - buf));
}

char* SummaryLines::beginLine(qsizetype maxBytes)
{
    if (blocks_.empty() || used_ + maxBytes > BlockBytes) {
        blocks_.emplace_back(new char[size_t(BlockBytes)]); // left uninitialised: every line is written whole
        used_ = 0;
    }
    return blocks_.back().get() + used_;
}

void SummaryLines::endLine(const char* end)
{
    const char* begin = blocks_.back().get() + used_;
    views_.emplace_back(begin, end - begin);
    used_ += end - begin;
}

void SummaryLines::reserve(qsizetype lines) { views_.reserve(size_t(lines)); }

QString SummaryLines::at(qsizetype i) const { return fromCp1252(views_[size_t(i)]); }

QStringList SummaryLines::toList() const
{
    QStringList out;
    out.reserve(size());
    for (QByteArrayView v : views_)
        out << fromCp1252(v);
    return out;
}

void SummaryLines::clear()
{
    views_.clear();
    blocks_.clear();
    used_ = BlockBytes;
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
    auto* b = reinterpret_cast<const unsigned char*>(raw.data());
    auto* e = b + raw.size();
    trimRange(b, e);
    if (e - b != 10 || b[2] != '/' || b[5] != '/')
        return 0;
    unsigned dig[8];
    static constexpr int pos[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    unsigned bad = 0;
    for (int k = 0; k < 8; ++k) {
        dig[k] = unsigned(b[pos[k]]) - '0';
        bad |= dig[k] > 9 ? 1u : 0u;
    }
    if (bad)
        return 0;
    const int d = int(dig[0] * 10 + dig[1]), m = int(dig[2] * 10 + dig[3]);
    const int y = int(dig[4] * 1000 + dig[5] * 100 + dig[6] * 10 + dig[7]);
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return 0;
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > days[m - 1] && !(m == 2 && d == 29 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)))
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
    r.lines.reserve(archive.count());
    const qsizetype room = SummaryLineFixed + AttendanceView::def(Att::Note).capacity();
    qint64 lastListed = -1;
    // Operations of one day follow one another: a date already read is not parsed again.
    char prevDate[AttendanceRecord::Size] = {};
    const int dateBytes = kData.capacity + 1;
    int prevKey = 0;
    r.status = archive.scan([&](const AttendanceView& op, qint64 pos) {
        const char* date = op.data() + kData.offset;
        int key = prevKey;
        if (std::memcmp(date, prevDate, size_t(dateBytes)) != 0) {
            key = summaryDateKey(at(op.data(), kData));
            std::memcpy(prevDate, date, size_t(dateBytes));
            prevKey = key;
        }
        if (key == 0) {
            ++r.unreadable;
            return true;
        }
        if (key < from || key > to)
            return true;
        r.lines.endLine(writeSummaryLine(r.lines.beginLine(room), op));
        lastListed = pos;
        return true;
    });
    archive.close();
    // The employee as the last line listed names him.
    if (lastListed >= 0) {
        RecordFile file(archive.path(), AttendanceRecord::Size);
        AttendanceRecord last;
        if (file.open() && file.read(lastListed, last.data()))
            r.employee = summaryEmployee(last.view());
    }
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

namespace {
// Lines and key are Windows-1252 bytes; only A-Z fold to lower case.
bool containsFolded(QByteArrayView item, QByteArrayView lowerKey)
{
    if (lowerKey.isEmpty() || item.size() < lowerKey.size())
        return false;
    const qsizetype last = item.size() - lowerKey.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype j = 0;
        for (; j < lowerKey.size(); ++j) {
            char c = item[i + j];
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
            if (c != lowerKey[j])
                break;
        }
        if (j == lowerKey.size())
            return true;
    }
    return false;
}
} // namespace

qsizetype summaryFindNext(const SummaryLines& lines, qsizetype selected, QStringView key, QString& lastKey)
{
    const QString lower = asciiLower(key);
    // A key with a character the code page cannot hold is in no line.
    const QByteArray bytes = toCp1252(lower);
    const bool representable = fromCp1252(bytes) == lower;
    const qsizetype n = lines.size();
    qsizetype found = -1;
    if (n > 0 && representable) {
        const bool again = lower == lastKey && selected >= 0 && selected < n;
        for (qsizetype k = 0; k < n && found < 0; ++k) {
            const qsizetype i = again ? (selected + 1 + k) % n : k;
            if (containsFolded(lines.bytesAt(i), bytes))
                found = i;
        }
    }
    lastKey = lower;
    return found;
}

QString& summaryLastKey()
{
    static QString key;
    return key;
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

QString AttendanceGrid::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= qsizetype(records.size()) || column < 0 || column >= AttendanceGridColumnCount)
        return {};
    if (column == 0)
        return QString::number(row + 1);
    QByteArray scratch;
    return fromCp1252(exportCell(AttendanceExport[size_t(column - 1)], records[size_t(row)].view(), scratch));
}

Status loadAttendanceGrid(const QString& folder, QStringView codFisc, QStringView year, AttendanceGrid& grid)
{
    grid.records.clear();
    AttendanceArchive archive(folder, codFisc, year);
    Status st = archive.open();
    if (!st)
        return st;
    st = archive.readAll(grid.records);
    archive.close();
    return st;
}

Status writeAttendanceExport(const QString& path, const AttendanceGrid& grid)
{
    SpreadsheetWriter writer(path, QString::fromLatin1(AttendanceExportSheet), AttendanceExportColumns);
    if (grid.records.empty()) {
        for (int i = 0; i < grid.designRows; ++i)
            writer.addRow(std::span<const QByteArrayView>());
    }
    std::array<QByteArrayView, AttendanceExport.size()> cells;
    QByteArray name;
    for (const AttendanceRecord& r : grid.records) {
        const AttendanceView op = r.view();
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = exportCell(AttendanceExport[c], op, name);
        writer.addRow(cells);
    }
    return writer.finish();
}

} // namespace orv
