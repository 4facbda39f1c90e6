/*
 * Holds the clock-in rules without widgets: the password lookup over the employee archive, the
 * context for the entry screen, and saving one operation. lookupPassword only reads the archive
 * and honours a cancel flag, so it can run off the window's thread. entryContext reads this year's
 * entries and exits, falling back to the year before, asks the entry rules for the last and
 * proposed operations, and adds the minutes worked today from the timecard. saveOperation builds
 * the record, appends it to the employee's file for the year and turns the status into a
 * SaveOutcome.
 */
#include "ClockIn.h"

#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/IntervalScan.h"
#include "archives/Text.h"
#include "payroll/Timecards.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"

namespace orv {

LookupResult lookupPassword(const QString& folder, const QString& typed, const CancelFlag* cancel)
{
    LookupResult result;
    if (typed.size() != PasswordLength) {
        result.outcome = LookupOutcome::WrongLength;
        return result;
    }

    // The typed text is trimmed, and each card's password is trimmed too before the comparison.
    const QString wanted = trimmed(typed);
    // Compare raw bytes so the scan decodes nothing but the matching cards.
    // A typed text that does not survive the code page round trip falls back
    // to comparing decoded texts.
    const QByteArray wantedBytes = toCp1252(wanted);
    // bytesExact is false when the text holds characters the code page cannot carry; each card's
    // password is then decoded and compared as text.
    const bool bytesExact = fromCp1252(wantedBytes) == wanted;

    EmployeeArchive archive(folder);
    Status st = archive.open();
    if (!st) {
        result.outcome = LookupOutcome::Failed;
        result.status = st;
        return result;
    }
    Identity who;
    // The scan goes on while the callback returns true; it returns false only once the flag is
    // cancelled.
    st = archive.scan([&](const EmployeeView& card, qint64) {
        const bool match = bytesExact ? trimmedBytes(card.bytes(Emp::Password)) == QByteArrayView(wantedBytes)
                                      : card.Password() == wanted;
        if (match) // no early stop: a later card with the same password wins
            who = {card.Cognome(), card.Nome(), card.CodFisc(), card.Recapito(), card.Assunzione(), card.Scadenza()};
        return !(cancel && cancel->cancelled());
    });
    archive.close();
    // A scan stopped by the cancel flag can still report success, so it is turned into a
    // CannotRead failure. The outcome is then Failed, not NoMatch.
    if (st && cancel && cancel->cancelled())
        st = Status(IoError::CannotRead, QStringLiteral("cancelled"));

    if (!st) {
        result.outcome = LookupOutcome::Failed;
        result.status = st;
        return result;
    }
    // A matching card with a blank surname counts as no match.
    if (who.cognome.isEmpty()) {
        result.outcome = LookupOutcome::NoMatch;
        return result;
    }
    result.outcome = LookupOutcome::Found;
    result.who = who;
    return result;
}

namespace {

// Keeps the date and time as read and labels them UTC, so 08:30 local becomes 08:30 UTC. Later
// comparisons then work on wall readings with no zone shift.
QDateTime wallOf(const QDateTime& now) { return QDateTime(now.date(), now.time(), Qt::UTC); }

void readYear(const QString& folder, const QString& codFisc, int year, std::vector<PastOperation>& out)
{
    // The interval spans the whole year, from 1 January to 31 December. An absent file is skipped
    // and not created.
    IntervalScan scan{folder,
                      codFisc,
                      QString::number(year),
                      {DayInterval::key(QDate(year, 1, 1)), DayInterval::key(QDate(year, 12, 31))},
                      IntervalScan::Absent::Skip};
    const IntervalResult r = scanInterval(scan, [&](const AttendanceView& op, qint64 julianDay) {
        const QString what = trimmed(op.get(Att::Operazione));
        if (what != OpIngresso && what != OpUscita)
            return true; // neither: not an operation to propose against
        const QTime t = QTime::fromString(trimmed(op.get(Att::Ore)), QStringLiteral("HH:mm:ss"));
        // An unreadable time ends this year's scan, and the operations collected before it stay in
        // out.
        if (!t.isValid())
            return false;
        out.push_back({what, QDateTime(QDate::fromJulianDay(julianDay), t, Qt::UTC)});
        return true;
    });
    // A failure is only logged; the caller goes on with whatever was read.
    logFailure(r.status, "reading the last operations");
}

} // namespace

std::vector<PastOperation> readPastOperations(const QString& folder, const QString& codFisc, int year,
                                              const QDateTime& now)
{
    std::vector<PastOperation> ops;
    readYear(folder, codFisc, year, ops);
    // When this year gives no last operation up to now, the year before is read into the same
    // vector.
    if (!lastOperation(ops, now))
        readYear(folder, codFisc, year - 1, ops);
    return ops;
}

EntryContext entryContext(const QString& folder, const QString& codFisc, const QDateTime& now)
{
    EntryContext c;
    const QDateTime wall = wallOf(now);
    c.last = lastOperation(readPastOperations(folder, codFisc, now.date().year(), wall), wall);
    c.proposed = proposedOperation(c.last, wall);
    PayrollSettings pay; // the business's night window and zone; a settings file that cannot be read: the defaults
    (void)PayrollSettings::load(PayrollSettings::pathIn(folder), pay);
    const TimecardResult today = readTimecard(folder, codFisc, now.date(), now.date(), now, pay);
    if (!today.card.days.empty())
        c.workedToday = today.card.days.front().minutes.worked;
    if (today.card.inServiceSince >= 0) { // still at work: the open span counts so far, from midnight at most
        // from is the later of the clock-in and today's midnight. Clocked in at 22:00 yesterday
        // with now at 08:15, from is midnight and 495 minutes are added. A negative span counts as
        // 0.
        const qint64 from = std::max(today.card.inServiceSince, clockSeconds(now.date(), 0));
        c.workedToday += int(std::max<qint64>(0, clockSeconds(now) - from) / 60);
    }
    return c;
}

Stamp stampOf(const QDateTime& when)
{
    const QDate d = when.date();
    // The year is padded to four digits, so 987 becomes "0987".
    return {formatDate(d), formatTime(when.time()), QString::number(d.year()).rightJustified(4, u'0')};
}

AttendanceRecord makeRecord(const Operation& op)
{
    AttendanceRecord r;
    r.set(Att::Cognome, op.who.cognome);
    r.set(Att::Nome, op.who.nome);
    r.set(Att::CodFisc, op.who.codFisc);
    r.set(Att::Recapito, op.who.recapito);
    r.set(Att::Assunzione, op.who.assunzione);
    r.set(Att::Scadenza, op.who.scadenza);
    r.set(Att::Operazione, op.operazione);
    r.set(Att::Mensa, op.mensa);
    r.set(Att::Attivita, op.attivita);
    r.set(Att::Note, op.note);
    r.set(Att::Data, op.when.data);
    r.set(Att::Ore, op.when.ore);
    return r;
}

SaveOutcome saveOperation(const QString& folder, const Operation& op, Status* status)
{
    Status st;
    SaveOutcome outcome = SaveOutcome::Saved;
    // A blank activity saves nothing and opens no file.
    if (trimmed(op.attivita).isEmpty()) {
        outcome = SaveOutcome::NoActivity;
    } else {
        AttendanceArchive archive(folder, op.who.codFisc, op.when.anno);
        st = archive.open();
        if (st)
            st = archive.append(makeRecord(op));
        archive.close();
        // BadName is checked before the general failure, so a fiscal code that cannot name a file
        // gets its own outcome. The archive is closed even after a failed open.
        if (st.error == IoError::BadName)
            outcome = SaveOutcome::BadFiscalCode;
        else if (!st)
            outcome = SaveOutcome::Failed;
    }
    // The status is written only when the caller passes somewhere to put it.
    if (status)
        *status = st;
    return outcome;
}

} // namespace orv
