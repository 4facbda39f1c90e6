#include "Timecards.h"

#include "SummaryRules.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/IntervalScan.h"
#include "archives/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace orv {

namespace {

// A field's text as every reader takes it: clamped to its capacity, trimmed.
inline QByteArrayView field(const AttendanceView& op, Att::Field f) { return trimmedBytes(op.bytes(f)); }

template <size_t N>
inline bool sameBytes(QByteArrayView a, const char (&b)[N])
{
    return a.size() == qsizetype(N - 1) && std::memcmp(a.data(), b, N - 1) == 0;
}

// Seconds of the day of a trimmed "hh:mm:ss", -1 when it is not one.
int secondsOfDay(QByteArrayView t)
{
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
        return -1;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        const unsigned a = unsigned(t[k * 3]) - '0', b = unsigned(t[k * 3 + 1]) - '0';
        if (a > 9 || b > 9)
            return -1;
        v[k] = int(a * 10 + b);
    }
    if (v[0] > 23 || v[1] > 59 || v[2] > 59)
        return -1;
    return v[0] * 3600 + v[1] * 60 + v[2];
}

ClockKind kindOf(QByteArrayView t)
{
    if (sameBytes(t, "INGRESSO"))
        return ClockKind::Entry;
    if (sameBytes(t, "USCITA"))
        return ClockKind::Exit;
    return ClockKind::Other;
}

struct Collected {
    std::vector<ClockOp> ops;
    qint64 unreadable = 0;
    std::optional<AttendanceRecord> last; // the latest operation read
};

// The operations from the day before `start` to the day after `end` (the
// pairing needs both), from every year file holding one; an absent file is no
// operations. Unreadable operations are counted in the interval's own years.
Status collect(const QString& folder, const QString& codFisc, const QDate& start, const QDate& end, Collected& out)
{
    const QDate from = start.addDays(-1), to = end.addDays(1);
    IntervalScan scan{folder, codFisc, {}, {DayInterval::key(from), DayInterval::key(to)}, IntervalScan::Absent::Skip};
    const auto take = [&](const AttendanceView& op, qint64 day) {
        const int secs = secondsOfDay(field(op, Att::Ore));
        if (secs < 0)
            return false;
        ClockOp c;
        c.at = day * 86400 + secs;
        c.kind = kindOf(field(op, Att::Operazione));
        c.meal = sameBytes(field(op, Att::Mensa), "S\xEC");
        out.ops.push_back(c);
        return true;
    };
    Status first;
    for (int y = from.year(); y <= to.year(); ++y) {
        scan.year = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
        IntervalResult r = scanInterval(scan, take);
        if (y >= start.year() && y <= end.year())
            out.unreadable += r.unreadable;
        if (r.last)
            out.last = std::move(r.last);
        if (!r.status && first.ok())
            first = r.status;
    }
    return first;
}

bool byName(const QString& ca, const QString& na, const QString& cfa, const QString& cb, const QString& nb,
            const QString& cfb)
{
    if (int c = QString::compare(ca, cb, Qt::CaseInsensitive))
        return c < 0;
    if (int c = QString::compare(na, nb, Qt::CaseInsensitive))
        return c < 0;
    return cfa < cfb;
}

struct Card {
    QString cognome, nome, codFisc;
};

// Every card of the archive; cards whose fiscal code cannot name a file are counted, not listed.
Status readCards(const QString& folder, std::vector<Card>& cards, int& skipped)
{
    EmployeeArchive archive(folder);
    if (Status st = archive.open(); !st)
        return st;
    const Status st = archive.scan([&](const EmployeeView& card, qint64) {
        Card c{trimmed(card.Cognome()), trimmed(card.Nome()), trimmed(card.CodFisc())};
        QString ignored;
        if (!AttendanceArchive::fileName(folder, c.codFisc, u"2000", ignored)) {
            ++skipped;
            return true;
        }
        cards.push_back(std::move(c));
        return true;
    });
    archive.close();
    return st;
}

} // namespace

TimecardResult readTimecard(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                            const QDateTime& now)
{
    TimecardResult r;
    Collected c;
    if (start.isValid() && end.isValid() && start <= end)
        r.status = collect(folder, codFisc.toString(), start, end, c);
    r.card = pairWorkedHours(std::move(c.ops), start, end, clockSeconds(now));
    r.unreadable = c.unreadable;
    if (c.last) {
        const QString cognome = c.last->Cognome(), nome = c.last->Nome();
        if (!cognome.isEmpty() || !nome.isEmpty())
            r.employee = cognome + u' ' + nome;
    }
    return r;
}

MonthlyResult buildMonthlySummary(const QString& folder, int year, int month, const QDateTime& now)
{
    MonthlyResult r;
    std::vector<Card> cards;
    r.status = readCards(folder, cards, r.skipped);
    if (!r.status)
        return r;
    const QDate start(year, month, 1);
    const QDate end = start.addMonths(1).addDays(-1);
    const qint64 nowSecs = clockSeconds(now);
    r.rows.reserve(cards.size());
    for (Card& card : cards) {
        Collected c;
        const Status st = collect(folder, card.codFisc, start, end, c);
        if (!st && r.status.ok())
            r.status = st;
        r.unreadable += c.unreadable;
        MonthlyRow row{std::move(card.cognome), std::move(card.nome), std::move(card.codFisc), {}};
        row.totals = pairWorkedHours(std::move(c.ops), start, end, nowSecs).totals;
        r.rows.push_back(std::move(row));
    }
    std::stable_sort(r.rows.begin(), r.rows.end(), [](const MonthlyRow& a, const MonthlyRow& b) {
        return byName(a.cognome, a.nome, a.codFisc, b.cognome, b.nome, b.codFisc);
    });
    return r;
}

PresentResult presentNow(const QString& folder, const QDateTime& now)
{
    PresentResult r;
    std::vector<Card> cards;
    r.status = readCards(folder, cards, r.skipped);
    if (!r.status)
        return r;
    const QDate today = now.date();
    const qint64 todayDay = today.toJulianDay();
    const qint64 nowSecs = clockSeconds(now);
    for (Card& card : cards) {
        Collected c;
        const Status st = collect(folder, card.codFisc, today, today, c);
        if (!st && r.status.ok())
            r.status = st;
        std::stable_sort(c.ops.begin(), c.ops.end(), [](const ClockOp& a, const ClockOp& b) { return a.at < b.at; });
        const ClockOp* lastToday = nullptr;
        const ClockOp* lastBefore = nullptr;
        for (const ClockOp& op : c.ops) {
            if (op.kind == ClockKind::Other || op.at / 86400 > todayDay) // tomorrow's are not now
                continue;
            (op.at / 86400 == todayDay ? lastToday : lastBefore) = &op;
        }
        const ClockOp* entry = nullptr;
        if (lastToday)
            entry = lastToday->kind == ClockKind::Entry ? lastToday : nullptr;
        else if (lastBefore && lastBefore->kind == ClockKind::Entry && nowSecs - lastBefore->at < MaxSpanSeconds)
            entry = lastBefore;
        if (!entry)
            continue;
        const QDateTime since(QDate::fromJulianDay(entry->at / 86400),
                              QTime::fromMSecsSinceStartOfDay(int(entry->at % 86400) * 1000));
        r.rows.push_back({std::move(card.cognome), std::move(card.nome), std::move(card.codFisc), since});
    }
    std::stable_sort(r.rows.begin(), r.rows.end(), [](const PresentRow& a, const PresentRow& b) {
        return byName(a.cognome, a.nome, a.codFisc, b.cognome, b.nome, b.codFisc);
    });
    return r;
}

// ---- exports ------------------------------------------------------------------

double decimalHours(qint64 seconds)
{
    const qint64 minutes = seconds < 0 ? 0 : seconds / 60;
    return std::round(double(minutes) / 60.0 * 100.0) / 100.0;
}

Table timecardTable(const TimecardResult& r, const QString& employee, const QString& codFisc)
{
    Table t;
    t.sheet = QStringLiteral("Cartellino");
    t.columns = {{QStringLiteral("Dipendente"), 28},   {QStringLiteral("Codice fiscale"), 19},
                 {QStringLiteral("Data"), 11},         {QStringLiteral("Giorno"), 11},
                 {QStringLiteral("Orari"), 36},        {QStringLiteral("Ore lavorate"), 13},
                 {QStringLiteral("Ore decimali"), 13}, {QStringLiteral("Pasti"), 7},
                 {QStringLiteral("Anomalie"), 40}};
    t.rows.reserve(r.card.days.size() + 1);
    for (const WorkDay& d : r.card.days)
        t.rows.push_back({TableCell::fromText(employee), TableCell::fromText(codFisc),
                          TableCell::fromText(formatDate(d.date)), TableCell::fromText(italianWeekday(d.date)),
                          TableCell::fromText(daySpansText(r.card, d)), TableCell::fromSeconds(d.worked),
                          TableCell::fromDecimal(decimalHours(d.worked)), TableCell::fromInt(d.meals),
                          TableCell::fromText(dayFlagsText(d.flags))});
    const TimecardTotals& s = r.card.totals;
    t.rows.push_back(
        {TableCell::fromText(employee), TableCell::fromText(codFisc), TableCell::fromText(QStringLiteral("Totale")),
         TableCell::fromText(QString()), TableCell::fromText(QStringLiteral("Giorni lavorati: %1").arg(s.daysWorked)),
         TableCell::fromSeconds(s.worked), TableCell::fromDecimal(decimalHours(s.worked)), TableCell::fromInt(s.meals),
         TableCell::fromText(QStringLiteral("Giorni con anomalie: %1").arg(s.anomalyDays))});
    return t;
}

Table monthlyTable(const MonthlyResult& r, int year, int month)
{
    Table t;
    t.sheet = QStringLiteral("Riepilogo %1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    t.columns = {{QStringLiteral("Cognome"), 24},        {QStringLiteral("Nome"), 20},
                 {QStringLiteral("Codice fiscale"), 19}, {QStringLiteral("Giorni lavorati"), 16},
                 {QStringLiteral("Ore lavorate"), 13},   {QStringLiteral("Ore decimali"), 13},
                 {QStringLiteral("Pasti"), 7},           {QStringLiteral("Giorni con anomalie"), 20}};
    t.rows.reserve(r.rows.size());
    for (const MonthlyRow& m : r.rows)
        t.rows.push_back({TableCell::fromText(m.cognome), TableCell::fromText(m.nome), TableCell::fromText(m.codFisc),
                          TableCell::fromInt(m.totals.daysWorked), TableCell::fromSeconds(m.totals.worked),
                          TableCell::fromDecimal(decimalHours(m.totals.worked)), TableCell::fromInt(m.totals.meals),
                          TableCell::fromInt(m.totals.anomalyDays)});
    return t;
}

QString timecardFileName(const QString& codFisc, const QDate& start, const QString& extension)
{
    return QStringLiteral("Cartellino_%1_%2-%3.%4")
        .arg(trimmed(codFisc))
        .arg(start.year(), 4, 10, QLatin1Char('0'))
        .arg(start.month(), 2, 10, QLatin1Char('0'))
        .arg(extension);
}

QString monthlyFileName(int year, int month, const QString& extension)
{
    return QStringLiteral("Riepilogo_%1-%2.%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(extension);
}

QString skippedCardsNotice(int count)
{
    if (count == 1)
        return QStringLiteral("Attenzione: una scheda dell'archivio non è stata inclusa perché il suo codice fiscale "
                              "non è valido.");
    return QStringLiteral("Attenzione: %1 schede dell'archivio non sono state incluse perché il loro codice fiscale "
                          "non è valido.")
        .arg(count);
}

} // namespace orv
