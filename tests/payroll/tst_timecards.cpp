// Worked hours read from real files: the timecard across a year's edge, the
// monthly summary of every card and the list of who is at work now.
#include "FileBytes.h"
#include "SummaryFixture.h"
#include "TestFolder.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"
#include "payroll/Timecards.h"
#include "payroll/Wording.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace orv;

namespace {

// "dd/mm/yyyy hh:mm:ss OPERAZIONE" for one employee, appended to the year file of each date.
void record(const QString& folder, const QString& cf, const QString& surname, const QStringList& ops)
{
    // Each text is split on single blanks into a date, a time, an operation and an optional
    // canteen value, which defaults to "No".
    for (const QString& text : ops) {
        const QStringList p = text.split(u' ');
        // The fifth value is the same for every operation recorded here.
        AttendanceRecord r = orvtest::operation(p[0], p[1], p[2], p.value(3, QStringLiteral("No")), u"Magazzino"_qs);
        r.set(Att::CodFisc, cf);
        r.set(Att::Cognome, surname);
        // The last four characters of the date pick the year file, so operations of different
        // years go to different files; the archive is opened anew for each operation.
        AttendanceArchive a(folder, cf, p[0].right(4));
        // A failed check here ends only this helper, though the test is still marked failed.
        QVERIFY(a.open());
        QVERIFY(a.append(r));
    }
}

// Appends one employee card. Cards are numbered in the order they are appended, starting from 1,
// as the monthly summary's card labels show; empty hiring and expiry dates are written as they
// are.
void card(const QString& folder, const QString& surname, const QString& name, const QString& cf,
          const QString& hired = {}, const QString& expires = {})
{
    EmployeeArchive a(folder);
    QVERIFY(a.open());
    EmployeeRecord c;
    c.set(Emp::Cognome, surname);
    c.set(Emp::Nome, name);
    c.set(Emp::CodFisc, cf);
    c.set(Emp::Assunzione, hired);
    c.set(Emp::Scadenza, expires);
    QVERIFY(a.append(c));
}

// Gives the moments passed as the readers' `now`, taken on Rome's clock.
QDateTime rome(const QDate& d, const QTime& t) { return QDateTime(d, t, QTimeZone("Europe/Rome")); }

const QString Verdi = QStringLiteral("VRDNNA85C41F205X");
const QString Bianchi = QStringLiteral("BNCLCU70A01F205Z");

} // namespace

class TestTimecards : public QObject {
    Q_OBJECT
private slots:
    void timecardAcrossNewYear();
    void unreadableOperationsAreCounted();
    void fieldsAsAnotherProgramWritesThem_data();
    void fieldsAsAnotherProgramWritesThem();
    void monthlySummary();
    void timecardNamesTheCard();
    void timecardExport();
    void fileNames_data();
    void fileNames();
    void presentNow_data();
    void presentNow();
};

void TestTimecards::timecardAcrossNewYear()
{
    orvtest::ProgramFolderFixture dir;
    // Two night shifts: one crosses into 2024 from the evening before it begins, and one crosses
    // out of it into 2025.
    record(dir.path(), orvtest::CF, u"ROSSI"_qs,
           {"31/12/2023 22:00:00 INGRESSO", "01/01/2024 06:00:00 USCITA", "31/12/2024 22:00:00 INGRESSO",
            "01/01/2025 06:00:00 USCITA"});
    // Long after the interval, so no open entry could count as in service.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
    TimecardResult r = readTimecard(dir.path(), orvtest::CF, QDate(2024, 1, 1), QDate(2024, 12, 31), now);
    QVERIFY(r.status);
    // 2024 is a leap year, so the timecard has a day for each of its 366 days.
    QCOMPARE(r.card.days.size(), size_t(366));
    QCOMPARE(r.card.totals.minutes.worked, 8 * 60); // the shift into 2024 is December's, the one out counts
    QCOMPARE(r.card.totals.anomalyDays, 0);
    // The last day's shift ends in 2025, so its exit is read from the next year's file.
    QCOMPARE(daySpansText(r.card, r.card.days.back()), u"22:00-06:00"_qs);
    QCOMPARE(r.employee, u"ROSSI MARIO"_qs);

    // A year without files reads as an empty timecard and leaves no file behind.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    // 2022 has no year file at all.
    r = readTimecard(dir.path(), orvtest::CF, QDate(2022, 3, 1), QDate(2022, 3, 31), now);
    QVERIFY(r.status);
    QCOMPARE(r.card.days.size(), size_t(31));
    // With nothing read, no name is found.
    QCOMPARE(r.employee, QString());
    // The folder's file list taken before this read must still be the same, so reading creates no
    // file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);

    // A fiscal code that cannot name a file reads nothing.
    QCOMPARE(readTimecard(dir.path(), u"../../ETC/PASSWD"_qs, QDate(2024, 1, 1), QDate(2024, 1, 2), now).status.error,
             IoError::BadName);
}

void TestTimecards::unreadableOperationsAreCounted()
{
    orvtest::ProgramFolderFixture dir;
    // Of these five, the second has an impossible date and the third an impossible hour; the
    // fourth is an exit with the canteen and the last is an operation the timecard does not know.
    record(dir.path(), orvtest::CF, u"ROSSI"_qs,
           {"04/03/2024 08:00:00 INGRESSO", "31/02/2024 09:00:00 INGRESSO", "04/03/2024 25:00:00 USCITA",
            "04/03/2024 12:00:00 USCITA Sì", "04/03/2024 13:00:00 PAUSA"});
    const TimecardResult r =
        readTimecard(dir.path(), orvtest::CF, QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2025, 1, 1), {}));
    // Only the two with an impossible date or time count as unreadable; the unknown operation is
    // read and flagged instead.
    QCOMPARE(r.unreadable, qint64(2));
    // Index 3 is 04/03, since the interval starts on the 1st.
    const WorkDay& d = r.card.days[3];
    // Both unreadable records are dropped, so the 08:00 entry pairs with the 12:00 exit.
    QCOMPARE(daySpansText(r.card, d), u"08:00-12:00"_qs);
    QCOMPARE(d.meal, true);
    // The unknown operation adds only a flag to its day.
    QCOMPARE(dayFlagsText(d.flags), u"Operazione non riconosciuta"_qs);
}

// The common fields are read straight from their bytes; fields with blanks
// around, a length byte past the capacity or stray spare bytes must read as
// the program's trimmed, clamped text does.
void TestTimecards::fieldsAsAnotherProgramWritesThem_data()
{
    QTest::addColumn<int>("field");        // of the 08:00 entry, followed by an exit at 12:00
    QTest::addColumn<QByteArray>("bytes"); // length byte first
    QTest::addColumn<QString>("day");      // spans|meals|flags
    QTest::addColumn<qint64>("unreadable");
    // Expected when the field reads as the program wrote it: the span, no meal and no flags.
    const QString worked = QStringLiteral("08:00-12:00|0|");
    // Expected when the entry's time cannot be read: the exit stands alone and the entry counts as
    // unreadable.
    const QString noEntry = QStringLiteral("?-12:00|0|Ingresso mancante");
    // clang-format off
    QTest::newRow("time") << int(Att::Ore) << QByteArray("\x08" "08:00:00") << worked << qint64(0);
    // A length byte past the field's capacity is clamped to it, so all eight characters are read.
    QTest::newRow("time, length past capacity") << int(Att::Ore) << QByteArray("\xC8" "08:00:00") << worked << qint64(0);
    // With length seven the time reads as 8:00:00, which lacks the two-digit hour, so the record
    // is unreadable.
    QTest::newRow("time, short") << int(Att::Ore) << QByteArray("\x07" "8:00:00 ") << noEntry << qint64(1);
    QTest::newRow("time, blank inside") << int(Att::Ore) << QByteArray("\x08" "08:00:0 ") << noEntry << qint64(1);
    QTest::newRow("time, letter") << int(Att::Ore) << QByteArray("\x08" "08:0a:00") << noEntry << qint64(1);
    QTest::newRow("time, hour 24") << int(Att::Ore) << QByteArray("\x08" "24:00:00") << noEntry << qint64(1);
    QTest::newRow("time, minute 60") << int(Att::Ore) << QByteArray("\x08" "08:60:00") << noEntry << qint64(1);
    QTest::newRow("time, dots") << int(Att::Ore) << QByteArray("\x08" "08.00.00") << noEntry << qint64(1);
    QTest::newRow("time, ? for a digit") << int(Att::Ore) << QByteArray("\x08" "0?:00:00") << noEntry << qint64(1);
    QTest::newRow("time, ; for a digit") << int(Att::Ore) << QByteArray("\x08" "08:00:0;") << noEntry << qint64(1);
    // Trimmed, this is an unknown operation. The day is flagged and the exit finds no entry, yet
    // the record is not counted as unreadable.
    QTest::newRow("entry with blanks") << int(Att::Operazione) << QByteArray("\x08" " INGRESS") << QStringLiteral("?-12:00|0|Ingresso mancante, Operazione non riconosciuta") << qint64(0);
    // Clamped to eight characters, the whole word is read.
    QTest::newRow("entry, length past capacity") << int(Att::Operazione) << QByteArray("\xFF" "INGRESSO") << worked << qint64(0);
    // Trimmed, the 08:00 record becomes an exit, which leaves two exits without entries, flagged
    // once for the day.
    QTest::newRow("exit with blanks") << int(Att::Operazione) << QByteArray("\x08" " USCITA ") << QStringLiteral("?-08:00  ?-12:00|0|Ingresso mancante") << qint64(0);
    // The length byte stops the read at six characters, so the spare bytes after it are ignored.
    QTest::newRow("exit, stray spare bytes") << int(Att::Operazione) << QByteArray("\x06" "USCITAxy") << QStringLiteral("?-08:00  ?-12:00|0|Ingresso mancante") << qint64(0);
    // Operations are matched only as written in capitals.
    QTest::newRow("entry in lower case") << int(Att::Operazione) << QByteArray("\x08" "ingresso") << QStringLiteral("?-12:00|0|Ingresso mancante, Operazione non riconosciuta") << qint64(0);
    // This two-byte value marks a meal, also when the length byte is past capacity. Cut to one
    // byte by its length, or spelled as in the last row, it marks none.
    QTest::newRow("canteen") << int(Att::Mensa) << QByteArray("\x02" "S\xEC") << QStringLiteral("08:00-12:00|1|") << qint64(0);
    QTest::newRow("canteen, length one") << int(Att::Mensa) << QByteArray("\x01" "S\xEC") << worked << qint64(0);
    QTest::newRow("canteen, length past capacity") << int(Att::Mensa) << QByteArray("\x09" "S\xEC") << QStringLiteral("08:00-12:00|1|") << qint64(0);
    QTest::newRow("canteen unaccented") << int(Att::Mensa) << QByteArray("\x02" "Si") << worked << qint64(0);
    // clang-format on
}

void TestTimecards::fieldsAsAnotherProgramWritesThem()
{
    QFETCH(int, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, day);
    QFETCH(qint64, unreadable);
    orvtest::ProgramFolderFixture dir;
    // This is the entry whose field each row overwrites. Its canteen value is "No", so a meal can
    // come only from the row's bytes.
    AttendanceRecord entry = orvtest::operation(u"04/03/2024"_qs, u"08:00:00"_qs, u"INGRESSO"_qs, u"No"_qs, {});
    entry.set(Att::CodFisc, orvtest::CF);
    // The field's offset and width within the record's bytes.
    const FieldDef def = AttendanceView::def(Att::Field(field));
    // Each row supplies the whole field, its length byte included.
    QCOMPARE(bytes.size(), def.width);
    // The bytes are written straight into the record at the field's offset.
    std::copy(bytes.begin(), bytes.end(), entry.data() + def.offset);
    AttendanceArchive a(dir.path(), orvtest::CF, u"2024");
    QVERIFY(a.open());
    QVERIFY(a.append(entry));
    // The closing exit at 12:00 that the entry should pair with.
    QVERIFY(a.append(orvtest::operation(u"04/03/2024"_qs, u"12:00:00"_qs, u"USCITA"_qs, u"No"_qs, {})));
    a.close();
    // A one-day interval, so days[0] is 04/03 and is the only day.
    const TimecardResult r =
        readTimecard(dir.path(), orvtest::CF, QDate(2024, 3, 4), QDate(2024, 3, 4), QDateTime(QDate(2025, 1, 1), {}));
    const WorkDay& d = r.card.days[0];
    // Joined in the same "spans|meals|flags" form as the expected column.
    QCOMPARE(daySpansText(r.card, d) + u'|' + QString::number(d.meal) + u'|' + dayFlagsText(d.flags), day);
    QCOMPARE(r.unreadable, unreadable);
}

// Joins the employee label, the days worked, the five durations, the meals and the anomaly days
// with "|". The five-argument arg fills %3 to %7 in one call.
QString monthlyRowText(const QString& who, const TimecardTotals& t)
{
    const PayMinutes& m = t.minutes;
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(who)
        .arg(t.daysWorked)
        .arg(durationText(m.worked), durationText(m.ordinary), durationText(m.overtime), durationText(m.night),
             durationText(m.festive))
        .arg(t.meals)
        .arg(t.anomalyDays);
}

void TestTimecards::monthlySummary()
{
    orvtest::ProgramFolderFixture dir;
    // This code gets a second card further down; the summary lists it once, under this first
    // card's name.
    card(dir.path(), u"Verdi"_qs, u"Anna"_qs, Verdi);
    // A contract running through March with no attendance, so it is listed with every figure at
    // zero.
    card(dir.path(), u"Bianchi"_qs, u"Luca"_qs, Bianchi, u"01/01/2020"_qs, u"31/12/2030"_qs);
    card(dir.path(), u"Neri"_qs, u"Ugo"_qs, u"NRI/UGO"_qs, u"01/01/2020"_qs, u"31/12/2030"_qs);   // cannot name a file
    card(dir.path(), u"Gialli"_qs, u"Eva"_qs, u"GLL EVA"_qs, u"01/01/2010"_qs, u"31/12/2015"_qs); // nor, long gone
    card(dir.path(), u"ROSSI"_qs, u"MARIO"_qs, orvtest::CF);
    // The contract is over before March and the attendance is only in April, so this card is not
    // listed.
    card(dir.path(), u"Zanetti"_qs, u"Ivo"_qs, u"ZNTVIO70A01F205K"_qs, u"01/01/2020"_qs, u"29/02/2024"_qs);
    // Hired in mid-March with no expiry, so it is listed with zeros though there is no attendance.
    card(dir.path(), u"Àlvarez"_qs, u"Pia"_qs, u"LVRPIA90A41F205Q"_qs, u"15/03/2024"_qs, QString());
    // The contract ended years before, so this card is not listed.
    card(dir.path(), u"Àlvarez"_qs, u"Rita"_qs, u"LVRRTI60A41F205Q"_qs, u"01/01/2010"_qs, u"31/12/2019"_qs);
    card(dir.path(), u"Verdi"_qs, u"Anna Maria"_qs, Verdi);
    // The contract starts in April, so this card is not listed.
    card(dir.path(), u"Mori"_qs, u"Lia"_qs, u"MROLIA80A41F205J"_qs, u"01/04/2024"_qs, u"31/12/2024"_qs);
    // A March day of 08:00-16:30 with the canteen, an entry on 04/03 never closed, and April
    // operations that fall outside the month: 1 day, 8:30, one meal, one anomaly day.
    record(dir.path(), Verdi, u"Verdi"_qs,
           {"01/03/2024 08:00:00 INGRESSO Sì", "01/03/2024 16:30:00 USCITA Sì", "04/03/2024 08:00:00 INGRESSO",
            "01/04/2024 08:00:00 INGRESSO", "01/04/2024 17:00:00 USCITA"});
    // Easter Sunday night into Easter Monday: a holiday on both sides of midnight.
    record(dir.path(), orvtest::CF, u"ROSSI"_qs,
           {"29/02/2024 22:00:00 INGRESSO", "01/03/2024 06:00:00 USCITA", "31/03/2024 22:00:00 INGRESSO",
            "01/04/2024 06:00:00 USCITA"});
    // Attendance only in April, after this contract ended.
    record(dir.path(), u"ZNTVIO70A01F205K"_qs, u"Zanetti"_qs,
           {"02/04/2024 08:00:00 INGRESSO", "02/04/2024 12:00:00 USCITA"});

    // Each phase is noted once, in the order it first comes.
    QList<MonthlyProgress::Phase> phases;
    const MonthlyResult r = buildMonthlySummary(dir.path(), 2024, 3, rome(QDate(2024, 5, 1), QTime(9, 0)), {},
                                                [&](const MonthlyProgress& p) {
                                                    if (phases.isEmpty() || phases.last() != p.phase)
                                                        phases << p.phase;
                                                    // Returning true lets the summary go on.
                                                    return true;
                                                });
    QVERIFY(r.status);
    QVERIFY(!r.cancelled);
    // Cards are read before hours.
    QCOMPARE(phases, (QList{MonthlyProgress::Phase::Cards, MonthlyProgress::Phase::Hours}));
    // One card is skipped: of the two whose code cannot name a file, the one long gone is not
    // counted.
    QCOMPARE(r.skipped, 1);
    QStringList rows;
    for (const MonthlyRow& m : r.rows)
        rows << monthlyRowText(m.cognome + u' ' + m.nome + u' ' + m.codFisc, m.totals);
    // Listed: attendance in March or a contract in force in it; Italian order; a code once.
    QCOMPARE(rows, (QStringList{"Àlvarez Pia LVRPIA90A41F205Q|0|0:00|0:00|0:00|0:00|0:00|0|0",
                                "Bianchi Luca " + Bianchi + "|0|0:00|0:00|0:00|0:00|0:00|0|0",
                                "ROSSI MARIO " + orvtest::CF + "|1|8:00|8:00|0:00|8:00|8:00|0|0",
                                "Verdi Anna " + Verdi + "|1|8:30|8:30|0:00|0:00|0:00|1|1"}));
    // The sums of the listed rows: 1 + 1 days and 8:00 + 8:30 worked, with the night and holiday
    // hours from one row and the meal and anomaly from the other. The night shift begun on 29/02
    // belongs to February and adds nothing.
    QCOMPARE(monthlyRowText(u"Totale"_qs, r.total), u"Totale|2|16:30|16:30|0:00|8:00|8:00|1|1"_qs);
    QCOMPARE(r.shared.size(), size_t(1));
    QCOMPARE(r.shared[0].codFisc, Verdi);
    // Each card is labelled with its place in append order, here the first and the ninth card
    // appended.
    QCOMPARE(r.shared[0].cards, (QStringList{"Verdi Anna (scheda n. 1)", "Verdi Anna Maria (scheda n. 9)"}));
    QVERIFY(sharedCodesNotice(r.shared).contains(
        u"- VRDNNA85C41F205X: Verdi Anna (scheda n. 1), Verdi Anna Maria (scheda n. 9)"_qs));
    // A listed employee with no attendance leaves no year file behind.
    QVERIFY(!QFile::exists(dir.file(Bianchi + "_2024.rpd")));
    // May: Verdi's file is there but holds nothing of May, so no row and no word about her two cards.
    const MonthlyResult may = buildMonthlySummary(dir.path(), 2024, 5, rome(QDate(2024, 6, 1), QTime(9, 0)));
    QVERIFY(may.status);
    for (const MonthlyRow& m : may.rows)
        QVERIFY(m.codFisc != Verdi);
    QVERIFY(may.shared.empty());

    // The export: a row per employee and the grand total, whose every figure is its column's sum.
    const Table t = monthlyTable(r, 2024, 3);
    // One more row than employees, for the total.
    QCOMPARE(t.rows.size(), r.rows.size() + 1);
    QCOMPARE(t.rows.back()[0].text, u"Totale"_qs);
    // The columns from index 3 on are summed; the first three are left out.
    for (size_t c = 3; c < t.columns.size(); ++c) {
        qint64 sum = 0;
        // i + 1 < size keeps the total row out of the sum.
        for (size_t i = 0; i + 1 < t.rows.size(); ++i)
            sum += t.rows[i][c].value;
        QCOMPARE(t.rows.back()[c].value, sum);
    }

    // Stopped from the progress: nothing listed.
    const MonthlyResult stopped =
        buildMonthlySummary(dir.path(), 2024, 3, rome(QDate(2024, 5, 1), QTime(9, 0)), {},
                            [](const MonthlyProgress& p) { return p.phase == MonthlyProgress::Phase::Cards; });
    // The callback returned false at the first progress of the hours phase, so the build stopped;
    // a stopped build lists nobody.
    QVERIFY(stopped.cancelled);
    QVERIFY(stopped.rows.empty());
}

void TestTimecards::timecardNamesTheCard()
{
    orvtest::ProgramFolderFixture dir;
    card(dir.path(), u"Verdi"_qs, u"Anna"_qs, Verdi);
    // The card's full name is reported, not just the surname written on the operations.
    card(dir.path(), u"ROSSI"_qs, u"MARIO LUIGI"_qs, orvtest::CF);
    record(dir.path(), orvtest::CF, u"ROSSI"_qs, {"04/03/2024 08:00:00 INGRESSO"});
    const QDateTime now = rome(QDate(2024, 6, 1), QTime(9, 0));
    QCOMPARE(readTimecard(dir.path(), orvtest::CF, QDate(2024, 3, 1), QDate(2024, 3, 31), now).employee,
             u"ROSSI MARIO LUIGI"_qs);
    // This code has no operations here, yet the name still comes from its card.
    QCOMPARE(readTimecard(dir.path(), Verdi, QDate(2024, 3, 1), QDate(2024, 3, 31), now).employee, u"Verdi Anna"_qs);
    // No card: the name written on the operations.
    QCOMPARE(readTimecard(dir.path(), Verdi.left(15) + u'Y', QDate(2024, 3, 1), QDate(2024, 3, 31), now).employee,
             QString());
}

void TestTimecards::timecardExport()
{
    orvtest::ProgramFolderFixture dir;
    // A night shift into the spring change of the clocks, a day of two spans with seconds, an
    // entry on 01/04 that is never closed, and four hours on Easter Monday.
    record(dir.path(), orvtest::CF, u"ROSSI"_qs,
           {"29/03/2025 22:00:00 INGRESSO", "30/03/2025 06:00:00 USCITA", "31/03/2025 08:00:20 INGRESSO Sì",
            "31/03/2025 12:00:10 USCITA Sì", "31/03/2025 13:00:50 INGRESSO", "31/03/2025 17:00:40 USCITA",
            "01/04/2025 08:00:00 INGRESSO", "21/04/2025 08:00:00 INGRESSO", "21/04/2025 12:00:00 USCITA"});
    // 29/03 to 30/04 is 33 days, and `now` is long after, so the open entry is a missing exit.
    const TimecardResult r = readTimecard(dir.path(), orvtest::CF, QDate(2025, 3, 29), QDate(2025, 4, 30),
                                          rome(QDate(2025, 6, 1), QTime(9, 0)));
    // The name and code passed here fill the first two columns of every row.
    const Table t = timecardTable(r, u"ROSSI MARIO"_qs, orvtest::CF);
    QCOMPARE(t.rows.size(), r.card.days.size() + 1);
    for (size_t c = 5; c <= 18; ++c) { // the hours, the absences by code, the meals
        qint64 sum = 0;
        for (size_t i = 0; i + 1 < t.rows.size(); ++i)
            sum += t.rows[i][c].value;
        QCOMPARE(t.rows.back()[c].value, sum);
    }
    // The first line starts with the UTF-8 byte order mark. Lines end in CR LF, so splitting on LF
    // leaves a trailing CR on each.
    const QList<QByteArray> csv = tableCsv(t).split('\n');
    QCOMPARE(csv[0],
             QByteArray("\xEF\xBB\xBF"
                        "Dipendente;Codice fiscale;Data;Giorno;Orari;Ore lavorate;Ordinarie;"
                        "Straordinarie;Notturne;Festive;Ferie;Malattia;Permesso retribuito;Permesso non retribuito;"
                        "Festivit\xC3\xA0;Infortunio;Congedo parentale;Assenza ingiustificata;Pasti;Anomalie;"
                        "Corretto\r"));
    // The clocks go forward overnight, so 22:00-06:00 is 7 real hours, all of them night. The 5
    // holiday hours are Sunday's, 00:00 to 06:00 with one hour skipped.
    QCOMPARE(
        csv[1],
        QByteArray("ROSSI "
                   "MARIO;RSSMRA80A01H501U;29/03/"
                   "2025;Sabato;22:00-06:00;7:00;7:00;0:00;7:00;5:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0;;\r"));
    // csv[3] is 31/03, and csv[2] is the empty Sunday. Seconds are dropped per span: 3:59:50 twice
    // gives 239 + 239 = 478 minutes, which is 7:58.
    QCOMPARE(csv[3],
             QByteArray("ROSSI MARIO;RSSMRA80A01H501U;31/03/2025;Luned\xC3\xAC;08:00-12:00  13:00-17:00;7:58;7:58;"
                        "0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;1;;\r"));
    // An open entry adds no worked time and flags the day.
    QCOMPARE(
        csv[4],
        QByteArray("ROSSI "
                   "MARIO;RSSMRA80A01H501U;01/04/"
                   "2025;Marted\xC3\xAC;08:00-?;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0;"
                   "Uscita mancante;\r"));
    // csv[24] is 21/04, 23 days after 29/03. The holiday's name follows the weekday, and all 4
    // hours are festive.
    QCOMPARE(csv[24], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;21/04/2025;Luned\xC3\xAC (Luned\xC3\xAC dell'Angelo);"
                                 "08:00-12:00;4:00;4:00;0:00;0:00;4:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;0;;\r"));
    // The days worked are 29/03, 31/03 and 21/04. Worked time is 7:00 + 7:58 + 4:00 = 18:58 and
    // festive time is 5:00 + 4:00, while the one anomaly day is 01/04.
    QCOMPARE(csv[34], QByteArray("ROSSI MARIO;RSSMRA80A01H501U;Totale;;Giorni lavorati: 3;18:58;18:58;0:00;7:00;9:00;"
                                 "0:00;0:00;0:00;0:00;0:00;0:00;0:00;0:00;1;Giorni con anomalie: 1;\r"));

    // In the workbook a day is a date a spreadsheet can sort and count, shown dd/mm/yyyy.
    QCOMPARE(int(t.rows.front()[2].kind), int(TableCell::Kind::Date));
    QTemporaryDir out;
    const QString xlsx = out.filePath(u"Cartellino.xlsx"_qs);
    QVERIFY(writeTableXlsx(xlsx, t).ok());
    const QByteArray sheet = orvtest::unzipped(xlsx, u"xl/worksheets/sheet1.xml"_qs);
    // An empty result means the sheet could not be extracted.
    if (sheet.isEmpty())
        QSKIP("unzip is not installed");
    // The third cell of the second row (C2), whether or not the cells name their place.
    const qsizetype secondRow = sheet.indexOf("<row", sheet.indexOf("<row") + 1);
    // The search starts one past the first "<row", so it finds the second row; the first row holds
    // the headings.
    QVERIFY(secondRow > 0);
    // A cell is either self-closing, capturing nothing, or has content up to its own closing tag,
    // matched lazily.
    static const QRegularExpression cell(u"<c\\b[^>]*?(?:/>|>(.*?)</c>)"_qs);
    auto cells = cell.globalMatch(QString::fromUtf8(sheet.mid(secondRow)));
    QString third;
    // After the loop, `third` holds the third cell's content, or the last one found if the row had
    // fewer cells.
    for (int i = 0; i < 3 && cells.hasNext(); ++i)
        third = cells.next().captured(1);
    QCOMPARE(third, u"<v>45745</v>"_qs); // 29/03/2025, a number
    const QByteArray styles = orvtest::unzipped(xlsx, u"xl/styles.xml"_qs);
    QVERIFY(styles.contains("formatCode=\"dd/mm/yyyy\""));
}

void TestTimecards::fileNames_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("name");
    // Names carry the code and the start's year-month; a range ending in another month adds the
    // end's year-month.
    QTest::newRow("a month") << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                             << "Cartellino_" + orvtest::CF + "_2024-03.xlsx";
    QTest::newRow("part of a month") << QDate(2024, 3, 5) << QDate(2024, 3, 9)
                                     << "Cartellino_" + orvtest::CF + "_2024-03.xlsx";
    QTest::newRow("several months") << QDate(2024, 3, 5) << QDate(2024, 5, 9)
                                    << "Cartellino_" + orvtest::CF + "_2024-03_2024-05.xlsx";
    QTest::newRow("across the year") << QDate(2024, 12, 1) << QDate(2025, 1, 31)
                                     << "Cartellino_" + orvtest::CF + "_2024-12_2025-01.xlsx";
}

void TestTimecards::fileNames()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, name);
    // The extension is passed without its dot.
    QCOMPARE(timecardFileName(orvtest::CF, start, end, u"xlsx"_qs), name);
}

void TestTimecards::presentNow_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QString>("since"); // empty: not present

    // Every row is measured against a `now` of 10/05/2024 09:30 in Rome.
    QTest::newRow("entered this morning") << QStringList{"10/05/2024 08:00:00 INGRESSO"} << "10/05/2024 08:00";
    QTest::newRow("back from a break") << QStringList{"10/05/2024 06:00:00 INGRESSO", "10/05/2024 08:00:00 USCITA",
                                                      "10/05/2024 09:00:00 INGRESSO"}
                                       << "10/05/2024 09:00";
    QTest::newRow("gone home") << QStringList{"10/05/2024 06:00:00 INGRESSO", "10/05/2024 09:00:00 USCITA"} << "";
    // An unknown operation neither closes the entry nor counts as the last operation.
    QTest::newRow("an unknown operation is not the last valid one")
        << QStringList{"10/05/2024 08:00:00 INGRESSO", "10/05/2024 09:00:00 PAUSA"} << "10/05/2024 08:00";
    // 22:00 yesterday is 11:30 before now, under 16 hours.
    QTest::newRow("night shift from yesterday") << QStringList{"09/05/2024 22:00:00 INGRESSO"} << "09/05/2024 22:00";
    // 08:00 yesterday is 25:30 before now.
    QTest::newRow("yesterday's forgotten exit") << QStringList{"09/05/2024 08:00:00 INGRESSO"} << "";
    QTest::newRow("nothing today") << QStringList{"08/05/2024 08:00:00 INGRESSO"} << "";
    // More than five minutes ahead of now.
    QTest::newRow("an entry dated tomorrow") << QStringList{"11/05/2024 08:00:00 INGRESSO"} << "";
    // The timecard's own test of the open entry, on each side of both limits.
    QTest::newRow("entry five minutes ahead") << QStringList{"10/05/2024 09:35:00 INGRESSO"} << "10/05/2024 09:35";
    QTest::newRow("entry past five minutes ahead") << QStringList{"10/05/2024 09:35:01 INGRESSO"} << "";
    // 15:59:59 before now still counts as present, while exactly 16 hours does not.
    QTest::newRow("entry just under 16 hours ago") << QStringList{"09/05/2024 17:30:01 INGRESSO"} << "09/05/2024 17:30";
    QTest::newRow("entry 16 hours ago") << QStringList{"09/05/2024 17:30:00 INGRESSO"} << "";
    // The morning exit closes the night entry.
    QTest::newRow("today's exit after yesterday's entry")
        << QStringList{"09/05/2024 22:00:00 INGRESSO", "10/05/2024 06:00:00 USCITA"} << "";
}

void TestTimecards::presentNow()
{
    QFETCH(QStringList, operations);
    QFETCH(QString, since);
    orvtest::ProgramFolderFixture dir;
    // Two cards share this code; the card with the empty code below is the skipped one.
    card(dir.path(), u"Verdi"_qs, u"Anna"_qs, Verdi);
    card(dir.path(), u"ROSSI"_qs, u"MARIO"_qs, orvtest::CF);
    // An empty code with a contract in force.
    card(dir.path(), u"Neri"_qs, u"Ugo"_qs, QString(), u"01/01/2020"_qs, u"31/12/2030"_qs);
    card(dir.path(), u"Verdi"_qs, u"Anna Maria"_qs, Verdi);
    record(dir.path(), orvtest::CF, u"ROSSI"_qs, operations);
    // Present since 07:30 in every row, and listed once.
    record(dir.path(), Verdi, u"Verdi"_qs, {"10/05/2024 07:30:00 INGRESSO"});

    const PresentResult r = orv::presentNow(dir.path(), rome(QDate(2024, 5, 10), QTime(9, 30)));
    QVERIFY(r.status);
    QCOMPARE(r.skipped, 1);
    QCOMPARE(r.shared.size(), size_t(1)); // Verdi once, with a word about her two cards
    QCOMPARE(r.shared[0].cards.size(), 2);
    QStringList rows;
    // Each row becomes "surname dd/MM/yyyy hh:mm", with the seconds left out.
    for (const PresentRow& p : r.rows)
        rows << p.cognome + u' ' + p.since.toString(u"dd/MM/yyyy hh:mm"_qs);
    QStringList expected;
    // When present, the varying row is expected first, then the fixed one.
    if (!since.isEmpty())
        expected << "ROSSI " + since;
    expected << u"Verdi 10/05/2024 07:30"_qs;
    QCOMPARE(rows, expected);
}

QTEST_GUILESS_MAIN(TestTimecards)
#include "tst_timecards.moc"
