#include "CorrectionFile.h"

#include "AttendanceArchive.h"
#include "Minutes.h"
#include "RecordFile.h"
#include "Text.h"

#include <QFileInfo>
#include <cstring>
#include <zlib.h>

namespace orv {

namespace {

// One record, one line of fixed columns separated by '|':
//   "COR1" | seq (6 digits) | made "yyyy-mm-dd hh:mm:ss" | kind | day "yyyy-mm-dd"
//   | details (40) | who (32) | reason (200, Windows-1252) | checksum (8 hex) "\n"
// The checksum is CRC-32 (as zlib and ZIP compute it) over the previous
// record's 8 hex digits ("0" x 8
// for the first) followed by this record up to and including the '|' before it.
struct Column {
    int at, width;
};
constexpr Column Magic{0, 4}, Seq{5, 6}, Made{12, 19}, Kind{32, 1}, Day{34, 10}, Details{45, 40}, Who{86, 32},
    Reason{119, 200}, Sum{320, 8};
constexpr int Summed = Sum.at; // bytes the checksum covers
constexpr char MagicText[] = "COR1";
static_assert(Sum.at + Sum.width + 1 == CorrectionFile::RecordSize);
static_assert(Reason.width == CorrectionFile::MaxReason && Who.width == CorrectionFile::MaxWho);

QByteArrayView cell(const char* rec, Column c) { return QByteArrayView(rec + c.at, c.width); }

void put(char* rec, Column c, QByteArrayView text)
{
    std::memset(rec + c.at, ' ', size_t(c.width));
    std::memcpy(rec + c.at, text.data(), size_t(std::min<qsizetype>(text.size(), c.width)));
}

quint32 crc(const char* p, qsizetype n, quint32 start = 0)
{
    return quint32(::crc32(start, reinterpret_cast<const Bytef*>(p), uInt(n)));
}

quint32 chainSum(const char* rec, QByteArrayView previous)
{
    return crc(rec, Summed, crc(previous.data(), previous.size()));
}

// A whole number written with exactly `width` digits; -1 otherwise.
qint64 digits(QByteArrayView t)
{
    if (t.isEmpty() || t.size() > 12)
        return -1;
    qint64 v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "yyyy-mm-dd" and "hh:mm:ss", by hand: a year of corrections is read on every timecard.
QDate isoDate(QByteArrayView t)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return {};
    const qint64 y = digits(t.first(4)), m = digits(t.sliced(5, 2)), d = digits(t.sliced(8, 2));
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(int(y), int(m), int(d));
}

QTime isoTime(QByteArrayView t)
{
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
        return {};
    const qint64 h = digits(t.first(2)), m = digits(t.sliced(3, 2)), s = digits(t.sliced(6, 2));
    return h < 0 || m < 0 || s < 0 ? QTime() : QTime(int(h), int(m), int(s));
}

QByteArray detailsText(const Correction& c)
{
    switch (c.kind) {
    case CorrectionKind::AddOperation:
        return QByteArray(c.entry ? "INGRESSO " : "USCITA ") + clockBytes(c.minuteOfDay) + (c.nextDay ? " +1" : "");
    case CorrectionKind::CancelOperation:
        return QByteArray::number(c.position).rightJustified(10, '0') + ' ' + c.operationHash;
    case CorrectionKind::Absence:
        return QByteArray::number(c.code) + ' ' + clockBytes(c.minutes);
    case CorrectionKind::Revoke:
        return QByteArray::number(c.target).rightJustified(6, '0');
    }
    return {};
}

bool readDetails(QByteArrayView t, Correction& c)
{
    // At most three words are ever written; a fourth makes the record unreadable.
    struct Words {
        QByteArrayView at[4];
        int n = 0;
        qsizetype size() const { return n; }
        QByteArrayView operator[](int i) const { return at[i]; }
    } w;
    for (qsizetype i = 0; i < t.size() && w.n < 4;) {
        const qsizetype j = t.indexOf(' ', i);
        const qsizetype e = j < 0 ? t.size() : j;
        if (e > i)
            w.at[w.n++] = t.sliced(i, e - i);
        i = e + 1;
    }
    switch (c.kind) {
    case CorrectionKind::AddOperation:
        if (w.size() < 2 || w.size() > 3 || (w[0] != "INGRESSO" && w[0] != "USCITA") || (w.size() == 3 && w[2] != "+1"))
            return false;
        c.entry = w[0] == "INGRESSO";
        c.minuteOfDay = parseMinutes(w[1], 24 * 60);
        c.nextDay = w.size() == 3;
        return c.minuteOfDay >= 0 && c.minuteOfDay < 1440;
    case CorrectionKind::CancelOperation:
        if (w.size() != 2 || w[0].size() != 10 || w[1].size() != 8)
            return false;
        c.position = digits(w[0]);
        c.operationHash = w[1].toByteArray();
        return c.position >= 0;
    case CorrectionKind::Absence:
        if (w.size() != 2 || w[0].size() != 1)
            return false;
        c.code = int(digits(w[0]));
        c.minutes = parseMinutes(w[1], 24 * 60);
        return c.code >= 1 && c.code <= AbsenceCodeCount && c.minutes > 0;
    case CorrectionKind::Revoke:
        if (w.size() != 1 || w[0].size() != 6)
            return false;
        c.target = int(digits(w[0]));
        return c.target >= 1;
    }
    return false;
}

bool knownKind(char k)
{
    return k == char(CorrectionKind::AddOperation) || k == char(CorrectionKind::CancelOperation) ||
           k == char(CorrectionKind::Absence) || k == char(CorrectionKind::Revoke);
}

// One record read back; false when any column is not as the program writes it.
// Only with `detailed(day)` are its reason, author and time of writing kept.
template <class Detailed>
bool parse(const char* rec, Correction& c, const Detailed& detailed)
{
    if (cell(rec, Magic) != QByteArrayView(MagicText) || rec[CorrectionFile::RecordSize - 1] != '\n')
        return false;
    for (Column col : {Magic, Seq, Made, Kind, Day, Details, Who, Reason})
        if (rec[col.at + col.width] != '|')
            return false;
    c.seq = int(digits(cell(rec, Seq)));
    const QByteArrayView made = cell(rec, Made);
    if (made[10] != ' ')
        return false;
    const QDate madeDay = isoDate(made.first(10));
    const QTime madeTime = isoTime(made.sliced(11));
    const char kind = rec[Kind.at];
    c.day = isoDate(cell(rec, Day));
    const QByteArrayView reason = trimmedBytes(cell(rec, Reason));
    if (c.seq < 1 || !madeDay.isValid() || !madeTime.isValid() || !knownKind(kind) || !c.day.isValid() ||
        reason.isEmpty())
        return false;
    if (detailed(c.day)) {
        // Plain wall-clock values: held in UTC, where every date and time exists,
        // so an hour that Rome's clocks skip still reads as written.
        c.made = QDateTime(madeDay, madeTime, Qt::UTC);
        c.who = fromCp1252(trimmedBytes(cell(rec, Who)));
        c.reason = fromCp1252(reason);
    }
    c.kind = CorrectionKind(kind);
    return readDetails(trimmedBytes(cell(rec, Details)), c);
}

// What a record may hold: said before anything is written.
QString refusal(const Correction& c)
{
    const QString reason = trimmed(c.reason);
    if (reason.isEmpty())
        return QStringLiteral("no reason");
    if (reason.size() > CorrectionFile::MaxReason || firstOutsideCp1252(reason) >= 0)
        return QStringLiteral("reason too long or outside Windows-1252");
    if (!c.day.isValid() || c.day.year() < 1 || c.day.year() > 9999 || !c.made.isValid())
        return QStringLiteral("bad date");
    switch (c.kind) {
    case CorrectionKind::AddOperation:
        return c.minuteOfDay >= 0 && c.minuteOfDay < 1440 ? QString() : QStringLiteral("bad time");
    case CorrectionKind::CancelOperation:
        return c.position >= 0 && c.position < 10000000000LL && c.operationHash.size() == 8
                   ? QString()
                   : QStringLiteral("bad operation");
    case CorrectionKind::Absence:
        return c.code >= 1 && c.code <= AbsenceCodeCount && c.minutes > 0 && c.minutes <= 1440
                   ? QString()
                   : QStringLiteral("bad absence");
    case CorrectionKind::Revoke:
        return c.target >= 1 ? QString() : QStringLiteral("bad revocation");
    }
    return QStringLiteral("bad kind");
}

// The 8 lowercase hex digits of `v`, as the file keeps a checksum.
struct Hex8 {
    char text[8];
    explicit Hex8(quint32 v)
    {
        for (int i = 7; i >= 0; --i, v >>= 4)
            text[i] = "0123456789abcdef"[v & 15];
    }
    QByteArrayView view() const { return QByteArrayView(text, 8); }
};

// A record holding a zero byte was never confirmed: every byte we write is
// text, a blank, '|' or the line end (a control character in a reason becomes a
// blank), while an append whose pages only partly reached the disk leaves zeros.
bool unconfirmed(const char* rec, qint64) { return std::memchr(rec, 0, size_t(CorrectionFile::RecordSize)) != nullptr; }

// Reads `count` records, checking the chain; `altered` when any is not as written.
void readRecords(const char* recs, qint64 count, CorrectionLog& log, const QDate& from = {}, const QDate& to = {})
{
    const bool all = !from.isValid() || !to.isValid();
    const auto detailed = [&](const QDate& day) { return all || (day >= from && day <= to); };
    QByteArrayView previous("00000000");
    log.entries.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const char* rec = recs + i * CorrectionFile::RecordSize;
        Correction c;
        const bool read = parse(rec, c, detailed);
        if (!read || c.seq != i + 1 || cell(rec, Sum) != Hex8(chainSum(rec, previous)).view()) {
            if (!log.altered)
                log.alteredFrom = i;
            log.altered = true;
        }
        if (read)
            log.entries.push_back(std::move(c));
        previous = cell(rec, Sum);
    }
}

} // namespace

QString absenceName(int code)
{
    return code >= 1 && code <= AbsenceCodeCount ? QString::fromUtf16(AbsenceNames[size_t(code - 1)]) : QString();
}

std::vector<bool> CorrectionLog::inForce() const
{
    std::vector<bool> out(entries.size(), true);
    // A revocation names an earlier correction: walked from the last, each one
    // in force withdraws its target, so revoking a revocation restores the first.
    for (size_t i = entries.size(); i-- > 0;) {
        const Correction& c = entries[i];
        if (!out[i] || c.kind != CorrectionKind::Revoke)
            continue;
        for (size_t j = 0; j < i; ++j)
            if (entries[j].seq == c.target)
                out[j] = false;
    }
    return out;
}

Status CorrectionFile::fileName(const QString& folder, QStringView codFisc, int year, QString& out)
{
    const Status st =
        AttendanceArchive::fileName(folder, codFisc, QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')), out);
    if (st)
        out.replace(out.size() - 4, 4, QStringLiteral(".cor"));
    return st;
}

QByteArray CorrectionFile::operationHash(const char* record, int size)
{
    return Hex8(crc(record, size)).view().toByteArray();
}

CorrectionLog CorrectionFile::read(const QString& path, const QDate& from, const QDate& to)
{
    CorrectionLog log;
    if (!QFileInfo::exists(path))
        return log;
    RecordFile file(path, RecordSize, unconfirmed);
    log.status = file.open();
    if (!log.status)
        return log;
    QByteArray all;
    log.status = file.readAllInto([&](qint64 count) {
        all.resize(qsizetype(count * RecordSize));
        return all.data();
    });
    if (log.status)
        readRecords(all.constData(), all.size() / RecordSize, log, from, to);
    return log;
}

Status CorrectionFile::append(const QString& path, const Correction& c, Correction* written)
{
    if (const QString why = refusal(c); !why.isEmpty())
        return {IoError::BadFormat, why};
    RecordFile file(path, RecordSize, unconfirmed);
    if (Status st = file.open(); !st)
        return st;
    bool altered = false;
    Correction stored = c;
    const Status st = file.appendComposed([&](const char* existing, qint64 count, char* rec) {
        CorrectionLog log;
        readRecords(existing, count, log);
        if (log.altered) {
            altered = true;
            return false;
        }
        stored.seq = int(count + 1);
        // One line per record: a pasted line break or tab becomes a blank.
        QString reason = trimmed(c.reason);
        for (QChar& ch : reason)
            if (ch.unicode() < 32)
                ch = u' ';
        stored.reason = reason;
        // As it will read back: the wall-clock values, to the second.
        const QTime t = c.made.time();
        stored.made = QDateTime(c.made.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
        std::memset(rec, '|', RecordSize);
        put(rec, Magic, MagicText);
        put(rec, Seq, QByteArray::number(stored.seq).rightJustified(Seq.width, '0'));
        put(rec, Made, stored.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1());
        rec[Kind.at] = char(c.kind);
        put(rec, Day, c.day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
        put(rec, Details, detailsText(c));
        QByteArray who = toCp1252(c.who.left(MaxWho));
        for (char& ch : who)
            if (quint8(ch) < 32 || ch == '|')
                ch = ' ';
        put(rec, Who, who);
        put(rec, Reason, toCp1252(stored.reason));
        const QByteArray previous =
            count > 0 ? QByteArray(existing + (count - 1) * RecordSize + Sum.at, Sum.width) : QByteArray(8, '0');
        put(rec, Sum, Hex8(chainSum(rec, previous)).view());
        rec[RecordSize - 1] = '\n';
        return true;
    });
    if (altered)
        return {IoError::BadFormat, QStringLiteral("the corrections file was changed outside the program")};
    if (st && written)
        *written = stored;
    return st;
}

} // namespace orv
