// The summary: its fixed-width lines and the operations of one interval.
#include "SummaryRules.h"

#include "archives/IntervalScan.h"
#include "archives/Text.h"

#include <array>
#include <cstring>

namespace orv {

namespace {

constexpr auto kBlanks = [] {
    std::array<char, 64> b{};
    b.fill(' ');
    return b;
}();

template <size_t N>
inline char* putLiteral(char* dst, const char (&lit)[N])
{
    std::memcpy(dst, lit, N - 1);
    return dst + (N - 1);
}

// A field as it sits in a line's tail (the record's bytes from the operation on).
constexpr FieldDef tailDef(Att::Field f)
{
    constexpr int base = SummaryLines::TailOffset;
    const FieldDef def = AttendanceView::def(f);
    return {def.name, def.offset - base, def.width};
}

// The trimmed field, cut or filled with blanks to exactly W bytes, by copies of
// a fixed size: the field's bytes from its start (W never exceeds its capacity,
// so the copy stays in the field), then W blanks from where its text ends; what
// lands past W is overwritten by the rest of the line.
template <Att::Field F, int W>
inline char* putPadded(char* dst, const char* tail)
{
    constexpr FieldDef def = tailDef(F);
    static_assert(def.offset >= 0 && W <= def.capacity() && W <= int(kBlanks.size()));
    const char* start = tail + def.offset + 1;
    const QByteArrayView text = trimmedBytes(fieldBytes(tail, def));
    const qsizetype n = qMin<qsizetype>(text.size(), W);
    if (text.data() == start)
        std::memcpy(dst, start, W);
    else
        std::memcpy(dst, text.data(), size_t(n)); // leading blanks: rare
    std::memcpy(dst + n, kBlanks.data(), W);
    return dst + W;
}

// The last field, trimmed, as long as it is.
template <Att::Field F>
inline char* putRest(char* dst, const char* tail)
{
    constexpr FieldDef def = tailDef(F);
    static_assert(def.offset >= 0);
    const char* start = tail + def.offset + 1;
    const QByteArrayView text = trimmedBytes(fieldBytes(tail, def));
    if (text.data() == start)
        std::memcpy(dst, start, size_t(def.capacity()));
    else
        std::memcpy(dst, text.data(), size_t(text.size()));
    return dst + text.size();
}

// Writes the line of the operation whose tail is at `tail`; returns its end.
char* writeSummaryLine(char* d, const char* tail)
{
    using namespace SummaryLinePart;
    static_assert(SummaryLineRoom >= SummaryLineFixed + AttendanceView::def(Att::Note).capacity() + AttivitaWidth);
    d = putLiteral(d, Data);
    d = putPadded<Att::Data, DataWidth>(d, tail);
    d = putLiteral(d, Ore);
    d = putPadded<Att::Ore, OreWidth>(d, tail);
    d = putLiteral(d, Operazione);
    d = putPadded<Att::Operazione, OperazioneWidth>(d, tail);
    d = putLiteral(d, Mensa);
    d = putPadded<Att::Mensa, MensaWidth>(d, tail);
    d = putLiteral(d, Attivita);
    d = putPadded<Att::Attivita, AttivitaWidth>(d, tail);
    d = putLiteral(d, Note);
    return putRest<Att::Note>(d, tail);
}

} // namespace

QString summaryLine(const AttendanceView& op)
{
    char buf[SummaryLineRoom];
    return fromCp1252(QByteArrayView(buf, writeSummaryLine(buf, op.data() + SummaryLines::TailOffset) - buf));
}

QByteArrayView SummaryLines::bytesAt(qsizetype i, char* room) const
{
    const char* tail = blocks_[size_t(i / PerBlock)][i % PerBlock].data();
    return QByteArrayView(room, writeSummaryLine(room, tail) - room);
}

QString SummaryLines::at(qsizetype i) const
{
    char room[SummaryLineRoom];
    return fromCp1252(bytesAt(i, room));
}

QStringList SummaryLines::toList() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size_; ++i)
        out << at(i);
    return out;
}

void SummaryLines::clear()
{
    blocks_.clear();
    size_ = 0;
}

QString summaryEmployee(const AttendanceView& op)
{
    return op.Cognome() + u' ' + op.Nome() + QStringLiteral(" (codice fiscale: ") + op.CodFisc() + u')';
}

QString summaryInterval(QStringView start, QStringView end)
{
    return QStringLiteral("Dal   ") + trimmed(start) + QStringLiteral("   al   ") + trimmed(end);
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
    const IntervalScan scan{folder, codFisc.toString(), year.toString(), {from, to}, IntervalScan::Absent::Create};
    const IntervalResult found = scanInterval(scan, [&](const AttendanceView& op, qint64) {
        r.lines.append(op);
        return true;
    });
    r.status = found.status;
    r.unreadable = found.unreadable;
    // The employee as the last line listed names him.
    if (found.last)
        r.employee = summaryEmployee(found.last->view());
    return r;
}

QString unreadableNotice(qint64 count, Unreadable what)
{
    const QString part = what == Unreadable::Date ? QStringLiteral("data") : QStringLiteral("data o ora");
    if (count == 1)
        return QStringLiteral("Attenzione: un'operazione dell'archivio non è stata inclusa nel riepilogo perché "
                              "la sua %1 non è leggibile.")
            .arg(part);
    return QStringLiteral("Attenzione: %1 operazioni dell'archivio non sono state incluse nel riepilogo perché "
                          "la loro %2 non è leggibile.")
        .arg(count)
        .arg(part);
}

} // namespace orv
