// Corrections and absences as the timecard applies them: recorded operations
// in the attendance file, the administrator's corrections beside it.
#include "../FileBytes.h"
#include "SummaryFixture.h"
#include "archives/AttendanceArchive.h"
#include "archives/CorrectionFile.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"
#include "payroll/Timecards.h"
#include "payroll/Wording.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace orv;
using orvtest::CF;

namespace {

// Builds real attendance and correction files in a temporary folder, reads them back through
// readTimecard and buildMonthlySummary, and compares Friday 14 March 2025 as rendered text.
// record() appends operations to the year's attendance archive, and correct() appends corrections
// to the year's correction file. correct() has to run after record(), because a cancellation
// hashes the stored bytes of the record it names. The tests cover corrections in force, revoked
// and chained, an attendance file edited after a cancellation, a correction file with altered
// bytes, the listing with reasons, and corrections dated outside the interval that still change
// its days.
const QDate Friday(2025, 3, 14);
// Every read gets this fixed reading time, so results do not depend on the current clock.
const QDateTime Now(QDate(2025, 4, 30), QTime(12, 0), QTimeZone(QByteArrayLiteral("Europe/Rome")));

// "hh:mm I|U" on Friday, or "dd/mm/yyyy hh:mm I|U", separated by ";".
void record(const QString& folder, const QString& ops)
{
    AttendanceArchive archive(folder, CF, u"2025");
    QVERIFY(archive.open().ok());
    for (const QString& item : ops.split(u';', Qt::SkipEmptyParts)) {
        QStringList p = item.simplified().split(u' ');
        // An item with two fields has no date, so Friday's date is put in front. Every time gets
        // ":00" seconds appended.
        if (p.size() == 2)
            p.prepend(formatDate(Friday));
        QVERIFY(archive
                    .append(orvtest::operation(p[0], p[1] + QStringLiteral(":00"),
                                               p[2] == u"I" ? QStringLiteral("INGRESSO") : QStringLiteral("USCITA"),
                                               QStringLiteral("No"), QStringLiteral("Ufficio")))
                    .ok());
    }
}

// Friday's corrections: "A I|U hh:mm [+1]" added, "N <position>" cancelled,
// "G <code> h:mm" absence, "R <seq>" revoked; separated by ";". Another day's
// starts with "@dd/mm/yyyy".
void correct(const QString& folder, const QString& items)
{
    QString path;
    QVERIFY(CorrectionFile::fileName(folder, CF, 2025, path).ok());
    for (const QString& item : items.split(u';', Qt::SkipEmptyParts)) {
        QStringList p = item.simplified().split(u' ');
        Correction c;
        // Every correction carries the same time of making: the Monday after Friday, at 9:00.
        c.made = QDateTime(QDate(2025, 3, 17), QTime(9, 0));
        c.day = Friday;
        if (p[0].startsWith(u'@'))
            c.day = parseDate(p.takeFirst().mid(1));
        c.reason = QStringLiteral("Motivo");
        // The kind is the letter's Latin-1 code cast to CorrectionKind, so the letters A, N, G and
        // R have to equal the enum's values.
        c.kind = CorrectionKind(p[0][0].toLatin1());
        const auto minutes = [](const QString& t) {
            // "8:00" gives 480 and "06:00" gives 360.
            return t.section(u':', 0, 0).toInt() * 60 + t.section(u':', 1, 1).toInt();
        };
        if (p[0] == u"A") {
            c.entry = p[1] == u"I";
            c.minuteOfDay = minutes(p[2]);
            // Any fourth token, such as "+1", puts the time on the following day.
            c.nextDay = p.size() > 3;
        } else if (p[0] == u"N") {
            // The position is a zero-based index over every record in the year's file, not only
            // Friday's.
            c.position = p[1].toInt();
            AttendanceArchive archive(folder, CF, u"2025");
            QVERIFY(archive.open().ok());
            std::vector<AttendanceRecord> all;
            QVERIFY(archive.readAll(all).ok());
            // Hashing the record's full AttendanceRecord::Size bytes ties the cancellation to that
            // exact record. Any later change to those bytes breaks the match.
            c.operationHash = CorrectionFile::operationHash(all[size_t(c.position)].data(), AttendanceRecord::Size);
        } else if (p[0] == u"G") {
            c.code = p[1].toInt();
            c.minutes = minutes(p[2]);
        } else {
            c.target = p[1].toInt();
        }
        QVERIFY(CorrectionFile::append(path, c).ok());
    }
}

// Friday as the timecard shows it: "date[*] spans|worked|night|absences|flags".
QString friday(const TimecardResult& r)
{
    // Only the first day is read, so callers ask for a Friday-only card or rely on Friday being
    // first.
    const WorkDay& d = r.card.days.front();
    QStringList absent;
    // Slot i holds the minutes for absence code i+1, so "G 1" lands in slot 0 and is named by
    // absenceName(1).
    for (int i = 0; i < AbsenceCodeCount; ++i)
        if (d.minutes.absent[size_t(i)])
            absent << absenceName(i + 1) + u' ' + durationText(d.minutes.absent[size_t(i)]);
    // "*" follows the date when the day is marked corrected. Empty fields stay empty between the
    // bars, as in "14/03* |0:00|0:00|Ferie 8:00|".
    return d.date.toString(QStringLiteral("dd/MM")) + (d.corrected ? QStringLiteral("* ") : QStringLiteral(" ")) +
           daySpansText(r.card, d) + u'|' + durationText(d.minutes.worked) + u'|' + durationText(d.minutes.night) +
           u'|' + absent.join(QStringLiteral(", ")) + u'|' + dayFlagsText(d.flags);
}

} // namespace

class TestCorrectedTimecard : public QObject {
    Q_OBJECT
private slots:
    void applied_data();
    void applied();
    void attendanceChangedUnderneath();
    void alteredFileIsShownNotApplied();
    void listedWithTheirReasons();
    void changesOfTheDaysShown_data();
    void changesOfTheDaysShown();
};

void TestCorrectedTimecard::applied_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("corrections");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing corrected") << "08:00 I"
                                       << ""
                                       << "14/03 08:00-?|0:00|0:00||Uscita mancante";
    QTest::newRow("forgotten exit added") << "08:00 I"
                                          << "A U 17:00"
                                          << "14/03* 08:00-17:00|9:00|0:00||";
    QTest::newRow("forgotten entry added") << "17:00 U"
                                           << "A I 08:30"
                                           << "14/03* 08:30-17:00|8:30|0:00||";
    // From 22:00 to 06:00 the next day is 8 hours, all of them counted as night.
    QTest::newRow("night exit on the next day") << "22:00 I"
                                                << "A U 06:00 +1"
                                                << "14/03* 22:00-06:00|8:00|8:00||";
    // The added 13:00 entry pairs with the recorded 17:00 exit, while the 12:00 exit closes the
    // morning.
    QTest::newRow("added beside recorded ones") << "08:00 I;12:00 U;17:00 U"
                                                << "A I 13:00"
                                                << "14/03* 08:00-12:00  13:00-17:00|8:00|0:00||";
    // Position 1 is the 08:01 entry. Without it, 08:00 pairs with 17:00.
    QTest::newRow("duplicate badge cancelled") << "08:00 I;08:01 I;17:00 U"
                                               << "N 1"
                                               << "14/03* 08:00-17:00|9:00|0:00||";
    // Cancelling the 12:00 entry leaves 08:00 with no exit, because the next operation is the
    // 13:00 entry. Only 13:00-17:00 counts.
    QTest::newRow("wrong button cancelled") << "08:00 I;12:00 I;13:00 I;17:00 U"
                                            << "N 1"
                                            << "14/03* 08:00-?  13:00-17:00|4:00|0:00||Uscita mancante";
    QTest::newRow("absence on an empty day") << ""
                                             << "G 1 8:00"
                                             << "14/03* |0:00|0:00|Ferie 8:00|";
    QTest::newRow("absence on a half day") << "08:00 I;12:00 U"
                                           << "G 3 4:00"
                                           << "14/03* 08:00-12:00|4:00|0:00|Permesso retribuito 4:00|";
    QTest::newRow("two absences") << ""
                                  << "G 2 4:00;G 6 4:00"
                                  << "14/03* |0:00|0:00|Malattia 4:00, Infortunio 4:00|";
    QTest::newRow("added exit revoked") << "08:00 I"
                                        << "A U 17:00;R 1"
                                        << "14/03* 08:00-?|0:00|0:00||Uscita mancante";
    // Revoking seq 1 and then adding a new exit replaces 17:00 with 16:00.
    QTest::newRow("correction corrected") << "08:00 I"
                                          << "A U 17:00;R 1;A U 16:00"
                                          << "14/03* 08:00-16:00|8:00|0:00||";
    // Seq 3 revokes seq 2, which restores the exit added by seq 1.
    QTest::newRow("revocation revoked") << "08:00 I"
                                        << "A U 17:00;R 1;R 2"
                                        << "14/03* 08:00-17:00|9:00|0:00||";
    // With the cancellation revoked, the 08:01 entry is back. 08:00 stays open, and 08:01-17:00
    // gives 8:59.
    QTest::newRow("cancellation revoked") << "08:00 I;08:01 I;17:00 U"
                                          << "N 1;R 1"
                                          << "14/03* 08:00-?  08:01-17:00|8:59|0:00||Uscita mancante";
    QTest::newRow("absence revoked") << ""
                                     << "G 1 8:00;R 1"
                                     << "14/03* |0:00|0:00||";
}

void TestCorrectedTimecard::applied()
{
    QFETCH(QString, ops);
    QFETCH(QString, corrections);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    orvtest::rossiCard(folder);
    record(folder, ops);
    correct(folder, corrections);
    // This snapshot of the attendance file is taken before any read, so it can be compared
    // afterwards.
    const QByteArray rpd = orvtest::bytesOf(folder + CF + QStringLiteral("_2025.rpd"));

    const TimecardResult r = readTimecard(folder, CF, Friday, Friday, Now);
    QVERIFY(r.status.ok());
    QCOMPARE(friday(r), shown);
    QVERIFY(!r.correctionsAltered);
    QCOMPARE(r.unmatchedCancels, 0);
    // The month's totals follow the corrected days.
    const TimecardResult month = readTimecard(folder, CF, QDate(2025, 3, 1), QDate(2025, 3, 31), Now);
    // Only Friday has operations or corrections in March, so the month's totals equal Friday's.
    QCOMPARE(month.card.totals.minutes.worked, r.card.days.front().minutes.worked);
    QCOMPARE(month.card.totals.minutes.absentTotal(), r.card.days.front().minutes.absentTotal());
    QCOMPARE(month.card.totals.anomalyDays, r.card.days.front().hasAnomaly() ? 1 : 0);
    // What the clock-in wrote is never touched.
    if (!ops.isEmpty())
        QCOMPARE(orvtest::bytesOf(folder + CF + QStringLiteral("_2025.rpd")), rpd);

    // The monthly summary and "Presenti ora" read the same corrections.
    const MonthlyResult monthly = buildMonthlySummary(folder, 2025, 3, Now);
    QCOMPARE(monthly.rows.size(), size_t(1));
    // The summary has to agree with the month's timecard, corrections included.
    QCOMPARE(monthly.rows.front().totals.minutes.worked, month.card.totals.minutes.worked);
    QCOMPARE(monthly.rows.front().totals.minutes.absent, month.card.totals.minutes.absent);
}

void TestCorrectedTimecard::attendanceChangedUnderneath()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    record(folder, QStringLiteral("08:00 I;08:01 I;17:00 U"));
    correct(folder, QStringLiteral("N 1"));
    // Someone edits the attendance file outside the program: the operation in
    // that place is no longer the one cancelled, so the cancellation waits.
    const QString rpd = folder + CF + QStringLiteral("_2025.rpd");
    QByteArray bytes = orvtest::bytesOf(rpd);
    // The offset lands inside the second record, position 1, which is the one cancelled, so its
    // hash no longer matches.
    bytes.replace(AttendanceRecord::Size + 259, 1, "X"); // inside its note
    orvtest::putFile(rpd, bytes);

    const TimecardResult r = readTimecard(folder, CF, Friday, Friday, Now);
    // The cancellation is not applied, so 08:01 stays and pairs with 17:00 as in the revoked case.
    // The day is still marked.
    QCOMPARE(friday(r), QStringLiteral("14/03* 08:00-?  08:01-17:00|8:59|0:00||Uscita mancante"));
    QCOMPARE(r.unmatchedCancels, 1);
    QCOMPARE(r.corrections.size(), size_t(1));
    QVERIFY(!r.corrections.front().applied);
    // Named by what can still be said of it: its day.
    QCOMPARE(correctionText(r.corrections.front()),
             QStringLiteral("Annullata un'operazione del 14/03/2025 (non più presente: il file delle presenze è "
                            "cambiato)"));
}

void TestCorrectedTimecard::alteredFileIsShownNotApplied()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    orvtest::rossiCard(folder);
    record(folder, QStringLiteral("08:00 I"));
    correct(folder, QStringLiteral("A U 17:00;G 1 1:00"));
    const QString cor = folder + CF + QStringLiteral("_2025.cor");
    QByteArray bytes = orvtest::bytesOf(cor);
    // Changing the first "17:00" in the correction file's bytes is enough for the whole file to be
    // reported as altered.
    bytes.replace(bytes.indexOf("17:00"), 5, "19:00");
    orvtest::putFile(cor, bytes);

    const TimecardResult r = readTimecard(folder, CF, Friday, Friday, Now);
    QVERIFY(r.correctionsAltered);
    // Neither the added exit nor the absence applies, yet the day still carries "*".
    QCOMPARE(friday(r), QStringLiteral("14/03* 08:00-?|0:00|0:00||Uscita mancante"));
    QCOMPARE(r.corrections.size(), size_t(2));
    for (const CorrectionLine& l : r.corrections)
        QVERIFY(!l.applied);
    const MonthlyResult monthly = buildMonthlySummary(folder, 2025, 3, Now);
    // The summary names the employee whose correction file is altered.
    QCOMPARE(monthly.altered, QStringList{QStringLiteral("ROSSI MARIO")});
}

void TestCorrectedTimecard::listedWithTheirReasons()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    record(folder, QStringLiteral("08:00 I;08:01 I;17:00 U;17/03/2025 08:00 I"));
    // Seq 3 revokes seq 2, so the added 18:00 exit is not in force, while the holiday of seq 4 is.
    correct(folder, QStringLiteral("N 1;A U 18:00;R 2;G 1 8:00"));
    const TimecardResult r = readTimecard(folder, CF, QDate(2025, 3, 1), QDate(2025, 3, 31), Now);
    QStringList lines;
    for (const CorrectionLine& l : r.corrections)
        lines << QStringLiteral("%1 %2 %3|%4|%5|%6")
                     .arg(l.day.toString(QStringLiteral("dd/MM")))
                     .arg(l.seq)
                     .arg(correctionText(l), l.reason)
                     .arg(l.inForce)
                     .arg(l.applied);
    QCOMPARE(lines, (QStringList{
                        QStringLiteral("14/03 1 Annullato l'ingresso delle 08:01:00|Motivo|1|1"),
                        QStringLiteral("14/03 2 Aggiunta uscita alle 18:00|Motivo|0|0"),
                        QStringLiteral("14/03 3 Revocata la correzione n. 2 (Aggiunta uscita alle 18:00)|Motivo|1|1"),
                        QStringLiteral("14/03 4 Ferie 8:00|Motivo|1|1"),
                    }));
    // A correction after the interval's days is not listed; the day is marked.
    const TimecardResult other = readTimecard(folder, CF, QDate(2025, 3, 17), QDate(2025, 3, 17), Now);
    QVERIFY(other.corrections.empty());
    QVERIFY(!other.card.days.front().corrected);
}

// Every day shown that a correction changes carries "*", and a correction
// dated outside the interval that changes one is listed under it, however
// far its own day lies from it.
void TestCorrectedTimecard::changesOfTheDaysShown_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("corrections");
    QTest::addColumn<QString>("interval"); // "dd/mm/yyyy-dd/mm/yyyy"
    QTest::addColumn<QString>("marked");   // the days with "*"
    QTest::addColumn<QStringList>("listed");

    // The exit dated 1 April closes the 31 March night. It is therefore listed under 31/03, shown
    // with its own date.
    QTest::newRow("exit on the 1st closes the last night")
        << "31/03/2025 22:00 I"
        << "@01/04/2025 A U 06:00"
        << "01/03/2025-31/03/2025"
        << "31/03" << QStringList{"31/03 01/04 Aggiunta uscita alle 06:00 (con effetto sul 31/03/2025)"};
    QTest::newRow("cancellation on the 1st reopens the last night")
        << "31/03/2025 22:00 I;01/04/2025 06:00 U"
        << "@01/04/2025 N 1"
        << "01/03/2025-31/03/2025"
        << "31/03" << QStringList{"31/03 01/04 Annullata l'uscita delle 06:00:00 (con effetto sul 31/03/2025)"};
    // An absence on 1 April changes only 1 April, which lies outside March.
    QTest::newRow("absence on the 1st changes nothing shown") << "31/03/2025 22:00 I;01/04/2025 06:00 U"
                                                              << "@01/04/2025 G 1 8:00"
                                                              << "01/03/2025-31/03/2025"
                                                              << "" << QStringList{};
    // Once revoked, the exit has no effect, so nothing is marked or listed.
    QTest::newRow("exit added and revoked on the 1st") << "31/03/2025 22:00 I"
                                                       << "@01/04/2025 A U 06:00;@01/04/2025 R 1"
                                                       << "01/03/2025-31/03/2025"
                                                       << "" << QStringList{};
    // Closing Monday's open entry with the added exit changes Friday. The correction is therefore
    // listed under 14/03, though it is dated 10/03.
    QTest::newRow("exit on Monday, before the interval, gives Friday overtime")
        << "10/03/2025 08:00 I;11/03/2025 08:00 I;11/03/2025 18:00 U;12/03/2025 08:00 I;12/03/2025 18:00 U;"
           "13/03/2025 08:00 I;13/03/2025 18:00 U;08:00 I;12:00 U"
        << "@10/03/2025 A U 18:00"
        << "14/03/2025-14/03/2025"
        << "14/03" << QStringList{"14/03 10/03 Aggiunta uscita alle 18:00 (con effetto sul 14/03/2025)"};
    // The added exit closes the 13 March night, so both days carry "*". The line is still listed
    // only once, under its own day.
    QTest::newRow("exit inside the interval marks the night before too")
        << "13/03/2025 22:00 I"
        << "A U 06:00"
        << "01/03/2025-31/03/2025"
        << "13/03,14/03" << QStringList{"14/03 14/03 Aggiunta uscita alle 06:00"};
    // A correction stored in the 2026 file still changes 31 December 2025.
    QTest::newRow("exit on the 1st of the next year")
        << "31/12/2025 22:00 I"
        << "@01/01/2026 A U 06:00"
        << "01/12/2025-31/12/2025"
        << "31/12" << QStringList{"31/12 01/01 Aggiunta uscita alle 06:00 (con effetto sul 31/12/2025)"};
}

void TestCorrectedTimecard::changesOfTheDaysShown()
{
    QFETCH(QString, ops);
    QFETCH(QString, corrections);
    QFETCH(QString, interval);
    QFETCH(QString, marked);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    orvtest::rossiCard(folder);
    record(folder, ops);
    // The next year's corrections go to the next year's file.
    for (const QString& item : corrections.split(u';')) {
        // Characters 7 to 10 of "@dd/mm/yyyy" are the year. Items without a date belong to 2025.
        const int year = item.startsWith(u'@') ? item.mid(7, 4).toInt() : 2025;
        if (year == 2025) {
            correct(folder, item);
            continue;
        }
        // This correction is built by hand for the next year's file: an exit at minute 360, 6:00,
        // on the parsed day.
        Correction c;
        c.made = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
        c.day = parseDate(item.section(u' ', 0, 0).mid(1));
        c.reason = QStringLiteral("Motivo");
        c.entry = false;
        c.minuteOfDay = 6 * 60;
        QString path;
        // fileName gives the path of that year's correction file, which is separate from 2025's.
        QVERIFY(CorrectionFile::fileName(folder, CF, year, path).ok());
        QVERIFY(CorrectionFile::append(path, c).ok());
    }
    const TimecardResult r =
        readTimecard(folder, CF, parseDate(interval.section(u'-', 0, 0)), parseDate(interval.section(u'-', 1, 1)), Now);
    QVERIFY(r.status.ok());
    QStringList days;
    for (const WorkDay& d : r.card.days)
        if (d.corrected)
            days << d.date.toString(QStringLiteral("dd/MM"));
    QCOMPARE(days.join(u','), marked);
    QStringList lines;
    for (const CorrectionLine& l : r.corrections)
        lines << l.listedOn.toString(QStringLiteral("dd/MM")) + u' ' + l.day.toString(QStringLiteral("dd/MM")) + u' ' +
                     correctionText(l);
    QCOMPARE(lines, listed);
}

QTEST_GUILESS_MAIN(TestCorrectedTimecard)
#include "tst_corrections.moc"
