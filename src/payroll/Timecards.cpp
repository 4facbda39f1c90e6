#include "Timecards.h"

#include "Wording.h"

#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/IntervalScan.h"
#include "archives/Text.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>

namespace orv {

namespace {

constexpr qint64 Day = 86400;

// A field's text as every reader takes it: clamped to its capacity, trimmed.
Q_ALWAYS_INLINE QByteArrayView field(const AttendanceView& op, Att::Field f) { return trimmedBytes(op.bytes(f)); }

template <size_t N>
inline bool sameBytes(QByteArrayView a, const char (&b)[N])
{
    return a.size() == qsizetype(N - 1) && std::memcmp(a.data(), b, N - 1) == 0;
}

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
    if (cf.isEmpty())
        return false;
    for (char c : cf)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The first day the pairing of `start` reads: the day before its week's Monday.
QDate walkStart(const QDate& start) { return start.addDays(-start.dayOfWeek()); }

// What one correction in force does to the operations walked: the operation
// it added, or the one it cancelled and where in `ops` it stood.
struct Effect {
    size_t line = 0;         // in Collected::corrections
    size_t added = SIZE_MAX; // in Amendments::added
    ClockOp cancelled;
    size_t opIndex = SIZE_MAX; // in Collected::ops: a cancellation
};

struct Collected {
    std::vector<ClockOp> ops;
    Amendments amend;
    // Every correction of the walk's days; those listed have `listedOn` set
    // (to their own day when it is from start to end).
    std::vector<CorrectionLine> corrections;
    std::vector<Effect> effects;                 // of the additions and cancellations in force
    std::vector<std::pair<size_t, int>> revokes; // a revocation's line and the seq it withdraws
    bool altered = false;                        // a corrections file changed outside the program
    int unmatched = 0;                           // cancellations whose operation is no longer in its place
    qint64 unreadable = 0;
    qint64 inInterval = 0;                // operations dated from start to end
    std::optional<AttendanceRecord> last; // the latest operation read
};

// Which attendance files of the walk's years a caller knows about.
struct YearFiles {
    std::function<bool(int year)> attendance, corrections; // all probed when not given
};

// What a correction did, in the words of the timecard's list.
QString correctionWhat(const Correction& c)
{
    switch (c.kind) {
    case CorrectionKind::AddOperation:
        return (c.entry ? QStringLiteral("Aggiunto ingresso alle ") : QStringLiteral("Aggiunta uscita alle ")) +
               clockText(c.minuteOfDay) + (c.nextDay ? QStringLiteral(" del giorno dopo") : QString());
    case CorrectionKind::CancelOperation: // named by its time and kind once it is found in the file
        return QStringLiteral("Annullata un'operazione del %1").arg(formatDate(c.day));
    case CorrectionKind::Absence:
        return absenceName(c.code) + u' ' + durationText(c.minutes);
    case CorrectionKind::Revoke:
        return QStringLiteral("Revocata la correzione n. %1").arg(c.target);
    }
    return {};
}

// A cancellation waiting for its operation in the attendance file: found,
// the operation names it; in force, it also takes the operation out.
struct Cancel {
    qint64 position;
    QByteArray hash;
    size_t line; // in Collected::corrections
    bool inForce;
    bool found = false;
};

// The corrections of one year file: what applies goes into `out.amend`, the
// cancellations into `cancels`, a line for each of the walk's days into
// `out.corrections` (listed when from start to end).
Status readCorrections(const QString& path, qint64 walkFirst, qint64 walkLast, qint64 first, qint64 last,
                       Collected& out, std::vector<Cancel>& cancels, const Correction* proposed)
{
    CorrectionLog log = CorrectionFile::read(path);
    if (proposed && !log.altered) {
        log.entries.push_back(*proposed);
        log.entries.back().seq = int(log.entries.size());
    }
    out.altered |= log.altered;
    const std::vector<bool> inForce = log.inForce();
    for (size_t k = 0; k < log.entries.size(); ++k) {
        const Correction& c = log.entries[k];
        const qint64 day = c.day.toJulianDay();
        if (day < walkFirst || day > walkLast)
            continue;
        out.amend.corrected.push_back(day);
        const size_t line = out.corrections.size();
        const bool listed = day >= first && day <= last;
        const bool applied = inForce[k] && !log.altered;
        out.corrections.push_back({c.day, c.seq, c.kind, correctionWhat(c), c.reason, c.made, c.who, bool(inForce[k]),
                                   applied, listed ? c.day : QDate()});
        if (c.kind == CorrectionKind::CancelOperation)
            cancels.push_back({c.position, c.operationHash, line, applied});
        else if (c.kind == CorrectionKind::Revoke)
            out.revokes.emplace_back(line, c.target);
        if (!applied)
            continue;
        switch (c.kind) {
        case CorrectionKind::AddOperation: {
            ClockOp op;
            op.at = (day + (c.nextDay ? 1 : 0)) * Day + c.minuteOfDay * 60;
            op.kind = c.entry ? ClockKind::Entry : ClockKind::Exit;
            Effect e;
            e.line = line;
            e.added = out.amend.added.size();
            out.effects.push_back(e);
            out.amend.added.push_back(op);
            break;
        }
        case CorrectionKind::CancelOperation:
            break;
        case CorrectionKind::Absence:
            out.amend.absences.push_back({day, c.code, c.minutes});
            break;
        case CorrectionKind::Revoke:
            break;
        }
    }
    std::sort(cancels.begin(), cancels.end(), [](const Cancel& a, const Cancel& b) { return a.position < b.position; });
    return log.status;
}

// Whether the operation at `index` is one that a cancellation in force takes
// out (the cancellations from `next` on are sorted by position; `next` moves
// past those behind `index`). Every cancellation that names it, in force or
// withdrawn, then calls it by its kind and time, with the seconds, since a
// duplicate badge is often the same minute. Out of the loop: most years have
// no cancellation.
[[gnu::noinline]] bool cancelled(const AttendanceView& op, const ClockOp& clockOp, int secs, qint64 index,
                                 std::vector<Cancel>::iterator& next, std::vector<Cancel>& cancels, Collected& out)
{
    while (next != cancels.end() && next->position < index)
        ++next;
    bool taken = false;
    for (auto k = next; k != cancels.end() && k->position == index; ++k)
        if (k->hash == CorrectionFile::operationHash(op.data(), AttendanceRecord::Size)) {
            k->found = true;
            out.corrections[k->line].what =
                (clockOp.kind == ClockKind::Entry  ? QStringLiteral("Annullato l'ingresso delle %1")
                 : clockOp.kind == ClockKind::Exit ? QStringLiteral("Annullata l'uscita delle %1")
                                                   : QStringLiteral("Annullata l'operazione delle %1"))
                    .arg(formatTime(QTime::fromMSecsSinceStartOfDay(secs * 1000)));
            if (k->inForce && !taken) {
                Effect e;
                e.line = k->line;
                e.cancelled = clockOp;
                e.opIndex = out.ops.size();
                out.effects.push_back(e);
                taken = true;
            }
        }
    return taken;
}

// The operations the pairing of `start`..`end` walks, from every year file
// holding one, with the corrections in force applied (and `proposed` too,
// when given); an absent file is no operations. Unreadable operations are
// counted in the interval's own years.
Status collect(const QString& folder, const QString& codFisc, const QDate& start, const QDate& end, Collected& out,
               const YearFiles& files = {}, const Correction* proposed = nullptr)
{
    const QDate from = walkStart(start), to = end.addDays(1);
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    IntervalScan scan{folder, codFisc, {}, {DayInterval::key(from), DayInterval::key(to)}, IntervalScan::Absent::Skip};
    std::vector<Cancel> cancels;
    auto nextCancel = cancels.begin();
    const auto take = [&](const AttendanceView& op, qint64 day, qint64 index) {
        const int secs = timeSeconds(field(op, Att::Ore));
        if (secs < 0)
            return false;
        ClockOp c;
        c.at = day * Day + secs;
        c.kind = kindOf(field(op, Att::Operazione));
        c.meal = sameBytes(field(op, Att::Mensa), "S\xEC");
        // Cancelled, when the operation in that place is still the one cancelled.
        if (nextCancel != cancels.end() && nextCancel->position <= index) [[unlikely]]
            if (cancelled(op, c, secs, index, nextCancel, cancels, out))
                return true;
        out.ops.push_back(c);
        out.inInterval += day >= first && day <= last;
        return true;
    };
    Status firstFailure;
    const auto failed = [&](const Status& st) {
        if (!st && firstFailure.ok())
            firstFailure = st;
    };
    for (int y = from.year(); y <= to.year(); ++y) {
        cancels.clear();
        const size_t yearLines = out.corrections.size();
        QString corPath;
        if (!files.corrections || files.corrections(y)) {
            Status named = CorrectionFile::fileName(folder, codFisc, y, corPath);
            if (named)
                failed(readCorrections(corPath, from.toJulianDay(), to.toJulianDay(), first, last, out, cancels,
                                       proposed && proposed->day.year() == y ? proposed : nullptr));
        }
        nextCancel = cancels.begin();
        if (!files.attendance || files.attendance(y)) {
            scan.year = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
            // Room for the whole year at once: a busy year would otherwise be copied a dozen times as it grows.
            Status named;
            if (const QString path = intervalFile(scan, named); !path.isEmpty())
                out.ops.reserve(out.ops.size() + size_t(QFileInfo(path).size() / AttendanceRecord::Size));
            IntervalResult r = scanInterval(scan, take);
            if (y >= start.year() && y <= end.year())
                out.unreadable += r.unreadable;
            if (r.last)
                out.last = std::move(r.last);
            failed(r.status);
        }
        for (const Cancel& k : cancels)
            if (!k.found && k.inForce) {
                CorrectionLine& l = out.corrections[k.line];
                out.unmatched += l.listedOn.isValid();
                l.applied = false;
                l.what += QStringLiteral(" (non più presente: il file delle presenze è cambiato)");
            }
        // A revocation says what it withdrew, in that correction's words: the
        // same day, so the same file and walk.
        for (const auto& [line, target] : out.revokes) {
            if (line < yearLines)
                continue;
            for (size_t j = yearLines; j < out.corrections.size(); ++j) {
                const CorrectionLine& t = out.corrections[j];
                if (t.seq == target && t.kind != CorrectionKind::Revoke)
                    out.corrections[line].what += QStringLiteral(" (") + t.what + u')';
            }
        }
    }
    return firstFailure;
}

// "Cognome Nome" of the first card with `codFisc`; empty when none. An absent
// archive is not created.
QString cardName(const QString& folder, const QString& codFisc)
{
    if (!QFileInfo::exists(folder + QLatin1String(EmployeeArchive::FileName)))
        return {};
    EmployeeArchive archive(folder);
    if (!archive.open())
        return {};
    const QByteArray code = toCp1252(codFisc);
    QString name;
    (void)archive.scan([&](const EmployeeView& card, qint64) {
        if (trimmedBytes(card.bytes(Emp::CodFisc)) != QByteArrayView(code))
            return true;
        name = (trimmed(card.Cognome()) + u' ' + trimmed(card.Nome())).trimmed();
        return false;
    });
    archive.close();
    return name;
}

// Which of the years from `firstYear` (up to eight) each fiscal code has an
// attendance file for (bit y - firstYear) and a corrections file for (the same
// bit, eight higher), from one listing of the folder.
QHash<QByteArray, quint16> attendanceFiles(const QString& folder, int firstYear, int lastYear)
{
    QHash<QByteArray, quint16> out;
    QStringList filters;
    for (int y = firstYear; y <= lastYear; ++y)
        for (const char* ext : {"rpd", "cor"})
            filters << QStringLiteral("*_%1.%2").arg(y, 4, 10, QLatin1Char('0')).arg(QLatin1String(ext));
    QDirIterator it(folder, filters, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QByteArray name = it.fileName().toLatin1();
        const qsizetype cut = name.size() - 9; // "_yyyy.rpd"
        if (cut <= 0 || !nameableCode(QByteArrayView(name).first(cut)))
            continue;
        const int year = name.mid(cut + 1, 4).toInt();
        const int shift = name.endsWith(".cor") ? 8 : 0;
        if (year >= firstYear && year <= lastYear)
            out[name.left(cut)] |= quint16(1u << (year - firstYear + shift));
    }
    return out;
}

YearFiles yearFiles(quint16 years, int firstYear)
{
    return {[=](int y) { return (years >> (y - firstYear)) & 1; },
            [=](int y) { return (years >> (y - firstYear + 8)) & 1; }};
}

// A card's contract in force some day from `first` to `last` (yyyymmdd): hired
// by `last`, expiring on `first` or later. No expiry written, or one that is
// not a date, is no known end; no hiring date, no contract.
bool contractInForce(const EmployeeView& card, int first, int last)
{
    const int hired = dateKey(trimmedBytes(card.bytes(Emp::Assunzione)));
    if (hired == 0 || hired > last)
        return false;
    const int expires = dateKey(trimmedBytes(card.bytes(Emp::Scadenza)));
    return expires == 0 || expires >= first;
}

// The cards a summary looks at, one per fiscal code, the others noted.
struct Person {
    QString cognome, nome, codFisc;
    quint16 years = 0;    // attendance and corrections files, as attendanceFiles gives them
    bool inForce = false; // on any of its cards
};

struct People {
    Status status;
    std::vector<Person> people; // archive order of their first card
    std::vector<SharedCode> shared;
    int skipped = 0;
    bool cancelled = false;
};

QString cardLabel(const QString& cognome, const QString& nome, qint64 pos)
{
    return QStringLiteral("%1 %2 (scheda n. %3)").arg(cognome, nome).arg(pos + 1).trimmed();
}

// Reads the card archive once, keeping the cards `keep(years, inForce)` wants.
// Cards in force whose code cannot name a file are counted, not kept.
People readPeople(const QString& folder, const QHash<QByteArray, quint16>& files, int first, int last,
                  const std::function<bool(quint16 years, bool inForce)>& keep, const MonthlyProgressFn& progress)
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
        if (progress && pos % 4096 == 0 && !progress({MonthlyProgress::Phase::Cards, pos, count})) {
            out.cancelled = true;
            return false;
        }
        const QByteArrayView cf = trimmedBytes(card.bytes(Emp::CodFisc));
        const bool inForce = contractInForce(card, first, last);
        if (!nameableCode(cf)) {
            out.skipped += inForce;
            return true;
        }
        const quint16 years = files.value(QByteArray::fromRawData(cf.data(), cf.size()));
        if (!keep(years, inForce))
            return true;
        Person p{trimmed(card.Cognome()), trimmed(card.Nome()), fromCp1252(cf), years, inForce};
        const QString label = cardLabel(p.cognome, p.nome, pos);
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
    for (size_t i = 0; i < out.people.size(); ++i)
        if (labels[i].size() > 1)
            out.shared.push_back({out.people[i].codFisc, labels[i]});
    return out;
}

const QCollator& italianCollator()
{
    thread_local const QCollator c = [] {
        QCollator k(QLocale(QLocale::Italian, QLocale::Italy));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

bool sameDay(const Timecard& a, const WorkDay& x, const Timecard& b, const WorkDay& y)
{
    const PayMinutes &m = x.minutes, &n = y.minutes;
    if (m.worked != n.worked || m.ordinary != n.ordinary || m.overtime != n.overtime || m.night != n.night ||
        m.festive != n.festive || m.absent != n.absent || x.meal != y.meal || x.flags != y.flags ||
        x.spanCount != y.spanCount)
        return false;
    for (int i = 0; i < x.spanCount; ++i) {
        const WorkSpan &s = a.spans[size_t(x.firstSpan + i)], &t = b.spans[size_t(y.firstSpan + i)];
        if (s.from != t.from || s.to != t.to || s.minutes != t.minutes)
            return false;
    }
    return true;
}

// Marks every day of `card` that an addition or cancellation in force changes
// (a night shift's exit added on the next day changes the day before; an
// entry in the week changes the overtime of the days after it) and lists those
// dated outside the interval that change a day shown. Each one is weighed by
// pairing the few days it can reach with and without it: from the day before
// its operation to the end of that operation's week.
void markChanges(Timecard& card, const std::vector<ClockOp>& ops, Collected& c, qint64 now, const PayrollSettings& pay)
{
    const qint64 first = card.start.toJulianDay(), last = card.end.toJulianDay();
    for (const Effect& e : c.effects) {
        CorrectionLine& line = c.corrections[e.line];
        const qint64 opDay = (e.added != SIZE_MAX ? c.amend.added[e.added].at : e.cancelled.at) / Day;
        const qint64 lo = std::max(first, std::min(opDay, line.day.toJulianDay()) - 1);
        const qint64 sunday = opDay + 7 - QDate::fromJulianDay(opDay).dayOfWeek();
        const qint64 hi = std::min(last, std::max(opDay + 1, sunday));
        if (lo > hi)
            continue;
        const QDate from = QDate::fromJulianDay(lo), to = QDate::fromJulianDay(hi);
        // Only what that pairing reads (its week from the Sunday before, and the
        // day after): over years of operations, weighing each correction against
        // all of them would cost the whole interval again per correction.
        const qint64 walkFirst = walkStart(from).toJulianDay() * Day, walkEnd = (hi + 2) * Day;
        const auto inWalk = [&](const ClockOp& op) { return op.at >= walkFirst && op.at < walkEnd; };
        std::vector<ClockOp> near, withCancelled;
        for (size_t i = 0; i < ops.size(); ++i) {
            if (i == e.opIndex)
                withCancelled.push_back(e.cancelled);
            if (inWalk(ops[i])) {
                near.push_back(ops[i]);
                withCancelled.push_back(ops[i]);
            }
        }
        if (e.opIndex == ops.size())
            withCancelled.push_back(e.cancelled);
        Amendments amend, less;
        for (size_t i = 0; i < c.amend.added.size(); ++i)
            if (inWalk(c.amend.added[i])) {
                amend.added.push_back(c.amend.added[i]);
                if (i != e.added)
                    less.added.push_back(c.amend.added[i]);
            }
        for (const Absence& a : c.amend.absences)
            if (a.day >= walkFirst / Day && a.day < walkEnd / Day)
                amend.absences.push_back(a);
        less.absences = amend.absences;
        const Timecard with = pairWorkedHours(near, from, to, now, pay, amend);
        const Timecard without = e.added != SIZE_MAX
                                     ? pairWorkedHours(std::move(near), from, to, now, pay, less)
                                     : pairWorkedHours(std::move(withCancelled), from, to, now, pay, amend);
        for (qint64 d = lo; d <= hi; ++d) {
            const size_t i = size_t(d - lo);
            if (sameDay(with, with.days[i], without, without.days[i]))
                continue;
            card.days[size_t(d - first)].corrected = true;
            if (!line.listedOn.isValid()) {
                line.listedOn = QDate::fromJulianDay(d);
                line.what += QStringLiteral(" (con effetto sul %1)").arg(formatDate(line.listedOn));
            }
        }
    }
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
    return cfa < cfb;
}

TimecardResult readTimecard(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                            const QDateTime& now, const PayrollSettings& pay, const Correction* proposed)
{
    TimecardResult r;
    Collected c;
    const QString code = trimmed(codFisc);
    if (start.isValid() && end.isValid() && start <= end)
        r.status = collect(folder, code, start, end, c, {}, proposed);
    std::vector<ClockOp> ops;
    if (!c.effects.empty())
        ops = c.ops;
    r.card = pairWorkedHours(std::move(c.ops), start, end, realSeconds(now), pay, c.amend);
    if (!r.card.days.empty())
        markChanges(r.card, ops, c, realSeconds(now), pay);
    r.unreadable = c.unreadable;
    // The lines listed, by the day they are listed under; usually made in day order already.
    std::erase_if(c.corrections, [](const CorrectionLine& l) { return !l.listedOn.isValid(); });
    const auto byDay = [](const CorrectionLine& a, const CorrectionLine& b) { return a.listedOn < b.listedOn; };
    if (!std::is_sorted(c.corrections.begin(), c.corrections.end(), byDay))
        std::stable_sort(c.corrections.begin(), c.corrections.end(), byDay);
    r.corrections = std::move(c.corrections);
    r.correctionsAltered = c.altered;
    r.unmatchedCancels = c.unmatched;
    r.employee = cardName(folder, code);
    if (r.employee.isEmpty() && c.last) {
        const QString cognome = c.last->Cognome(), nome = c.last->Nome();
        if (!cognome.isEmpty() || !nome.isEmpty())
            r.employee = cognome + u' ' + nome;
    }
    return r;
}

DayCorrections readDayCorrections(const QString& folder, QStringView codFisc, const QDate& day)
{
    DayCorrections r;
    const QString code = trimmed(codFisc);
    QString corPath;
    r.status = CorrectionFile::fileName(folder, code, day.year(), corPath);
    if (!r.status)
        return r;
    CorrectionLog log = CorrectionFile::read(corPath);
    r.status = log.status;
    r.altered = log.altered;
    const std::vector<bool> inForce = log.inForce();
    std::vector<std::pair<qint64, QByteArray>> cancelled;
    for (size_t k = 0; k < log.entries.size(); ++k) {
        Correction& c = log.entries[k];
        if (c.kind == CorrectionKind::CancelOperation && inForce[k] && !log.altered)
            cancelled.emplace_back(c.position, c.operationHash);
        if (c.day == day) {
            r.corrections.push_back(std::move(c));
            r.inForce.push_back(inForce[k]);
        }
    }
    const qint64 julian = day.toJulianDay();
    IntervalScan scan{folder,
                      code,
                      QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')),
                      {DayInterval::key(day), DayInterval::key(day)},
                      IntervalScan::Absent::Skip};
    const IntervalResult found = scanInterval(scan, [&](const AttendanceView& op, qint64 d, qint64 index) {
        if (d != julian)
            return true;
        DayOperation o;
        o.position = index;
        o.hash = CorrectionFile::operationHash(op.data(), AttendanceRecord::Size);
        o.operazione = fromCp1252(field(op, Att::Operazione));
        o.ore = fromCp1252(field(op, Att::Ore));
        o.mensa = fromCp1252(field(op, Att::Mensa));
        o.attivita = fromCp1252(field(op, Att::Attivita));
        o.note = fromCp1252(field(op, Att::Note));
        for (const auto& [pos, hash] : cancelled)
            o.cancelled |= pos == index && hash == o.hash;
        r.operations.push_back(std::move(o));
        return true;
    });
    if (r.status)
        r.status = found.status;
    return r;
}

QString alteredCorrectionsNotice(const QString& employee)
{
    return QStringLiteral("Il file delle correzioni di %1 risulta modificato al di fuori del programma. Le sue "
                          "correzioni sono mostrate ma non applicate.")
        .arg(employee);
}

QString alteredCorrectionsListNotice(const QStringList& employees)
{
    QStringList lines;
    for (const QString& e : employees)
        lines << QStringLiteral("- ") + e;
    return QStringLiteral("Attenzione: il file delle correzioni dei seguenti dipendenti risulta modificato al di fuori "
                          "del programma; le loro correzioni non sono applicate in questo riepilogo.\n\n") +
           lines.join(u'\n');
}

QString unmatchedCancelsNotice(int count)
{
    if (count == 1)
        return QStringLiteral("Attenzione: un annullamento non è stato applicato perché il file delle presenze è "
                              "cambiato dopo la correzione.");
    return QStringLiteral("Attenzione: %1 annullamenti non sono stati applicati perché il file delle presenze è "
                          "cambiato dopo la correzione.")
        .arg(count);
}

MonthlyResult buildMonthlySummary(const QString& folder, int year, int month, const QDateTime& now,
                                  const PayrollSettings& pay, const MonthlyProgressFn& progress)
{
    MonthlyResult r;
    const QDate start(year, month, 1);
    const QDate end = start.addMonths(1).addDays(-1);
    const int firstYear = walkStart(start).year(), lastYear = end.addDays(1).year();
    const QHash<QByteArray, quint16> files = attendanceFiles(folder, firstYear, lastYear);
    People people = readPeople(
        folder, files, DayInterval::key(start), DayInterval::key(end),
        [](quint16 years, bool inForce) { return years != 0 || inForce; }, progress);
    r.status = people.status;
    r.skipped = people.skipped;
    r.shared = std::move(people.shared);
    r.cancelled = people.cancelled;
    if (!r.status || r.cancelled)
        return r;
    const qint64 nowReal = realSeconds(now);
    const qint64 total = qint64(people.people.size());
    for (qint64 i = 0; i < total; ++i) {
        if (progress && i % 16 == 0 && !progress({MonthlyProgress::Phase::Hours, i, total})) {
            r.cancelled = true;
            return r;
        }
        Person& p = people.people[size_t(i)];
        MonthlyRow row{std::move(p.cognome), std::move(p.nome), std::move(p.codFisc), {}};
        if (p.years) {
            Collected c;
            const Status st = collect(folder, row.codFisc, start, end, c, yearFiles(p.years, firstYear));
            if (!st && r.status.ok())
                r.status = st;
            r.unreadable += c.unreadable;
            if (c.altered)
                r.altered << (row.cognome + u' ' + row.nome).trimmed();
            if (c.inInterval == 0 && c.amend.added.empty() && c.amend.absences.empty() && !p.inForce)
                continue;
            row.totals = pairWorkedHours(std::move(c.ops), start, end, nowReal, pay, c.amend).totals;
        }
        r.total += row.totals;
        r.rows.push_back(std::move(row));
    }
    std::sort(r.rows.begin(), r.rows.end(), [](const MonthlyRow& a, const MonthlyRow& b) {
        return italianNameOrder(a.cognome, a.nome, a.codFisc, b.cognome, b.nome, b.codFisc);
    });
    // A code shared by several cards matters only where its hours are shown.
    QSet<QString> shown;
    for (const MonthlyRow& row : r.rows)
        shown.insert(row.codFisc);
    std::erase_if(r.shared, [&](const SharedCode& s) { return !shown.contains(s.codFisc); });
    return r;
}

PresentResult presentNow(const QString& folder, const QDateTime& now)
{
    PresentResult r;
    const QDate today = now.date();
    const int firstYear = walkStart(today).year(), lastYear = today.addDays(1).year();
    const QHash<QByteArray, quint16> files = attendanceFiles(folder, firstYear, lastYear);
    People people = readPeople(folder, files, DayInterval::key(today), DayInterval::key(today),
                               [](quint16 years, bool) { return years != 0; }, {});
    r.status = people.status;
    r.skipped = people.skipped;
    r.shared = std::move(people.shared);
    if (!r.status)
        return r;
    const qint64 nowReal = realSeconds(now);
    for (Person& p : people.people) {
        Collected c;
        const Status st = collect(folder, p.codFisc, today, today, c, yearFiles(p.years, firstYear));
        if (!st && r.status.ok())
            r.status = st;
        // Asked about a moment past, what was recorded after it has not happened yet.
        const qint64 horizon = clockSeconds(now) + ClockAheadSeconds;
        const auto later = [horizon](const ClockOp& op) { return op.at > horizon; };
        std::erase_if(c.ops, later);
        std::erase_if(c.amend.added, later);
        const qint64 since = pairWorkedHours(std::move(c.ops), today, today, nowReal, {}, c.amend).inServiceSince;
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

const TableColumn MinuteColumns[] = {{QStringLiteral("Ore lavorate"), 13},
                                     {QStringLiteral("Ordinarie"), 11},
                                     {QStringLiteral("Straordinarie"), 14},
                                     {QStringLiteral("Notturne"), 10},
                                     {QStringLiteral("Festive"), 10}};

// The minute columns, then one per absence code, titled with its name.
void appendMinuteColumns(std::vector<TableColumn>& columns)
{
    columns.insert(columns.end(), std::begin(MinuteColumns), std::end(MinuteColumns));
    for (const char16_t* name : AbsenceNames) {
        const QString title = QString::fromUtf16(name);
        columns.push_back({title, double(std::max<qsizetype>(title.size() + 2, 10))});
    }
}

void appendMinutes(std::vector<TableCell>& row, const PayMinutes& m)
{
    for (int v : {m.worked, m.ordinary, m.overtime, m.night, m.festive})
        row.push_back(TableCell::fromSeconds(qint64(v) * 60));
    for (int v : m.absent)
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
    appendMinuteColumns(t.columns);
    t.columns.push_back({QStringLiteral("Pasti"), 7});
    t.columns.push_back({QStringLiteral("Anomalie"), 40});
    t.columns.push_back({QStringLiteral("Corretto"), 10});
    t.rows.reserve(r.card.days.size() + 1);
    for (const WorkDay& d : r.card.days) {
        std::vector<TableCell>& row = t.rows.emplace_back();
        row = {TableCell::fromText(employee), TableCell::fromText(codFisc), TableCell::fromDate(d.date),
               TableCell::fromText(dayName(d)), TableCell::fromText(daySpansText(r.card, d))};
        appendMinutes(row, d.minutes);
        row.push_back(TableCell::fromInt(d.meal));
        row.push_back(TableCell::fromText(dayFlagsText(d.flags)));
        row.push_back(TableCell::fromText(d.corrected ? QStringLiteral("*") : QString()));
    }
    const TimecardTotals& s = r.card.totals;
    std::vector<TableCell>& row = t.rows.emplace_back();
    row = {TableCell::fromText(employee), TableCell::fromText(codFisc), TableCell::fromText(QStringLiteral("Totale")),
           TableCell::fromText(QString()),
           TableCell::fromText(QStringLiteral("Giorni lavorati: %1").arg(s.daysWorked))};
    appendMinutes(row, s.minutes);
    row.push_back(TableCell::fromInt(s.meals));
    row.push_back(TableCell::fromText(QStringLiteral("Giorni con anomalie: %1").arg(s.anomalyDays)));
    row.push_back(TableCell::fromText(QString()));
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
    appendMinuteColumns(t.columns);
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
    return QStringLiteral("Attenzione: lo stesso codice fiscale compare su più schede dell'archivio; le ore di "
                          "ciascun dipendente sono contate una sola volta, a nome della prima scheda.\n\n") +
           lines.join(u'\n');
}

} // namespace orv
