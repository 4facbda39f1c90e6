#pragma once
// The administrator's corrections applied to the recorded operations: data in,
// data out. The files are read elsewhere; this takes what they held and
// returns the operations the pairing walks, what the corrections add, and one
// line per correction saying what it did, as data.
#include "WorkedHours.h"
#include "archives/CorrectionFile.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace orv {

// An operation as its year's attendance file holds it.
struct RecordedOp {
    ClockOp op;
    qint64 position = 0; // in its year's file, from 0
    QByteArray hash;     // CorrectionFile::operationHash of its bytes; empty when nobody asked for it
};

// One year's files, as read.
struct RecordedYear {
    int year = 0;
    std::vector<RecordedOp> ops; // of the days walked, in file order
    CorrectionLog corrections;
};

// What a correction did, as data.
struct CorrectionDeed {
    CorrectionKind kind = CorrectionKind::AddOperation;
    QDate day;
    bool entry = true; // an operation added: which, when
    int minuteOfDay = 0;
    bool nextDay = false;
    int code = 0; // an absence
    int minutes = 0;
    int target = 0; // a revocation: the number withdrawn
    // A cancellation: the operation it names, once found in its place (-1: not found).
    ClockKind cancelledKind = ClockKind::Other;
    int cancelledSecond = -1;
    bool missing = false; // a cancellation in force whose operation is no longer in its place
};

// A correction the timecard lists: one of a day in the interval, or one dated
// outside it that changes a day shown (an exit added on the 1st that closes
// the last day's night shift).
struct CorrectionLine {
    QDate day; // the day corrected
    int seq = 0;
    CorrectionKind kind = CorrectionKind::AddOperation;
    CorrectionDeed deed;
    std::optional<CorrectionDeed> revoked; // a revocation: what the correction it withdraws did
    QString reason;
    QDateTime made;
    QString who;
    bool inForce = true; // not withdrawn by a revocation
    bool applied = true; // counted in the figures
    // The day shown it is listed under: `day`, or for one dated outside the
    // interval the first day shown that it changes.
    QDate listedOn;
};

// What one correction in force does to the operations: the operation it
// added, or the one it cancelled and where that stood among `ops`.
struct CorrectionEffect {
    size_t line = 0;         // in AppliedCorrections::lines
    size_t added = SIZE_MAX; // in Amendments::added
    ClockOp cancelled;
    size_t opIndex = SIZE_MAX; // a cancellation: the place in `ops` it was taken from
};

struct AppliedCorrections {
    std::vector<ClockOp> ops; // recorded and not cancelled, year by year in file order
    Amendments amend;
    // Every correction dated on a day walked; those from `start` to `end` have
    // `listedOn` set to their own day.
    std::vector<CorrectionLine> lines;
    std::vector<CorrectionEffect> effects; // of the additions and cancellations in force
    bool altered = false;                  // a corrections file was changed outside the program: none applied
    int unmatched = 0;                     // listed cancellations whose operation is no longer in its place
    qint64 inInterval = 0;                 // operations kept, dated from start to end
};

// Applies each year's corrections in force to its operations, for a walk over
// the days `walkFrom`..`walkTo` of a timecard from `start` to `end`;
// `proposed` (the correction window's "after") joins its year's corrections
// as the next one, unless that file was altered. A cancellation takes out the
// operation at its position only while its bytes are the ones cancelled.
AppliedCorrections applyCorrections(const std::vector<RecordedYear>& years, const QDate& walkFrom, const QDate& walkTo,
                                    const QDate& start, const QDate& end, const Correction* proposed = nullptr);

} // namespace orv
