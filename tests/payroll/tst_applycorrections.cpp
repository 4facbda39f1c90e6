// Corrections applied as data: operations and corrections in, the operations
// the pairing walks and the lines the timecard lists out. No file is read.
#include "payroll/Corrections.h"
#include "payroll/Wording.h"

#include <QTest>

using namespace orv;

namespace {

// Drives applyCorrections with hand-built operations and corrections, without reading any file,
// and checks what it returns: the recorded operations left in the walk, the operations added, the
// listed lines with their applied flag, the unmatched cancellations and the effects. The helpers
// below turn short strings into RecordedOp and Correction values. Each hash is built from its
// position, so a cancellation matches only when its hash equals the one built for that position.
// Every operation and correction falls on Monday unless a test moves its day.
const QDate Monday(2025, 3, 10), Sunday(2025, 3, 16);
constexpr qint64 Day = 86400;

// "08:00 I" (entry), "17:00 U" (exit) on Monday; the position is the index.
std::vector<RecordedOp> recorded(const QStringList& ops)
{
    std::vector<RecordedOp> out;
    for (const QString& o : ops) {
        RecordedOp r;
        // The time is kept as seconds counted from the Julian day epoch. "08:01 I" gives Monday's
        // day number times 86400, plus 28800, plus 60. clock() gets the time of day back with at %
        // Day.
        r.op.at = Monday.toJulianDay() * Day + o.left(2).toInt() * 3600 + o.mid(3, 2).toInt() * 60;
        r.op.kind = o.endsWith(u'I') ? ClockKind::Entry : ClockKind::Exit;
        r.position = qint64(out.size());
        // The hash is the position padded to eight bytes with 'h', so position 1 gives "hhhhhhh1".
        // correction() builds the same bytes for a cancellation unless its text ends in 'x'.
        r.hash = QByteArray::number(r.position).rightJustified(8, 'h');
        out.push_back(r);
    }
    return out;
}

// "+U 17:30" adds an exit, "-1" cancels position 1, "-1x" names it with other
// bytes, "F 480" a holiday of 8 hours, "R2" revokes correction 2; all on Monday.
Correction correction(const QString& t, int seq)
{
    Correction c;
    c.seq = seq;
    c.day = Monday;
    c.reason = QStringLiteral("motivo");
    if (t.startsWith(u'+')) {
        c.kind = CorrectionKind::AddOperation;
        c.entry = t[1] == u'I';
        // For "+U 17:30", t[1] is 'U', so entry is false. The hour sits at index 3 and the minutes
        // at index 6, giving minuteOfDay = 17*60+30 = 1050.
        c.minuteOfDay = t.mid(3, 2).toInt() * 60 + t.mid(6, 2).toInt();
    } else if (t.startsWith(u'-')) {
        c.kind = CorrectionKind::CancelOperation;
        // Only one digit is read, so this helper can name positions 0 to 9 only.
        c.position = t.mid(1, 1).toInt();
        // "-1x" gives "xxxxxxx1", which differs from the recorded "hhhhhhh1". The cancellation
        // then finds no operation and is counted as unmatched.
        c.operationHash = QByteArray::number(c.position).rightJustified(8, t.endsWith(u'x') ? 'x' : 'h');
    } else if (t.startsWith(u'F')) {
        c.kind = CorrectionKind::Absence;
        c.code = 1;
        c.minutes = t.mid(2).toInt();
    } else {
        // Any text not starting with '+', '-' or 'F' becomes a revocation, the empty string
        // included. "R2" targets seq 2.
        c.kind = CorrectionKind::Revoke;
        c.target = t.mid(1).toInt();
    }
    return c;
}

QString clock(const ClockOp& op)
{
    // This is the seconds within the day, because at was built as a whole number of days plus the
    // time.
    const qint64 s = op.at % Day;
    return QStringLiteral("%1:%2 %3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(op.kind == ClockKind::Entry ? u"I"_qs : u"U"_qs);
}

} // namespace

class TestApplyCorrections : public QObject {
    Q_OBJECT
private slots:
    void applied_data();
    void applied();
    void alteredFileAppliesNothing();
    void outsideTheWalkIsLeftOut();
};

void TestApplyCorrections::applied_data()
{
    QTest::addColumn<QStringList>("corrections");
    QTest::addColumn<QString>("proposed"); // empty: none
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("lines"); // text, then "+" when applied
    QTest::addColumn<int>("unmatched");

    // These are the three operations that applied() always records. A row that expects all of them
    // as kept means no cancellation took effect.
    const QStringList all{"08:00 I", "08:01 I", "17:00 U"};
    QTest::newRow("an exit added") << QStringList{"+U 17:30"} << QString() << all << QStringList{"17:30 U"}
                                   << QStringList{"Aggiunta uscita alle 17:30 +"} << 0;
    QTest::newRow("a duplicate cancelled")
        << QStringList{"-1"} << QString() << QStringList{"08:00 I", "17:00 U"} << QStringList{}
        << QStringList{"Annullato l'ingresso delle 08:01:00 +"} << 0;
    QTest::newRow("its bytes changed since")
        << QStringList{"-1x"} << QString() << all << QStringList{}
        << QStringList{"Annullata un'operazione del 10/03/2025 (non più presente: il file delle presenze è cambiato)"}
        << 1;
    // The addition is listed but not applied once its revocation, seq 2, is in force.
    QTest::newRow("a revoked addition") << QStringList{"+I 09:00", "R1"} << QString() << all << QStringList{}
                                        << QStringList{"Aggiunto ingresso alle 09:00",
                                                       "Revocata la correzione n. 1 (Aggiunto ingresso alle 09:00) +"}
                                        << 0;
    // R2 revokes R1, so the holiday is applied again and R1 is not. The revocation of a revocation
    // is worded without the revoked text in brackets.
    QTest::newRow("a revoked revocation restores")
        << QStringList{"F 480", "R1", "R2"} << QString() << all << QStringList{}
        << QStringList{"Ferie 8:00 +", "Revocata la correzione n. 1 (Ferie 8:00)", "Revocata la correzione n. 2 +"}
        << 0;
    // A proposal with no stored corrections still appears as a listed, applied line and takes
    // effect like a stored one.
    QTest::newRow("a cancellation proposed")
        << QStringList{} << QString("-1") << QStringList{"08:00 I", "17:00 U"} << QStringList{}
        << QStringList{"Annullato l'ingresso delle 08:01:00 +"} << 0;
    QTest::newRow("a revocation proposed")
        << QStringList{"+U 18:00"} << QString("R1") << all << QStringList{}
        << QStringList{"Aggiunta uscita alle 18:00", "Revocata la correzione n. 1 (Aggiunta uscita alle 18:00) +"} << 0;
}

void TestApplyCorrections::applied()
{
    QFETCH(QStringList, corrections);
    QFETCH(QString, proposed);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, added);
    QFETCH(QStringList, lines);
    QFETCH(int, unmatched);
    RecordedYear year;
    year.year = 2025;
    year.ops = recorded({"08:00 I", "08:01 I", "17:00 U"});
    for (const QString& c : corrections)
        year.corrections.entries.push_back(correction(c, int(year.corrections.entries.size()) + 1));
    // With no proposal, the empty string builds a revocation of seq 0, but p is then not passed.
    const Correction p = correction(proposed, 0);
    const AppliedCorrections a =
        applyCorrections({year}, Monday.addDays(-1), Sunday, Monday, Sunday, proposed.isEmpty() ? nullptr : &p);

    QStringList got, gotAdded, gotLines;
    for (const ClockOp& op : a.ops)
        got << clock(op);
    for (const ClockOp& op : a.amend.added)
        gotAdded << clock(op);
    for (const CorrectionLine& l : a.lines)
        gotLines << correctionText(l) + (l.applied ? QStringLiteral(" +") : QString());
    QCOMPARE(got, kept);
    QCOMPARE(gotAdded, added);
    QCOMPARE(gotLines, lines);
    QCOMPARE(a.unmatched, unmatched);
    // Each listed line has a matching entry in amend.corrected.
    QCOMPARE(a.amend.corrected.size(), size_t(lines.size()));
    // All recorded operations fall on Monday, so every kept operation lies inside the interval.
    QCOMPARE(a.inInterval, qint64(kept.size()));
    // Each addition and cancellation in force is an effect the timecard weighs.
    const auto inForce = std::count_if(a.lines.begin(), a.lines.end(), [](const CorrectionLine& l) {
        return l.applied && (l.kind == CorrectionKind::AddOperation || l.kind == CorrectionKind::CancelOperation);
    });
    QCOMPARE(qsizetype(a.effects.size()), qsizetype(inForce));
}

void TestApplyCorrections::alteredFileAppliesNothing()
{
    RecordedYear year;
    year.year = 2025;
    year.ops = recorded({"08:00 I", "08:01 I"});
    year.corrections.entries = {correction("-1", 1), correction("F 240", 2)};
    // With the file marked altered, nothing is applied. The cancellation leaves both operations in
    // place and the holiday adds no absence.
    year.corrections.altered = true;
    // This proposal is passed to show that it is neither applied nor listed while the stored file
    // is altered.
    const Correction p = correction("+U 12:00", 0);
    const AppliedCorrections a = applyCorrections({year}, Monday.addDays(-1), Sunday, Monday, Sunday, &p);
    QVERIFY(a.altered);
    QCOMPARE(a.ops.size(), size_t(2));
    QVERIFY(a.amend.added.empty() && a.amend.absences.empty() && a.effects.empty());
    QCOMPARE(a.lines.size(), size_t(2)); // listed, not applied; the proposal does not join
    QVERIFY(!a.lines[0].applied && !a.lines[1].applied);
    QCOMPARE(correctionText(a.lines[0]), u"Annullato l'ingresso delle 08:01:00"_qs);
}

void TestApplyCorrections::outsideTheWalkIsLeftOut()
{
    RecordedYear year;
    year.year = 2025;
    Correction early = correction("F 480", 1), late = correction("+U 18:00", 2);
    // Two days before Monday, which is one day before the walk starts at Monday.addDays(-1).
    early.day = Monday.addDays(-2);
    // Two days after Sunday, which is past the walk's end at Sunday.addDays(1).
    late.day = Sunday.addDays(2);
    year.corrections.entries = {early, late};
    const AppliedCorrections a = applyCorrections({year}, Monday.addDays(-1), Sunday.addDays(1), Monday, Sunday);
    QVERIFY(a.lines.empty() && a.amend.added.empty() && a.amend.absences.empty());
    // One in the walk but not the interval is weighed, not yet listed.
    late.day = Sunday.addDays(1);
    year.corrections.entries = {late};
    const AppliedCorrections b = applyCorrections({year}, Monday.addDays(-1), Sunday.addDays(1), Monday, Sunday);
    QCOMPARE(b.lines.size(), size_t(1));
    QVERIFY(!b.lines[0].listedOn.isValid());
    QCOMPARE(b.amend.added.size(), size_t(1));
}

QTEST_MAIN(TestApplyCorrections)
#include "tst_applycorrections.moc"
