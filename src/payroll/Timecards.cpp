/*
 * Builds an employee's timecard for a date range, a monthly summary of all employees, and the list
 * of who is in service at a given moment, plus their export tables and warning texts. Each path
 * first reads the attendance and correction files of every year touched by a walk. The walk runs
 * from the Sunday before the start's week to the day after the end. The path then applies the
 * corrections in force and pairs the clock operations into worked hours. For a single timecard,
 * markChanges then re-pairs the few days each correction can reach, to flag the days it alters.
 * The summaries list the folder once (attendanceFiles) and scan the card archive once
 * (readPeople), so each person's walk probes only the files known to exist.
 */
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
#include <numeric>
#include <optional>

namespace orv {

namespace {

// Seconds in a day: an operation's time is its Julian day times Day plus its seconds since
// midnight, so `at / Day` gives back the day.
constexpr qint64 Day = 86400;

// A field's text as every reader takes it: clamped to its capacity, trimmed.
Q_ALWAYS_INLINE QByteArrayView field(const AttendanceView& op, Att::Field f) { return trimmedBytes(op.bytes(f)); }

// Compares a view with a string literal, leaving out the literal's terminating NUL: "USCITA" is a
// char[7], so exactly 6 bytes must match. A field reading "USCITAX" fails on size before memcmp
// runs.
template <size_t N>
inline bool sameBytes(QByteArrayView a, const char (&b)[N])
{
    return a.size() == qsizetype(N - 1) && std::memcmp(a.data(), b, N - 1) == 0;
}

// Matches the trimmed field exactly and case-sensitively; any other text, lowercase included, is
// Other.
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
    // Empty codes are rejected, and only ASCII capitals and digits pass, so a code with a
    // lowercase or accented letter is treated as unable to name a file.
    for (char c : cf)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The first day the pairing of `start` reads: the day before its week's Monday.
QDate walkStart(const QDate& start) { return start.addDays(-start.dayOfWeek()); }

// Which attendance files of the walk's years a caller knows about.
struct YearFiles {
    // Each function answers whether year `y` has that file. When a function is empty the file is
    // tried anyway, and an absent file reads as none.
    std::function<bool(int year)> attendance, corrections; // all probed when not given
};

// What the files hold for the walk of `start`..`end`.
struct Read {
    // Only the first failure is kept (see `failed` below); later ones are dropped.
    Status status; // the first file that could not be read
    std::vector<RecordedYear> years;
    // The walk's extra years, such as the December of the Sunday before a January start, are read
    // but not counted here.
    qint64 unreadable = 0;                // in the interval's own years
    std::optional<AttendanceRecord> last; // the latest operation read
};

// Reads each year file of the walk of `start`..`end`: its operations, and its
// corrections; an absent file is none. An operation gets its checksum when a
// correction of its year names its place, or, with `hashInterval`, when it is
// dated from start to end (a cancellation about to be proposed).
Read readWalk(const QString& folder, const QString& codFisc, const QDate& start, const QDate& end,
              const YearFiles& files = {}, bool hashInterval = false)
{
    Read out;
    const QDate from = walkStart(start), to = end.addDays(1);
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    // The year is filled per iteration below; the key range spans the whole walk, and an absent
    // year file is skipped rather than reported.
    IntervalScan scan{folder, codFisc, {}, {DayInterval::key(from), DayInterval::key(to)}, IntervalScan::Absent::Skip};
    const auto failed = [&](const Status& st) {
        if (!st && out.status.ok())
            out.status = st;
    };
    // Usually a single year. When the start's week begins in the previous December, or `to` (end
    // plus one day) falls in January, the walk reads two years.
    for (int y = from.year(); y <= to.year(); ++y) {
        RecordedYear& year = out.years.emplace_back();
        year.year = y;
        QString corPath;
        if (!files.corrections || files.corrections(y)) {
            // When no name can be built for the corrections file, the year simply has no
            // corrections and no error is recorded.
            if (Status named = CorrectionFile::fileName(folder, codFisc, y, corPath); named) {
                year.corrections = CorrectionFile::read(corPath, from, to);
                failed(year.corrections.status);
            }
        }
        // The places the year's cancellations name, in order: the scan meets them in turn.
        std::vector<qint64> named;
        for (const Correction& c : year.corrections.entries)
            if (c.kind == CorrectionKind::CancelOperation)
                named.push_back(c.position);
        std::sort(named.begin(), named.end());
        auto nextNamed = named.cbegin();
        // Checked after reading the corrections: a year's corrections are kept even when its
        // attendance file is known to be absent.
        if (files.attendance && !files.attendance(y))
            continue;
        scan.year = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
        // Room for the whole year at once: a busy year would otherwise be copied a dozen times as it grows.
        Status nameStatus;
        // Capacity is the file size divided by the record size, taken only when the file's path
        // could be built.
        if (const QString path = intervalFile(scan, nameStatus); !path.isEmpty())
            year.ops.reserve(size_t(QFileInfo(path).size() / AttendanceRecord::Size));
        // An operation whose time does not parse (secs < 0) is not added to the year.
        IntervalResult r = scanInterval(scan, [&](const AttendanceView& op, qint64 day, qint64 index) {
            const int secs = timeSeconds(field(op, Att::Ore));
            if (secs < 0)
                return false;
            RecordedOp& rec = year.ops.emplace_back();
            rec.op.at = day * Day + secs;
            rec.op.kind = kindOf(field(op, Att::Operazione));
            // The meal flag is set only when the trimmed Mensa field equals that exact two-byte
            // value.
            rec.op.meal = sameBytes(field(op, Att::Mensa), "S\xEC");
            rec.position = index;
            // Skips the named places below this index; an equal one marks this operation as one a
            // cancellation refers to.
            while (nextNamed != named.cend() && *nextNamed < index)
                ++nextNamed;
            const bool wanted =
                (nextNamed != named.cend() && *nextNamed == index) || (hashInterval && day >= first && day <= last);
            // Only operations that a cancellation names, or that fall in the interval when
            // `hashInterval` is set, are hashed; the others keep the default hash.
            if (wanted) [[unlikely]]
                rec.hash = CorrectionFile::operationHash(op.data(), AttendanceRecord::Size);
            return true;
        });
        if (y >= start.year() && y <= end.year())
            out.unreadable += r.unreadable;
        // Years run in ascending order, so the latest year holding an operation ends up as `last`.
        if (r.last)
            out.last = std::move(r.last);
        failed(r.status);
    }
    return out;
}

// "Cognome Nome" of the first card with `codFisc`; empty when none. An absent
// archive is not created.
QString cardName(const QString& folder, const QString& codFisc)
{
    // Checked first so that a missing archive gives an empty name instead of being opened.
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
        // Trimming after joining drops the blank when either part is empty.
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
    // One pattern per year and extension, of the form "*_yyyy.rpd" and "*_yyyy.cor"; callers pass
    // a span of at most two years.
    for (int y = firstYear; y <= lastYear; ++y)
        for (const char* ext : {"rpd", "cor"})
            filters << QStringLiteral("*_%1.%2").arg(y, 4, 10, QLatin1Char('0')).arg(QLatin1String(ext));
    QDirIterator it(folder, filters, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QByteArray name = it.fileName().toLatin1();
        // Both suffixes are 9 characters, so a 12-character name yields a 3-byte code. A name of 9
        // characters or fewer has no code and is skipped.
        const qsizetype cut = name.size() - 9; // "_yyyy.rpd"
        if (cut <= 0 || !nameableCode(QByteArrayView(name).first(cut)))
            continue;
        const int year = name.mid(cut + 1, 4).toInt();
        // Corrections files set the bit eight places above the attendance file's bit for the same
        // year.
        const int shift = name.endsWith(".cor") ? 8 : 0;
        if (year >= firstYear && year <= lastYear)
            out[name.left(cut)] |= quint16(1u << (year - firstYear + shift));
    }
    return out;
}

// Turns attendanceFiles' bits back into per-year answers. With years = 0x0102, the attendance file
// exists for firstYear + 1 (bit 1) and the corrections file for firstYear (bit 8).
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
    // A hiring date that does not parse reads as 0 and excludes the card, as does hiring after
    // `last`.
    if (hired == 0 || hired > last)
        return false;
    const int expires = dateKey(trimmedBytes(card.bytes(Emp::Scadenza)));
    // Both bounds are inclusive yyyymmdd keys. An expiry that does not parse reads as 0 and leaves
    // the contract open.
    return expires == 0 || expires >= first;
}

// The cards a summary looks at, one per fiscal code, the others noted.
struct Person {
    QString cognome, nome, codFisc;
    quint16 years = 0;    // attendance and corrections files, as attendanceFiles gives them
    bool inForce = false; // on any of its cards
};

// The outcome of one pass over the card archive.
struct People {
    Status status;
    std::vector<Person> people; // archive order of their first card
    // Codes found on more than one kept card, each with the labels of all its cards.
    std::vector<SharedCode> shared;
    // Cards in force whose code cannot name a file; cards not in force are dropped without
    // counting.
    int skipped = 0;
    // Set when the progress callback asked to stop; the people gathered so far are then
    // incomplete.
    bool cancelled = false;
};

// Card numbers shown start at 1. Trimming drops the leading blank when the surname is empty.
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
    // Maps a fiscal code to its index in `out.people` and in `labels`, which grow together.
    QHash<QString, int> byCode;
    std::vector<QStringList> labels; // per person, every card kept
    out.status = archive.scan([&](const EmployeeView& card, qint64 pos) {
        // Progress is reported every 4096 cards; a false answer cancels and stops the scan.
        if (progress && pos % 4096 == 0 && !progress({MonthlyProgress::Phase::Cards, pos, count})) {
            out.cancelled = true;
            return false;
        }
        const QByteArrayView cf = trimmedBytes(card.bytes(Emp::CodFisc));
        const bool inForce = contractInForce(card, first, last);
        if (!nameableCode(cf)) {
            // The bool adds 0 or 1, so only cards in force are counted.
            out.skipped += inForce;
            return true;
        }
        // fromRawData wraps the bytes without copying them, just for the lookup.
        const quint16 years = files.value(QByteArray::fromRawData(cf.data(), cf.size()));
        if (!keep(years, inForce))
            return true;
        Person p{trimmed(card.Cognome()), trimmed(card.Nome()), fromCp1252(cf), years, inForce};
        const QString label = cardLabel(p.cognome, p.nome, pos);
        const auto it = byCode.constFind(p.codFisc);
        // The first card for a code supplies the person's names. Later cards with the same code
        // only widen `inForce` and add a label.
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
    // Only codes kept on two or more cards are reported as shared.
    for (size_t i = 0; i < out.people.size(); ++i)
        if (labels[i].size() > 1)
            out.shared.push_back({out.people[i].codFisc, labels[i]});
    return out;
}

// Built once per thread: an Italian-locale collator, case-insensitive, reused by every name
// comparison on that thread.
const QCollator& italianCollator()
{
    thread_local const QCollator c = [] {
        QCollator k(QLocale(QLocale::Italian, QLocale::Italy));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// Two days count as equal when their minute totals, meals, flags and every span (start, end,
// minutes) agree. Spans are reached through each card's own `firstSpan`, so the days may come from
// different cards.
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
void markChanges(Timecard& card, const std::vector<ClockOp>& ops, AppliedCorrections& c, qint64 now,
                 const PayrollSettings& pay)
{
    const qint64 first = card.start.toJulianDay(), last = card.end.toJulianDay();
    // The operations by day, once (files are appended in time order, so
    // usually as they stand): each correction then takes the days of its walk.
    std::vector<size_t> byDay(ops.size());
    std::iota(byDay.begin(), byDay.end(), size_t(0));
    // Compares by day only. The stable sort therefore keeps file order among one day's operations.
    const auto earlier = [&](size_t a, size_t b) { return ops[a].at / Day < ops[b].at / Day; };
    const bool fileInDayOrder = std::is_sorted(byDay.begin(), byDay.end(), earlier);
    if (!fileInDayOrder)
        std::stable_sort(byDay.begin(), byDay.end(), earlier);
    for (const CorrectionEffect& e : c.effects) {
        CorrectionLine& line = c.lines[e.line];
        // An effect carries either an added operation (its index in `amend.added`) or a cancelled
        // one; its day anchors the range.
        const qint64 opDay = (e.added != SIZE_MAX ? c.amend.added[e.added].at : e.cancelled.at) / Day;
        // From the day before the earlier of the operation's day and the line's day, since an exit
        // there can close a shift begun the day before, but never before the card's first day.
        const qint64 lo = std::max(first, std::min(opDay, line.day.toJulianDay()) - 1);
        // dayOfWeek runs 1 (Monday) to 7 (Sunday). An operation on a Wednesday (3) gives opDay +
        // 4, the Sunday ending its week; one on a Sunday gives that Sunday itself.
        const qint64 sunday = opDay + 7 - QDate::fromJulianDay(opDay).dayOfWeek();
        // At least the day after the operation, so a Sunday entry whose shift ends on Monday is
        // still weighed; never past the card's last day.
        const qint64 hi = std::min(last, std::max(opDay + 1, sunday));
        // The reachable days all lie outside the card's interval, so nothing shown can change.
        if (lo > hi)
            continue;
        const QDate from = QDate::fromJulianDay(lo), to = QDate::fromJulianDay(hi);
        // Only what that pairing reads (its week from the Sunday before, and the
        // day after): over years of operations, weighing each correction against
        // all of them would cost the whole interval again per correction.
        const qint64 walkFirst = walkStart(from).toJulianDay() * Day, walkEnd = (hi + 2) * Day;
        const auto inWalk = [&](const ClockOp& op) { return op.at >= walkFirst && op.at < walkEnd; };
        // The walk starts and ends at midnight: whole days of `byDay`.
        const auto before = [&](size_t i, qint64 at) { return ops[i].at / Day < at / Day; };
        // Both bounds compare whole days, which `byDay` is sorted by, so the range is exactly the
        // walk's operations.
        const auto firstOp = std::lower_bound(byDay.begin(), byDay.end(), walkFirst, before);
        const auto endOp = std::lower_bound(firstOp, byDay.end(), walkEnd, before);
        std::vector<size_t> walked(firstOp, endOp);
        if (!fileInDayOrder)
            std::sort(walked.begin(), walked.end()); // back in file order: it places a repeated hour's operations
        // The pairing without a cancellation sees the operation where it stood in the file.
        std::vector<ClockOp> near, withCancelled;
        // Added operations have no file place (opIndex is SIZE_MAX), so they count as placed
        // already. A cancelled one goes back before the first walked operation at or after its old
        // file index, or last if none follows.
        bool placed = e.opIndex == SIZE_MAX;
        for (size_t i : walked) {
            if (!placed && i >= e.opIndex) {
                withCancelled.push_back(e.cancelled);
                placed = true;
            }
            near.push_back(ops[i]);
            withCancelled.push_back(ops[i]);
        }
        if (!placed)
            withCancelled.push_back(e.cancelled);
        Amendments amend, less;
        // `amend` keeps every addition in the walk; `less` drops only this effect's own addition,
        // so the difference between the two pairings is that addition alone.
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
        // Both pairings start at `from` (day lo), so `days[i]` of each is day lo + i. `near` is
        // read here before being moved into the second pairing.
        const Timecard with = pairWorkedHours(near, from, to, now, pay, amend);
        // An addition is weighed by pairing without it. A cancellation is weighed by pairing again
        // with the cancelled operation restored.
        const Timecard without = e.added != SIZE_MAX
                                     ? pairWorkedHours(std::move(near), from, to, now, pay, less)
                                     : pairWorkedHours(std::move(withCancelled), from, to, now, pay, amend);
        for (qint64 d = lo; d <= hi; ++d) {
            const size_t i = size_t(d - lo);
            if (sameDay(with, with.days[i], without, without.days[i]))
                continue;
            // The card's days start at `first`, so day d is its entry d - first.
            card.days[size_t(d - first)].corrected = true;
            // Days run in ascending order, so a line is listed under the first day it changes.
            // Lines that change no shown day stay invalid and are dropped by timecardFrom.
            if (!line.listedOn.isValid())
                line.listedOn = QDate::fromJulianDay(d);
        }
    }
}

} // namespace

// Surname first, then first name, both collated in Italian. The fiscal code, compared by code
// unit, breaks ties so equal names still sort the same way each time.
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

TimecardSource readTimecardSource(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                                  bool hashInterval)
{
    TimecardSource src;
    src.start = start;
    src.end = end;
    const QString code = trimmed(codFisc);
    // An invalid or reversed interval yields a source with no years and the default status.
    if (!start.isValid() || !end.isValid() || start > end)
        return src;
    Read read = readWalk(folder, code, start, end, {}, hashInterval);
    src.status = read.status;
    src.years = std::move(read.years);
    src.unreadable = read.unreadable;
    // The card archive's name is preferred; otherwise the surname and name written on the latest
    // operation read are used, when either is present.
    src.employee = cardName(folder, code);
    if (src.employee.isEmpty() && read.last) {
        const QString cognome = read.last->Cognome(), nome = read.last->Nome();
        if (!cognome.isEmpty() || !nome.isEmpty())
            src.employee = cognome + u' ' + nome;
    }
    return src;
}

TimecardResult timecardFrom(const TimecardSource& src, const QDateTime& now, const PayrollSettings& pay,
                            const Correction* proposed)
{
    TimecardResult r;
    const QDate &start = src.start, &end = src.end;
    r.status = src.status;
    r.unreadable = src.unreadable;
    r.employee = src.employee;
    AppliedCorrections c;
    // Without a valid interval no corrections are applied. The walk they cover matches readWalk's:
    // from the Sunday before the start's week to the day after the end.
    if (start.isValid() && end.isValid() && start <= end)
        c = applyCorrections(src.years, walkStart(start), end.addDays(1), start, end, proposed);
    std::vector<ClockOp> ops;
    // pairWorkedHours consumes `c.ops`, so a copy is kept for markChanges, and only when there is
    // an effect to weigh.
    if (!c.effects.empty())
        ops = c.ops;
    r.card = pairWorkedHours(std::move(c.ops), start, end, realSeconds(now), pay, c.amend);
    if (!r.card.days.empty())
        markChanges(r.card, ops, c, realSeconds(now), pay);
    // The lines listed, by the day they are listed under; usually made in day order already.
    std::erase_if(c.lines, [](const CorrectionLine& l) { return !l.listedOn.isValid(); });
    const auto byDay = [](const CorrectionLine& a, const CorrectionLine& b) { return a.listedOn < b.listedOn; };
    if (!std::is_sorted(c.lines.begin(), c.lines.end(), byDay))
        std::stable_sort(c.lines.begin(), c.lines.end(), byDay);
    r.corrections = std::move(c.lines);
    r.correctionsAltered = c.altered;
    r.unmatchedCancels = c.unmatched;
    return r;
}

TimecardResult readTimecard(const QString& folder, QStringView codFisc, const QDate& start, const QDate& end,
                            const QDateTime& now, const PayrollSettings& pay, const Correction* proposed)
{
    // Operations in the interval are hashed only when a correction is proposed, so that its
    // cancellation can name them.
    return timecardFrom(readTimecardSource(folder, codFisc, start, end, proposed != nullptr), now, pay, proposed);
}

DayCorrections readDayCorrections(const QString& folder, QStringView codFisc, const QDate& day)
{
    DayCorrections r;
    const QString code = trimmed(codFisc);
    QString corPath;
    // The whole year's corrections file is read, since a cancellation elsewhere in the year may
    // still name an operation of this day.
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
        // Cancellations count only while the log is unaltered. Position and hash are copied here,
        // before the entry may be moved out just below.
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
    // The scan is limited to this day's key, and operations of any other day are still passed
    // over.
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
        // An operation is shown cancelled only when both its place and its hash match, so a
        // different record now at that place is not.
        for (const auto& [pos, hash] : cancelled)
            o.cancelled |= pos == index && hash == o.hash;
        r.operations.push_back(std::move(o));
        return true;
    });
    // A failure in the corrections keeps precedence over one from the scan.
    if (r.status)
        r.status = found.status;
    return r;
}

// A warning naming one employee whose corrections file was changed outside the program; its
// corrections are shown but not applied.
QString alteredCorrectionsNotice(const QString& employee)
{
    return QStringLiteral("Il file delle correzioni di %1 risulta modificato al di fuori del programma. Le sue "
                          "correzioni sono mostrate ma non applicate.")
        .arg(employee);
}

// The same warning for a summary, listing one employee per line after a blank line.
QString alteredCorrectionsListNotice(const QStringList& employees)
{
    QStringList lines;
    for (const QString& e : employees)
        lines << QStringLiteral("- ") + e;
    return QStringLiteral("Attenzione: il file delle correzioni dei seguenti dipendenti risulta modificato al di fuori "
                          "del programma; le loro correzioni non sono applicate in questo riepilogo.\n\n") +
           lines.join(u'\n');
}

// Singular wording only for exactly one; any other count, zero included, is written as a number.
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
    // lastYear is the year of the day after the month's end, so a December summary also looks for
    // the next January's files.
    const int firstYear = walkStart(start).year(), lastYear = end.addDays(1).year();
    const QHash<QByteArray, quint16> files = attendanceFiles(folder, firstYear, lastYear);
    // Keeps a card that has any file or a contract in force during the month.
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
        // Progress is reported every 16 people; a false answer stops the summary, and the rows
        // gathered so far are returned with `cancelled` set.
        if (progress && i % 16 == 0 && !progress({MonthlyProgress::Phase::Hours, i, total})) {
            r.cancelled = true;
            return r;
        }
        Person& p = people.people[size_t(i)];
        MonthlyRow row{std::move(p.cognome), std::move(p.nome), std::move(p.codFisc), {}};
        // A person with no files keeps a row of zero totals; such a person is kept only because a
        // contract is in force.
        if (p.years) {
            const Read read = readWalk(folder, row.codFisc, start, end, yearFiles(p.years, firstYear));
            if (!read.status && r.status.ok())
                r.status = read.status;
            r.unreadable += read.unreadable;
            AppliedCorrections c = applyCorrections(read.years, walkStart(start), end.addDays(1), start, end);
            if (c.altered)
                r.altered << (row.cognome + u' ' + row.nome).trimmed();
            // Nothing dated in the month, no added operations or absences, and no contract in
            // force: the person is left out of the summary.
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
    // Only people with attendance or corrections files are considered; contracts are ignored and
    // no progress is reported.
    People people = readPeople(folder, files, DayInterval::key(today), DayInterval::key(today),
                               [](quint16 years, bool) { return years != 0; }, {});
    r.status = people.status;
    r.skipped = people.skipped;
    r.shared = std::move(people.shared);
    if (!r.status)
        return r;
    const qint64 nowReal = realSeconds(now);
    for (Person& p : people.people) {
        const Read read = readWalk(folder, p.codFisc, today, today, yearFiles(p.years, firstYear));
        if (!read.status && r.status.ok())
            r.status = read.status;
        AppliedCorrections c = applyCorrections(read.years, walkStart(today), today.addDays(1), today, today);
        // Asked about a moment past, what was recorded after it has not happened yet.
        const qint64 horizon = clockSeconds(now) + ClockAheadSeconds;
        const auto later = [horizon](const ClockOp& op) { return op.at > horizon; };
        std::erase_if(c.ops, later);
        std::erase_if(c.amend.added, later);
        // Default settings are passed, since only `inServiceSince` is read from the result; a
        // negative value means not in service.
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

// Titles with column widths, in the order appendMinutes fills the cells.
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
        // Each absence column is as wide as its title plus two, and never narrower than 10.
        columns.push_back({title, double(std::max<qsizetype>(title.size() + 2, 10))});
    }
}

// Minutes become seconds for the cells. The order must stay that of appendMinuteColumns: the five
// minute totals, then one per absence code.
void appendMinutes(std::vector<TableCell>& row, const PayMinutes& m)
{
    for (int v : {m.worked, m.ordinary, m.overtime, m.night, m.festive})
        row.push_back(TableCell::fromSeconds(qint64(v) * 60));
    for (int v : m.absent)
        row.push_back(TableCell::fromSeconds(qint64(v) * 60));
}

} // namespace

// One row per day of the card, then a totals row. The employee and code are repeated on every row,
// so each row stands alone once exported.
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
        // An asterisk marks a day that markChanges found altered by a correction.
        row.push_back(TableCell::fromText(d.corrected ? QStringLiteral("*") : QString()));
    }
    const TimecardTotals& s = r.card.totals;
    std::vector<TableCell>& row = t.rows.emplace_back();
    // The totals row puts "Totale" in the date column and the number of days worked in the spans
    // column.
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
    // Year and month are zero-padded to four and two digits.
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
    // The totals row appears only when there are rows, with the number of employees in the
    // first-name column.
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
    // A second month is appended only when the end falls in a different month or year. An invalid
    // end gives a name with the start's month only.
    if (end.isValid() && (end.year() != start.year() || end.month() != start.month()))
        months += u'_' + month(end);
    return QStringLiteral("Cartellino_%1_%2.%3").arg(trimmed(codFisc), months, extension);
}

// The summary file's name, with year and month zero-padded as in the sheet's title.
QString monthlyFileName(int year, int month, const QString& extension)
{
    return QStringLiteral("Riepilogo_%1-%2.%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(extension);
}

// Singular wording only for exactly one skipped card; otherwise the count is written out.
QString skippedCardsNotice(int count)
{
    if (count == 1)
        return QStringLiteral("Attenzione: una scheda dell'archivio non è stata inclusa perché il suo codice fiscale "
                              "non è valido.");
    return QStringLiteral("Attenzione: %1 schede dell'archivio non sono state incluse perché il loro codice fiscale "
                          "non è valido.")
        .arg(count);
}

// One line per shared code, listing all its cards; the hours are counted once, under the first
// card.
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
