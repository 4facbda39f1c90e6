#pragma once
// The administrator's corrections to an employee's attendance of one year,
// kept beside the attendance file, which stays exactly as the clock-in wrote
// it: "<codice fiscale>_<anno>.cor". Append-only: a correction is withdrawn by
// a later one, never deleted. Every record carries a checksum over itself and
// the previous record's checksum, so a file edited outside the program is
// noticed (its corrections are then shown, never applied). The chain notices
// an edit by hand; it is not a signature: someone who knows the layout can
// recompute it, and a cut after the last record leaves a valid chain. The
// layout is described in the README.
#include "Status.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

namespace orv {

enum class CorrectionKind : char {
    AddOperation = 'A',    // "Aggiungi operazione"
    CancelOperation = 'N', // "Annulla operazione"
    Absence = 'G',         // "Giustifica assenza"
    Revoke = 'R',          // "Revoca correzione"
};

// The absence codes, numbered from 1 in this order in the file.
inline constexpr int AbsenceCodeCount = 8;
inline constexpr std::array<const char16_t*, AbsenceCodeCount> AbsenceNames = {
    u"Ferie",     u"Malattia",   u"Permesso retribuito", u"Permesso non retribuito",
    u"Festività", u"Infortunio", u"Congedo parentale",   u"Assenza ingiustificata",
};
QString absenceName(int code); // 1..8; empty otherwise

struct Correction {
    int seq = 0; // 1, 2, ... in the file
    // When it was written, as Rome's clocks showed it: the file holds the date
    // and time as plain text, and they are read back in UTC, so that an hour
    // the clocks skip or repeat reads exactly as written. A value given to
    // append() is stored as its own date() and time().
    QDateTime made;
    CorrectionKind kind = CorrectionKind::AddOperation;
    QDate day;      // the day corrected (of the revoked correction, for a revocation)
    QString who;    // account and workstation that wrote it: "user@host"
    QString reason; // "Motivo", up to MaxReason characters
    // AddOperation
    bool entry = true;    // INGRESSO, else USCITA
    int minuteOfDay = 0;  // 0..1439
    bool nextDay = false; // the time is on the day after `day` (a night shift's exit)
    // CancelOperation: the operation's place in the attendance file of `day`'s
    // year (from 0) and the checksum of its bytes, as operationHash gives it
    qint64 position = -1;
    QByteArray operationHash;
    // Absence
    int code = 0;    // 1..AbsenceCodeCount
    int minutes = 0; // 1..1440
    // Revoke
    int target = 0; // seq of the correction withdrawn
};

struct CorrectionLog {
    Status status; // the file could not be read (an absent file is an empty log)
    std::vector<Correction> entries;
    // The chain is broken: the file was changed outside the program. The
    // entries read are shown, none is applied.
    bool altered = false;
    // The first record (from 0) not as the program wrote it, -1 when none:
    // every record before it is in `entries`, and so is any after it that
    // still reads as a record.
    qint64 alteredFrom = -1;
    // Which corrections count: not withdrawn by a revocation that itself counts.
    std::vector<bool> inForce() const;
};

class CorrectionFile {
public:
    static constexpr int RecordSize = 329;
    static constexpr int MaxReason = 200;
    static constexpr int MaxWho = 32;

    // "<codice fiscale>_<anno>.cor" beside the attendance file; BadName as
    // AttendanceArchive::fileName gives it.
    static Status fileName(const QString& folder, QStringView codFisc, int year, QString& out);

    // Reads and checks the whole file; an absent file is an empty log. Given
    // `from` and `to`, the corrections dated outside those days come without
    // their reason, author and time of writing (a month's summary needs only
    // what they do); every record is still checked.
    static CorrectionLog read(const QString& path, const QDate& from = {}, const QDate& to = {});

    // Appends `c` (its seq, and the chain, are set under the file's write lock
    // from the last record). Refused when the file's chain is broken, or `c`
    // cannot be written (a reason too long or not in Windows-1252, a time or
    // code out of range). Synced before it returns; a failed write leaves the
    // file as it was. `written` gets the record as stored.
    static Status append(const QString& path, const Correction& c, Correction* written = nullptr);

    // The 8 hex digits (CRC-32) a cancellation keeps of an attendance record's bytes:
    // a file changed underneath no longer matches.
    static QByteArray operationHash(const char* record, int size);
};

} // namespace orv
