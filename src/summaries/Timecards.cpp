/*
 * Gathers clock operations from per-year attendance files and the employee card archive, and
 * builds three results from them: one person's timecard, a month's summary across all staff, and
 * who is in service now. collect reads the year files an interval needs into ClockOps, and
 * pairWorkedHours turns them into days and totals. The monthly and presence builders first list
 * the folder once with attendanceFiles to get, per fiscal code, a bitmask of years that have a
 * file. They then read the card archive once with readPeople and call collect only for the years
 * whose bit is set. Rows are sorted with italianNameOrder, and the export half lays results into
 * Tables whose minute columns share MinuteColumns and appendMinutes.
 */
#include "Timecards.h"

#include "SummaryRules.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/IntervalScan.h"
#include "archives/Text.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>

namespace orv {

namespace {

// Seconds in a day. ClockOp::at is Julian day times Day plus the second of the day, so presentNow
// recovers the day with `/ Day` and the time with `% Day`.
constexpr qint64 Day = 86400;

// A field's text as every reader takes it: clamped to its capacity, trimmed.
inline QByteArrayView field(const AttendanceView& op, Att::Field f) { return trimmedBytes(op.bytes(f)); }

// Compares against a literal without its terminating NUL, and the length must match exactly. For
// "USCITA", N is 7, so exactly 6 bytes are compared. Callers pass already-trimmed fields, so
// padding does not defeat the match.
template <size_t N>
inline bool sameBytes(QByteArrayView a, const char (&b)[N])
{
    return a.size() == qsizetype(N - 1) && std::memcmp(a.data(), b, N - 1) == 0;
}

// Any other text, the empty field included, is ClockKind::Other.
ClockKind kindOf(QByteArrayView t)
{
    if (sameBytes(t, "INGRESSO"))
        return ClockKind::Entry;
    if (sameBytes(t, "USCITA"))
        return ClockKind::Exit;
    return ClockKind::Other;
}

// A fiscal code that can name a file: what AttendanceArchive::fileName accepts.
bool nameableCode(QByteArrayView cf)
{
    // Accepts only uppercase ASCII letters and digits, so lowercase or accented codes are rejected
    // as well as empty ones.
    if (cf.isEmpty())
        return false;
    for (char c : cf)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The first day the pairing of `start` reads: the day before its week's Monday.
QDate walkStart(const QDate& start) { return start.addDays(-start.dayOfWeek()); }

// Filled by collect and handed to pairWorkedHours by the caller; `ops` is moved out there.
struct Collected {
    std::vector<ClockOp> ops;
    // Only counted in the years from start.year() to end.year(), not in the look-back year before
    // them.
    qint64 unreadable = 0;
    qint64 inInterval = 0;                // operations dated from start to end
    std::optional<AttendanceRecord> last; // the latest operation read
};

// The operations the pairing of `start`..`end` walks, from every year file
// holding one that `exists` (all, probed, when not given); an absent file is
// no operations. Unreadable operations are counted in the interval's own years.
Status collect(const QString& folder, const QString& codFisc, const QDate& start, const QDate& end, Collected& out,
               const std::function<bool(int year)>& exists = {})
{
    // The scan starts at walkStart, the Sunday before start's week, so pairing sees earlier
    // operations as context. It ends at the day after end. For example, a start on a Wednesday
    // (day of week 3) steps back three days. The years walked run from from.year() to to.year(),
    // so the look-back can pull in the previous year's file and an end on the year's last day
    // pulls in the next one.
    const QDate from = walkStart(start), to = end.addDays(1);
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    IntervalScan scan{folder, codFisc, {}, {DayInterval::key(from), DayInterval::key(to)}, IntervalScan::Absent::Skip};
    // An operation whose time does not parse (timeSeconds negative) is not added to the list and
    // makes the callback return false.
    const auto take = [&](const AttendanceView& op, qint64 day) {
        const int secs = timeSeconds(field(op, Att::Ore));
        if (secs < 0)
            return false;
        ClockOp c;
        c.at = day * Day + secs;
        c.kind = kindOf(field(op, Att::Operazione));
        c.meal = sameBytes(field(op, Att::Mensa), "S\xEC");
        out.ops.push_back(c);
        // Look-back operations are collected for pairing but not counted here; callers use this to
        // tell whether anything fell inside the interval itself.
        out.inInterval += day >= first && day <= last;
        return true;
    };
    // Only the first failing status is kept, and later years are still read, so one bad file does
    // not hide the others' operations.
    Status firstFailure;
    for (int y = from.year(); y <= to.year(); ++y) {
        // With an `exists` filter, a year without a file is not scanned at all, which saves
        // probing for it.
        if (exists && !exists(y))
            continue;
        scan.year = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
        // Room for the whole year at once: a busy year would otherwise be copied a dozen times as it grows.
        Status named;
        // The reserve estimate is file size divided by record size. When no path is resolved,
        // nothing is reserved and the scan still runs.
        if (const QString path = intervalFile(scan, named); !path.isEmpty())
            out.ops.reserve(out.ops.size() + size_t(QFileInfo(path).size() / AttendanceRecord::Size));
        IntervalResult r = scanInterval(scan, take);
        if (y >= start.year() && y <= end.year())
            out.unreadable += r.unreadable;
        // Each later year that read something replaces `last`, so it ends as the record from the
        // latest year that had one.
        if (r.last)
            out.last = std::move(r.last);
        if (!r.status && firstFailure.ok())
            firstFailure = r.status;
    }
    return firstFailure;
}

// "Cognome Nome" of the first card with `codFisc`; empty when none. An absent
// archive is not created.
QString cardName(const QString& folder, const QString& codFisc)
{
    // Checked before opening so that looking up a name never creates an empty archive.
    if (!QFileInfo::exists(folder + QLatin1String(EmployeeArchive::FileName)))
        return {};
    EmployeeArchive archive(folder);
    if (!archive.open())
        return {};
    // Cards are compared in CP-1252 bytes against the trimmed card field, so the code must match
    // exactly after trimming.
    const QByteArray code = toCp1252(codFisc);
    QString name;
    (void)archive.scan([&](const EmployeeView& card, qint64) {
        // Returning true continues the scan; returning false stops it at the first matching card.
        // The scan's status is discarded, so a failed scan just leaves the name empty.
        if (trimmedBytes(card.bytes(Emp::CodFisc)) != QByteArrayView(code))
            return true;
        // The outer trim removes the joining space when either part is empty.
        name = (trimmed(card.Cognome()) + u' ' + trimmed(card.Nome())).trimmed();
        return false;
    });
    archive.close();
    return name;
}

// Which of the years from `firstYear` (up to eight) each fiscal code has an
// attendance file for, from one listing of the folder.
QHash<QByteArray, quint8> attendanceFiles(const QString& folder, int firstYear, int lastYear)
{
    QHash<QByteArray, quint8> out;
    QStringList filters;
    // One wildcard per year, matching names of the form code, underscore, four-digit year, ".rpd".
    for (int y = firstYear; y <= lastYear; ++y)
        filters << QStringLiteral("*_%1.rpd").arg(y, 4, 10, QLatin1Char('0'));
    QDirIterator it(folder, filters, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QByteArray name = it.fileName().toLatin1();
        // For a name such as "X1_yyyy.rpd" (11 bytes), cut is 2 and the code is "X1". When cut is
        // 0 or less, nothing precedes the underscore.
        const qsizetype cut = name.size() - 9; // "_yyyy.rpd"
        if (cut <= 0 || !nameableCode(QByteArrayView(name).first(cut)))
            continue;
        // toInt gives 0 on non-digits, which the range check below rejects.
        const int year = name.mid(cut + 1, 4).toInt();
        // Bit 0 stands for firstYear. The callers' ranges span the look-back year through the year
        // after the interval, which fits the eight bits.
        if (year >= firstYear && year <= lastYear)
            out[name.left(cut)] |= quint8(1u << (year - firstYear));
    }
    return out;
}

// A card's contract in force some day from `first` to `last` (yyyymmdd): hired
// by `last`, expiring on `first` or later. No expiry written, or one that is
// not a date, is no known end; no hiring date, no contract.
bool contractInForce(const EmployeeView& card, int first, int last)
{
    // dateKey gives 0 for an empty or non-date field. Because yyyymmdd integers order like the
    // calendar, plain comparisons test the overlap.
    const int hired = dateKey(trimmedBytes(card.bytes(Emp::Assunzione)));
    if (hired == 0 || hired > last)
        return false;
    const int expires = dateKey(trimmedBytes(card.bytes(Emp::Scadenza)));
    return expires == 0 || expires >= first;
}

// The cards a summary looks at, one per fiscal code, the others noted.
struct Person {
    QString cognome, nome, codFisc;
    quint8 years = 0;     // attendance files, as attendanceFiles gives them
    bool inForce = false; // on any of its cards
};

// Result of one pass over the card archive. `status` holds the open or scan failure, and `skipped`
// counts in-force cards whose code cannot name a file.
struct People {
    Status status;
    std::vector<Person> people; // archive order of their first card
    std::vector<SharedCode> shared;
    int skipped = 0;
    bool cancelled = false;
};

QString cardLabel(const QString& cognome, const QString& nome, qint64 pos)
{
    // pos is zero-based and shown one-based. The trim removes the leading space when the surname
    // is empty.
    return QStringLiteral("%1 %2 (scheda n. %3)").arg(cognome, nome).arg(pos + 1).trimmed();
}

// Reads the card archive once, keeping the cards `keep(years, inForce)` wants.
// Cards in force whose code cannot name a file are counted, not kept.
People readPeople(const QString& folder, const QHash<QByteArray, quint8>& files, int first, int last,
                  const std::function<bool(quint8 years, bool inForce)>& keep, const MonthlyProgressFn& progress)
{
    People out;
    EmployeeArchive archive(folder);
    out.status = archive.open();
    if (!out.status)
        return out;
    const qint64 count = archive.count();
    QHash<QString, int> byCode;
    std::vector<QStringList> labels; // per person, every card kept
    out.status = archive.scan([&](const EmployeeView& card, qint64 pos) {
        // Progress is reported every 4096 cards, starting with the first. A false return marks the
        // read cancelled and stops the scan, leaving `people` partial.
        if (progress && pos % 4096 == 0 && !progress({MonthlyProgress::Phase::Cards, pos, count})) {
            out.cancelled = true;
            return false;
        }
        const QByteArrayView cf = trimmedBytes(card.bytes(Emp::CodFisc));
        const bool inForce = contractInForce(card, first, last);
        // Cards with unusable codes are never kept; they count as skipped only when their contract
        // is in force.
        if (!nameableCode(cf)) {
            out.skipped += inForce;
            return true;
        }
        // fromRawData wraps the bytes without copying just for the lookup. A code with no files
        // gives 0.
        const quint8 years = files.value(QByteArray::fromRawData(cf.data(), cf.size()));
        if (!keep(years, inForce))
            return true;
        Person p{trimmed(card.Cognome()), trimmed(card.Nome()), fromCp1252(cf), years, inForce};
        const QString label = cardLabel(p.cognome, p.nome, pos);
        // The first kept card of a code supplies the names and keeps its archive position. Later
        // cards with the same code only widen inForce and add their label.
        const auto it = byCode.constFind(p.codFisc);
        if (it == byCode.cend()) {
            byCode.insert(p.codFisc, int(out.people.size()));
            out.people.push_back(std::move(p));
            labels.push_back({label});
        } else {
            out.people[size_t(*it)].inForce |= inForce;
            labels[size_t(*it)] << label;
        }
        return true;
    });
    archive.close();
    // A code becomes a SharedCode only when more than one of its cards was kept.
    for (size_t i = 0; i < out.people.size(); ++i)
        if (labels[i].size() > 1)
            out.shared.push_back({out.people[i].codFisc, labels[i]});
    return out;
}

const QCollator& italianCollator()
{
    // Built once per thread and then reused. Comparison follows Italian rules and ignores case.
    thread_local const QCollator c = [] {
        QCollator k(QLocale(QLocale::Italian, QLocale::Italy));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

} // namespace

bool italianNameOrder(const QString& ca, const QString& na, const QString& cfa, const QString& cb, const QString& nb,
                      const QString& cfb)
{
    const QCollator& c = italianCollator();
    if (int k = c.compare(ca, cb))
        return k < 0;
    if (int k = c.compare(na, nb))
        return k < 0;
    // The fiscal code breaks ties with a plain comparison, so people with equal names still sort
    // in a fixed order.
    return cfa < cfb;
}

TimecardResult readTimecard(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                            const QDateTime& now, const PayrollSettings& pay)
{
    TimecardResult r;
    Collected c;
    const QString code = trimmed(codFisc);
    // For an invalid or reversed interval nothing is read and the status stays at its default. The
    // card is still paired from no operations.
    if (start.isValid() && end.isValid() && start <= end)
        r.status = collect(folder, code, start, end, c);
    r.card = pairWorkedHours(std::move(c.ops), start, end, realSeconds(now), pay);
    r.unreadable = c.unreadable;
    // The card archive's name wins. Otherwise the name falls back to the one written on the latest
    // attendance record, when that has either part.
    r.employee = cardName(folder, code);
    if (r.employee.isEmpty() && c.last) {
        const QString cognome = c.last->Cognome(), nome = c.last->Nome();
        if (!cognome.isEmpty() || !nome.isEmpty())
            r.employee = cognome + u' ' + nome;
    }
    return r;
}

MonthlyResult buildMonthlySummary(const QString& folder, int year, int month, const QDateTime& now,
                                  const PayrollSettings& pay, const MonthlyProgressFn& progress)
{
    MonthlyResult r;
    const QDate start(year, month, 1);
    const QDate end = start.addMonths(1).addDays(-1);
    // These are the same years collect walks: the look-back year of the month's first week through
    // the day after the month's end. That is why the bitmask from attendanceFiles covers every
    // year collect might ask for.
    const int firstYear = walkStart(start).year(), lastYear = end.addDays(1).year();
    const QHash<QByteArray, quint8> files = attendanceFiles(folder, firstYear, lastYear);
    People people = readPeople(
        folder, files, DayInterval::key(start), DayInterval::key(end),
        [](quint8 years, bool inForce) { return years != 0 || inForce; }, progress);
    r.status = people.status;
    r.skipped = people.skipped;
    r.shared = std::move(people.shared);
    r.cancelled = people.cancelled;
    if (!r.status || r.cancelled)
        return r;
    const qint64 nowReal = realSeconds(now);
    const qint64 total = qint64(people.people.size());
    for (qint64 i = 0; i < total; ++i) {
        // Progress is checked every 16 people. Cancelling returns the rows built so far, unsorted.
        if (progress && i % 16 == 0 && !progress({MonthlyProgress::Phase::Hours, i, total})) {
            r.cancelled = true;
            return r;
        }
        Person& p = people.people[size_t(i)];
        MonthlyRow row{std::move(p.cognome), std::move(p.nome), std::move(p.codFisc), {}};
        // People with no files keep a row of zero totals; readPeople only lets them through when
        // their contract is in force.
        if (p.years) {
            Collected c;
            const Status st =
                collect(folder, row.codFisc, start, end, c, [&](int y) { return (p.years >> (y - firstYear)) & 1; });
            if (!st && r.status.ok())
                r.status = st;
            r.unreadable += c.unreadable;
            // People whose only operations fall in the look-back days, and who have no contract in
            // force, get no row.
            if (c.inInterval == 0 && !p.inForce)
                continue;
            row.totals = pairWorkedHours(std::move(c.ops), start, end, nowReal, pay).totals;
        }
        r.total += row.totals;
        r.rows.push_back(std::move(row));
    }
    std::sort(r.rows.begin(), r.rows.end(), [](const MonthlyRow& a, const MonthlyRow& b) {
        return italianNameOrder(a.cognome, a.nome, a.codFisc, b.cognome, b.nome, b.codFisc);
    });
    return r;
}

PresentResult presentNow(const QString& folder, const QDateTime& now)
{
    PresentResult r;
    const QDate today = now.date();
    const int firstYear = walkStart(today).year(), lastYear = today.addDays(1).year();
    const QHash<QByteArray, quint8> files = attendanceFiles(folder, firstYear, lastYear);
    // Only people with some attendance file are considered, whatever their contract.
    People people = readPeople(folder, files, DayInterval::key(today), DayInterval::key(today),
                               [](quint8 years, bool) { return years != 0; }, {});
    r.status = people.status;
    r.skipped = people.skipped;
    r.shared = std::move(people.shared);
    if (!r.status)
        return r;
    const qint64 nowReal = realSeconds(now);
    for (Person& p : people.people) {
        Collected c;
        const Status st =
            collect(folder, p.codFisc, today, today, c, [&](int y) { return (p.years >> (y - firstYear)) & 1; });
        if (!st && r.status.ok())
            r.status = st;
        // A negative inServiceSince means not in service now. Pairing here uses pairWorkedHours'
        // default settings.
        const qint64 since = pairWorkedHours(std::move(c.ops), today, today, nowReal).inServiceSince;
        if (since < 0)
            continue;
        r.rows.push_back(
            {std::move(p.cognome), std::move(p.nome), std::move(p.codFisc),
             QDateTime(QDate::fromJulianDay(since / Day), QTime::fromMSecsSinceStartOfDay(int(since % Day) * 1000))});
    }
    std::sort(r.rows.begin(), r.rows.end(), [](const PresentRow& a, const PresentRow& b) {
        return italianNameOrder(a.cognome, a.nome, a.codFisc, b.cognome, b.nome, b.codFisc);
    });
    return r;
}

// ---- exports ------------------------------------------------------------------

namespace {

// Headings and widths of the five minute columns, in the order appendMinutes pushes their cells.
const TableColumn MinuteColumns[] = {{QStringLiteral("Ore lavorate"), 13},
                                     {QStringLiteral("Ordinarie"), 11},
                                     {QStringLiteral("Straordinarie"), 14},
                                     {QStringLiteral("Notturne"), 10},
                                     {QStringLiteral("Festive"), 10}};

void appendMinutes(std::vector<TableCell>& row, const PayMinutes& m)
{
    // Minutes are converted to seconds because cells take seconds.
    for (int v : {m.worked, m.ordinary, m.overtime, m.night, m.festive})
        row.push_back(TableCell::fromSeconds(qint64(v) * 60));
}

} // namespace

Table timecardTable(const TimecardResult& r, const QString& employee, const QString& codFisc)
{
    Table t;
    t.sheet = QStringLiteral("Cartellino");
    t.columns = {{QStringLiteral("Dipendente"), 28},
                 {QStringLiteral("Codice fiscale"), 19},
                 {QStringLiteral("Data"), 11},
                 {QStringLiteral("Giorno"), 16},
                 {QStringLiteral("Orari"), 36}};
    t.columns.insert(t.columns.end(), std::begin(MinuteColumns), std::end(MinuteColumns));
    t.columns.push_back({QStringLiteral("Pasti"), 7});
    t.columns.push_back({QStringLiteral("Anomalie"), 40});
    // One row per day, plus one for the totals.
    t.rows.reserve(r.card.days.size() + 1);
    for (const WorkDay& d : r.card.days) {
        std::vector<TableCell>& row = t.rows.emplace_back();
        row = {TableCell::fromText(employee), TableCell::fromText(codFisc), TableCell::fromText(formatDate(d.date)),
               TableCell::fromText(dayName(d)), TableCell::fromText(daySpansText(r.card, d))};
        appendMinutes(row, d.minutes);
        row.push_back(TableCell::fromInt(d.meal));
        row.push_back(TableCell::fromText(dayFlagsText(d.flags)));
    }
    const TimecardTotals& s = r.card.totals;
    std::vector<TableCell>& row = t.rows.emplace_back();
    // The totals row reuses the day layout: "Totale" sits in the date column, an empty weekday,
    // and the days-worked count in the spans column. The cell count matches the twelve columns.
    row = {TableCell::fromText(employee), TableCell::fromText(codFisc), TableCell::fromText(QStringLiteral("Totale")),
           TableCell::fromText(QString()),
           TableCell::fromText(QStringLiteral("Giorni lavorati: %1").arg(s.daysWorked))};
    appendMinutes(row, s.minutes);
    row.push_back(TableCell::fromInt(s.meals));
    row.push_back(TableCell::fromText(QStringLiteral("Giorni con anomalie: %1").arg(s.anomalyDays)));
    return t;
}

Table monthlyTable(const MonthlyResult& r, int year, int month)
{
    Table t;
    t.sheet = QStringLiteral("Riepilogo %1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    t.columns = {{QStringLiteral("Cognome"), 24},
                 {QStringLiteral("Nome"), 20},
                 {QStringLiteral("Codice fiscale"), 19},
                 {QStringLiteral("Giorni lavorati"), 16}};
    t.columns.insert(t.columns.end(), std::begin(MinuteColumns), std::end(MinuteColumns));
    t.columns.push_back({QStringLiteral("Pasti"), 7});
    t.columns.push_back({QStringLiteral("Giorni con anomalie"), 20});
    t.rows.reserve(r.rows.size() + 1);
    const auto add = [&](const QString& cognome, const QString& nome, const QString& codFisc, const TimecardTotals& s) {
        std::vector<TableCell>& row = t.rows.emplace_back();
        row = {TableCell::fromText(cognome), TableCell::fromText(nome), TableCell::fromText(codFisc),
               TableCell::fromInt(s.daysWorked)};
        appendMinutes(row, s.minutes);
        row.push_back(TableCell::fromInt(s.meals));
        row.push_back(TableCell::fromInt(s.anomalyDays));
    };
    for (const MonthlyRow& m : r.rows)
        add(m.cognome, m.nome, m.codFisc, m.totals);
    // The totals row appears only when there are rows. Its name column carries the employee count
    // and its fiscal code is empty.
    if (!r.rows.empty())
        add(QStringLiteral("Totale"), QStringLiteral("Dipendenti: %1").arg(r.rows.size()), QString(), r.total);
    return t;
}

QString timecardFileName(const QString& codFisc, const QDate& start, const QDate& end, const QString& extension)
{
    const auto month = [](const QDate& d) {
        return QStringLiteral("%1-%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
    };
    QString months = month(start);
    // An end in another month or year adds that month after an underscore; an invalid end leaves
    // only start's month.
    if (end.isValid() && (end.year() != start.year() || end.month() != start.month()))
        months += u'_' + month(end);
    return QStringLiteral("Cartellino_%1_%2.%3").arg(trimmed(codFisc), months, extension);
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
    // Only a count of one uses the singular; every other count, zero included, uses the plural.
    if (count == 1)
        return QStringLiteral("Attenzione: una scheda dell'archivio non è stata inclusa perché il suo codice fiscale "
                              "non è valido.");
    return QStringLiteral("Attenzione: %1 schede dell'archivio non sono state incluse perché il loro codice fiscale "
                          "non è valido.")
        .arg(count);
}

QString sharedCodesNotice(const std::vector<SharedCode>& shared)
{
    QStringList lines;
    for (const SharedCode& s : shared)
        lines << QStringLiteral("- %1: %2").arg(s.codFisc, s.cards.join(QStringLiteral(", ")));
    // A fixed warning paragraph, then one line per shared code listing its cards in archive order.
    return QStringLiteral("Attenzione: lo stesso codice fiscale compare su più schede dell'archivio; le ore di "
                          "ciascun dipendente sono contate una sola volta, a nome della prima scheda.\n\n") +
           lines.join(u'\n');
}

} // namespace orv
