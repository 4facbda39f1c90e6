/*
 * Merges each year's recorded operations with its correction log. For each year it settles which
 * corrections are in force, builds one line per correction on a walked day, and adds the
 * operations and absences of those applied. It then walks the operations in file order beside the
 * cancellations sorted by position, dropping each operation that a cancellation in force still
 * matches by bytes. Cancellations that matched nothing are flagged afterwards, and each revocation
 * gets a copy of what it withdrew. Lines and effects refer to one another by index, so both are
 * only ever appended to.
 */
#include "Corrections.h"

#include <algorithm>

namespace orv {

namespace {

// Seconds in a day; a ClockOp time is the Julian day times this plus the seconds into the day.
constexpr qint64 Day = 86400;

// A cancellation of the year, waiting for its operation.
struct Cancel {
    qint64 position;
    QByteArray hash;
    size_t line; // in AppliedCorrections::lines
    // In force and from an unaltered file; only these may take out an operation.
    bool applied;
    bool found = false;
};

// Which corrections of `entries` are in force: a revocation names an earlier
// correction; walked from the last, each one in force withdraws its target, so
// revoking a revocation restores the first.
std::vector<bool> inForce(const std::vector<const Correction*>& entries)
{
    std::vector<bool> out(entries.size(), true);
    // From the last: with seq 1 an addition, 2 revoking 1 and 3 revoking 2, entry 3 withdraws 2
    // before 2 is reached, so 1 stays in force.
    for (size_t i = entries.size(); i-- > 0;) {
        if (!out[i] || entries[i]->kind != CorrectionKind::Revoke)
            continue;
        for (size_t j = 0; j < i; ++j)
            if (entries[j]->seq == entries[i]->target)
                out[j] = false;
    }
    return out;
}

} // namespace

AppliedCorrections applyCorrections(const std::vector<RecordedYear>& years, const QDate& walkFrom, const QDate& walkTo,
                                    const QDate& start, const QDate& end, const Correction* proposed)
{
    AppliedCorrections out;
    const qint64 walkFirst = walkFrom.toJulianDay(), walkLast = walkTo.toJulianDay();
    const qint64 first = start.toJulianDay(), last = end.toJulianDay();
    size_t allOps = 0;
    for (const RecordedYear& y : years)
        allOps += y.ops.size();
    out.ops.reserve(allOps);
    std::vector<Cancel> cancels;
    for (const RecordedYear& year : years) {
        const CorrectionLog& log = year.corrections;
        std::vector<const Correction*> entries;
        entries.reserve(log.entries.size() + 1);
        for (const Correction& c : log.entries)
            entries.push_back(&c);
        Correction extra;
        // The proposal gets the number after the log's entry count; it lives in extra, which
        // outlasts every use of entries in this year.
        if (proposed && proposed->day.year() == year.year && !log.altered) {
            extra = *proposed;
            extra.seq = int(entries.size() + 1);
            entries.push_back(&extra);
        }
        out.altered |= log.altered;
        const std::vector<bool> force = inForce(entries);
        // Where this year's lines start, so the revocations below match only lines of their own
        // year.
        const size_t yearLines = out.lines.size();
        cancels.clear();
        for (size_t k = 0; k < entries.size(); ++k) {
            const Correction& c = *entries[k];
            const qint64 day = c.day.toJulianDay();
            if (day < walkFirst || day > walkLast)
                continue;
            out.amend.corrected.push_back(day);
            const size_t line = out.lines.size();
            const bool listed = day >= first && day <= last;
            // An altered file keeps its lines for display but applies none of them.
            const bool applied = force[k] && !log.altered;
            CorrectionDeed deed;
            deed.kind = c.kind;
            deed.day = c.day;
            deed.entry = c.entry;
            deed.minuteOfDay = c.minuteOfDay;
            deed.nextDay = c.nextDay;
            deed.code = c.code;
            deed.minutes = c.minutes;
            deed.target = c.target;
            out.lines.push_back({c.day, c.seq, c.kind, deed, std::nullopt, c.reason, c.made, c.who, bool(force[k]),
                                 applied, listed ? c.day : QDate()});
            if (c.kind == CorrectionKind::CancelOperation)
                cancels.push_back({c.position, c.operationHash, line, applied});
            if (!applied)
                continue;
            if (c.kind == CorrectionKind::AddOperation) {
                ClockOp op;
                // For minute 1410 (23:30) with nextDay set, at = (day + 1) * 86400 + 84600.
                op.at = (day + (c.nextDay ? 1 : 0)) * Day + c.minuteOfDay * 60;
                op.kind = c.entry ? ClockKind::Entry : ClockKind::Exit;
                CorrectionEffect e;
                e.line = line;
                e.added = out.amend.added.size();
                out.effects.push_back(e);
                out.amend.added.push_back(op);
            } else if (c.kind == CorrectionKind::Absence) {
                out.amend.absences.push_back({day, c.code, c.minutes});
            }
        }
        // Stable, so cancellations of one position stay in log order and the first applied one
        // takes the operation.
        std::stable_sort(cancels.begin(), cancels.end(),
                         [](const Cancel& a, const Cancel& b) { return a.position < b.position; });

        // The operations in file order: a cancellation in force takes out the
        // one at its position while its bytes are those cancelled; every
        // cancellation that names it, in force or withdrawn, then calls it by
        // its kind and time.
        auto next = cancels.begin();
        for (const RecordedOp& r : year.ops) {
            bool taken = false;
            // A merge: both lists ascend by position, so next never moves back.
            while (next != cancels.end() && next->position < r.position)
                ++next;
            for (auto k = next; k != cancels.end() && k->position == r.position; ++k) {
                if (r.hash.isEmpty() || k->hash != r.hash)
                    continue;
                k->found = true;
                CorrectionDeed& d = out.lines[k->line].deed;
                d.cancelledKind = r.op.kind;
                d.cancelledSecond = int(r.op.at % Day);
                // At most one effect per operation, though every matching cancellation gets the
                // operation's kind and time.
                if (k->applied && !taken) {
                    CorrectionEffect e;
                    e.line = k->line;
                    e.cancelled = r.op;
                    // The index the operation would have had among ops.
                    e.opIndex = out.ops.size();
                    out.effects.push_back(e);
                    taken = true;
                }
            }
            if (taken)
                continue;
            out.ops.push_back(r.op);
            const qint64 day = r.op.at / Day;
            out.inInterval += day >= first && day <= last;
        }
        for (const Cancel& k : cancels)
            if (!k.found && k.applied) {
                CorrectionLine& l = out.lines[k.line];
                out.unmatched += l.listedOn.isValid();
                l.applied = false;
                l.deed.missing = true;
            }
        // A revocation says what it withdrew: the same day, so the same file and walk.
        for (size_t i = yearLines; i < out.lines.size(); ++i) {
            CorrectionLine& l = out.lines[i];
            if (l.kind != CorrectionKind::Revoke)
                continue;
            // Revocations are skipped as targets, and the last line with the target's number wins.
            for (size_t j = yearLines; j < out.lines.size(); ++j)
                if (out.lines[j].seq == l.deed.target && out.lines[j].kind != CorrectionKind::Revoke)
                    l.revoked = out.lines[j].deed;
        }
    }
    return out;
}

} // namespace orv
