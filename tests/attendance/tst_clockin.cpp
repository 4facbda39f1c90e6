// The clock-in rules on real files in a temporary program folder.
#include "attendance/ClockIn.h"

#include "archives/EmployeeArchive.h"
#include "archives/Text.h"
#include "platform/Background.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

namespace {

// The surname and password written into one archive card; card() fills every other field.
struct Card {
    QString cognome, password;
};

// Builds one employee card, with filler for the fields the lookup tests do not check. The index i
// keeps cards apart: the fiscal code takes only i % 10, so it always stays one digit long.
EmployeeRecord card(const QString& cognome, const QString& password, int i = 0)
{
    EmployeeRecord r;
    r.set(Emp::Cognome, cognome);
    r.set(Emp::Nome, QStringLiteral("Nome%1").arg(i));
    r.set(Emp::CodFisc, QStringLiteral("RSSMRA80A01H50%1U").arg(i % 10));
    r.set(Emp::Recapito, QStringLiteral("333 12345%1").arg(i));
    r.set(Emp::Assunzione, u"01/02/2020");
    r.set(Emp::Scadenza, u"31/12/2027");
    r.set(Emp::Password, password);
    return r;
}

// Writes each card as a raw fixed-size record, back to back, so the archive's size is the card
// count times EmployeeRecord::Size. An empty list leaves an empty file. A failed QVERIFY here
// returns only from this helper.
void writeArchive(const QString& folder, const QList<Card>& cards)
{
    QFile f(folder + QLatin1String(EmployeeArchive::FileName));
    QVERIFY(f.open(QIODevice::WriteOnly));
    int i = 0;
    for (const Card& c : cards)
        f.write(card(c.cognome, c.password, i++).data(), EmployeeRecord::Size);
}

// One complete operation, used both as the expected record content and as input to saveOperation.
// Its stamp comes from stampOf, as a real entry's does.
Operation sampleOperation()
{
    Operation op;
    op.who = {u"Rossi"_qs, u"Mario"_qs, u"RSSMRA80A01H501U"_qs, u"333 1234567"_qs, u"01/02/2020"_qs, u"31/12/2027"_qs};
    op.operazione = u"INGRESSO"_qs;
    op.mensa = u"Sì"_qs;
    op.attivita = u"Magazzino"_qs;
    op.note = u"Rientro"_qs;
    op.when = stampOf(QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9)));
    return op;
}

// The record written by hand from the layout: offset, width, text.
QByteArray expectedBytes(const QList<std::tuple<int, int, QByteArray>>& fields)
{
    // Every field starts with a length byte, followed by its text. The rest of its width and of
    // the 316-byte record stays zero. The assert keeps the text below the width, because the
    // length byte takes one of the width's bytes. For example, {192, 9, "INGRESSO"} puts 8 at byte
    // 192 and the text in bytes 193 to 200.
    QByteArray b(316, '\0');
    for (const auto& [offset, width, text] : fields) {
        Q_ASSERT(text.size() < width);
        b[offset] = char(text.size());
        b.replace(offset + 1, text.size(), text);
    }
    return b;
}

} // namespace

// Each slot works in its own QTemporaryDir, so no test sees another's archive or attendance files.
class TestClockIn : public QObject {
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void lookupCopiesTheWholeIdentityTrimmed();
    void lookupOnUnreadableArchiveFails();
    void cancelledLookupFindsNobody();
    void stamp_data();
    void stamp();
    void recordBytes();
    void save_data();
    void save();
    void saveFailureWritesNothing();
};

// Each row gives whether the archive file exists, the cards it holds, the typed password, the
// expected outcome and the surname expected in the result. An empty surname means nobody was
// found.
void TestClockIn::lookup_data()
{
    QTest::addColumn<bool>("archiveExists");
    QTest::addColumn<QList<Card>>("cards");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<LookupOutcome>("outcome");
    QTest::addColumn<QString>("cognome");

    // A 14-character password, the accepted length. The first two rows show that 13 and 15
    // characters are both refused as WrongLength.
    const QString pw = u"20250101120000"_qs;
    // clang-format off
    QTest::newRow("13 digits") << true << QList<Card>{{u"Rossi"_qs, pw}} << u"2025010112000"_qs
                               << LookupOutcome::WrongLength << QString();
    QTest::newRow("15 characters") << true << QList<Card>{{u"Rossi"_qs, pw}} << pw + u'0'
                                   << LookupOutcome::WrongLength << QString();
    // A missing archive is a plain NoMatch, not a failure. lookup() also checks that the file is
    // left behind empty.
    QTest::newRow("no archive") << false << QList<Card>{} << pw << LookupOutcome::NoMatch << QString();
    QTest::newRow("empty archive") << true << QList<Card>{} << pw << LookupOutcome::NoMatch << QString();
    // The first card carries a different password, so the match has to come from scanning on past
    // it.
    QTest::newRow("match") << true << QList<Card>{{u"Bianchi"_qs, u"20240101120000"_qs}, {u"Rossi"_qs, pw}}
                           << pw << LookupOutcome::Found << u"Rossi"_qs;
    QTest::newRow("no card carries it") << true << QList<Card>{{u"Rossi"_qs, pw}} << u"20250101120001"_qs
                                        << LookupOutcome::NoMatch << QString();
    // Two cards carry the typed password, and the later one in file order is returned.
    QTest::newRow("last equal card wins")
        << true << QList<Card>{{u"Rossi"_qs, pw}, {u"Verdi"_qs, u"20240101120000"_qs}, {u"Bianchi"_qs, pw}}
        << pw << LookupOutcome::Found << u"Bianchi"_qs;
    // A surname made only of blanks makes a matching card count as nobody found.
    QTest::newRow("blank surname") << true << QList<Card>{{u"  "_qs, pw}} << pw << LookupOutcome::NoMatch
                                   << QString();
    // The earlier Rossi card matches too, but the last matching card decides, and its blank
    // surname turns the whole lookup into NoMatch.
    QTest::newRow("blank surname stored last") << true << QList<Card>{{u"Rossi"_qs, pw}, {QString(), pw}}
                                               << pw << LookupOutcome::NoMatch << QString();
    // The stored password is compared without its surrounding blanks.
    QTest::newRow("card password with blanks") << true << QList<Card>{{u"Rossi"_qs, u" 20250101120000 "_qs}}
                                               << pw << LookupOutcome::Found << u"Rossi"_qs;
    // An empty stored password never matches the typed one.
    QTest::newRow("card without password")
        << true << QList<Card>{{u"Rossi"_qs, QString()}} << pw << LookupOutcome::NoMatch << QString();
    // clang-format on
}

void TestClockIn::lookup()
{
    QFETCH(bool, archiveExists);
    QFETCH(QList<Card>, cards);
    QFETCH(QString, typed);
    QFETCH(LookupOutcome, outcome);
    QFETCH(QString, cognome);

    QTemporaryDir dir;
    // The folder ends with a slash because the archive path is built by appending the file name.
    const QString folder = dir.path() + u'/';
    if (archiveExists)
        writeArchive(folder, cards);
    const QString path = folder + QLatin1String(EmployeeArchive::FileName);

    const LookupResult r = lookupPassword(folder, typed);
    QCOMPARE(r.outcome, outcome);
    QCOMPARE(r.who.cognome, cognome);
    // A wrong length is refused before any file is opened, so a missing archive stays missing.
    if (outcome == LookupOutcome::WrongLength) // refused before the archive is touched
        QCOMPARE(QFile::exists(path), archiveExists);
    else
        QVERIFY(QFile::exists(path)); // a missing archive is created empty
    // The lookup never adds or removes records: the size stays the card count times the record
    // size, and it is zero when the archive was just created.
    QCOMPARE(QFileInfo(path).size(), qint64(cards.size()) * EmployeeRecord::Size);
}

// Every identity field of the found card reaches the result, with blanks around the text removed.
void TestClockIn::lookupCopiesTheWholeIdentityTrimmed()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    EmployeeRecord r;
    r.set(Emp::Cognome, u"D'Angelo"_qs);
    r.set(Emp::Nome, u"Niccolò"_qs);
    r.set(Emp::CodFisc, u"DNGNCC80A01H501U"_qs);
    r.set(Emp::Recapito, u"347 7654321"_qs);
    r.set(Emp::Assunzione, u"15/09/2019"_qs);
    r.set(Emp::Scadenza, u"14/09/2026"_qs);
    r.set(Emp::Password, u"20190915083000"_qs);
    // Blanks inside the stored text, as a hand-edited archive might hold them.
    QByteArray bytes(r.data(), EmployeeRecord::Size);
    // Overwrites the stored Nome field by hand: a length byte of 10, then " Niccolò  " as 10
    // single-byte characters. The lookup must return it without the outer blanks.
    const FieldDef& nome = EmployeeView::def(Emp::Nome);
    bytes[nome.offset] = 10;
    bytes.replace(nome.offset + 1, 10, toCp1252(u" Niccolò  "));
    QFile f(folder + QLatin1String(EmployeeArchive::FileName));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    const LookupResult res = lookupPassword(folder, u"20190915083000"_qs);
    QCOMPARE(res.outcome, LookupOutcome::Found);
    QCOMPARE(res.who.cognome, u"D'Angelo"_qs);
    QCOMPARE(res.who.nome, u"Niccolò"_qs);
    QCOMPARE(res.who.codFisc, u"DNGNCC80A01H501U"_qs);
    QCOMPARE(res.who.recapito, u"347 7654321"_qs);
    QCOMPARE(res.who.assunzione, u"15/09/2019"_qs);
    QCOMPARE(res.who.scadenza, u"14/09/2026"_qs);
}

void TestClockIn::lookupOnUnreadableArchiveFails()
{
    QTemporaryDir dir;
    // A directory with the archive's name cannot be read as a file. This must give Failed, which
    // is kept apart from NoMatch.
    QVERIFY(QDir(dir.path()).mkdir(QLatin1String(EmployeeArchive::FileName)));
    const LookupResult r = lookupPassword(dir.path() + u'/', u"20250101120000"_qs);
    QCOMPARE(r.outcome, LookupOutcome::Failed);
    QVERIFY(r.who.cognome.isEmpty());
}

// "Annulla" part-way: what was read so far must not pass for the answer.
void TestClockIn::cancelledLookupFindsNobody()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    writeArchive(folder, {{u"Rossi"_qs, u"20250101120000"_qs}, {u"Bianchi"_qs, u"20240101120000"_qs}});
    // The flag is set before the call, so the lookup is cancelled from its start. The first card
    // carries the password, yet the result must be Failed with an empty identity.
    CancelFlag cancel;
    cancel.cancel();
    const LookupResult r = lookupPassword(folder, u"20250101120000"_qs, &cancel);
    QCOMPARE(r.outcome, LookupOutcome::Failed);
    QVERIFY(r.who.cognome.isEmpty());
}

// An operation is stamped with Rome's wall time of the clock's instant,
// whatever the workstation's zone (the tests also run with TZ=UTC).
void TestClockIn::stamp_data()
{
    // Rows cover Rome's standard (UTC+1) and summer (UTC+2) offsets. In the "winter morning" row,
    // 07:05:09 UTC gives 08:05:09. anno follows the Rome date: 23:30 UTC on 31/12/2024 is already
    // 2025.
    QTest::addColumn<QDateTime>("when"); // the instant, in UTC
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("ore");
    QTest::addColumn<QString>("anno");
    const auto utc = [](int y, int m, int d, int h, int min, int s) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
    };
    // clang-format off
    QTest::newRow("winter morning") << utc(2025, 3, 7, 7, 5, 9) << u"07/03/2025"_qs << u"08:05:09"_qs << u"2025"_qs;
    QTest::newRow("summer morning") << utc(2025, 7, 1, 6, 0, 0) << u"01/07/2025"_qs << u"08:00:00"_qs << u"2025"_qs;
    QTest::newRow("last second of the year") << utc(2024, 12, 31, 22, 59, 59) << u"31/12/2024"_qs << u"23:59:59"_qs
                                             << u"2024"_qs;
    QTest::newRow("new year in Rome, not yet in UTC") << utc(2024, 12, 31, 23, 30, 0) << u"01/01/2025"_qs
                                                      << u"00:30:00"_qs << u"2025"_qs;
    QTest::newRow("before the clocks go forward") << utc(2025, 3, 30, 0, 59, 59) << u"30/03/2025"_qs
                                                  << u"01:59:59"_qs << u"2025"_qs;
    // On 30/03/2025 the Rome clock jumps from 01:59:59 straight to 03:00:00, so 02:xx never
    // appears.
    QTest::newRow("after the clocks go forward") << utc(2025, 3, 30, 1, 0, 0) << u"30/03/2025"_qs << u"03:00:00"_qs
                                                 << u"2025"_qs;
    // 00:30 UTC (summer time) and 01:30 UTC (standard time) both read 02:30:00 in Rome. The stamp
    // carries no zone, so the two rows give identical text.
    QTest::newRow("first pass of the repeated hour") << utc(2025, 10, 26, 0, 30, 0) << u"26/10/2025"_qs
                                                     << u"02:30:00"_qs << u"2025"_qs;
    QTest::newRow("second pass of the repeated hour") << utc(2025, 10, 26, 1, 30, 0) << u"26/10/2025"_qs
                                                      << u"02:30:00"_qs << u"2025"_qs;
    // clang-format on
}

void TestClockIn::stamp()
{
    QFETCH(QDateTime, when);
    // The instant is handed over in the host's own zone, so the check proves stampOf converts to
    // Rome time whatever zone the host runs in. The FixedClock fixes what Clock::now() returns
    // here.
    FixedClock clock(when.toLocalTime()); // the instant, as the host's clock gives it
    const Stamp s = stampOf(Clock::now());
    QTEST(s.data, "data");
    QTEST(s.ore, "ore");
    QTEST(s.anno, "anno");
}

void TestClockIn::recordBytes()
{
    Operation op = sampleOperation();
    // Both the blanks around the surname and the 60-character activity have to be handled by
    // makeRecord. The surname is stored trimmed, and the activity is cut to 50 characters, its
    // width of 51 minus the length byte.
    op.who.cognome = u"  Rossi "_qs;
    op.attivita = QString(60, u'x');
    const AttendanceRecord r = makeRecord(op);
    // Each offset is the previous offset plus its width: 0+51=51, 51+51=102, 102+17=119, and so
    // on, up to 307+9=316, the full record size. Sì is stored as two single-byte characters.
    const QByteArray expected = expectedBytes({
        {0, 51, "Rossi"},
        {51, 51, "Mario"},
        {102, 17, "RSSMRA80A01H501U"},
        {119, 51, "333 1234567"},
        {170, 11, "01/02/2020"},
        {181, 11, "31/12/2027"},
        {192, 9, "INGRESSO"},
        {201, 3, "S\xEC"},
        {204, 51, QByteArray(50, 'x')},
        {255, 41, "Rientro"},
        {296, 11, "07/03/2025"},
        {307, 9, "08:05:09"},
    });
    QCOMPARE(QByteArray(r.data(), AttendanceRecord::Size), expected);
}

void TestClockIn::save_data()
{
    // Rows cover each refusal: an activity that is blank or empty, and fiscal codes holding "..",
    // a slash, a blank, or nothing at all.
    QTest::addColumn<QString>("codFisc");
    QTest::addColumn<QString>("attivita");
    QTest::addColumn<SaveOutcome>("outcome");

    QTest::newRow("saved") << u"RSSMRA80A01H501U"_qs << u"Magazzino"_qs << SaveOutcome::Saved;
    QTest::newRow("blank activity") << u"RSSMRA80A01H501U"_qs << u" \t"_qs << SaveOutcome::NoActivity;
    QTest::newRow("empty activity") << u"RSSMRA80A01H501U"_qs << QString() << SaveOutcome::NoActivity;
    QTest::newRow("climbing code") << u"../RSSMRA80"_qs << u"Magazzino"_qs << SaveOutcome::BadFiscalCode;
    QTest::newRow("slash in code") << u"RSSMRA/0A01H501"_qs << u"Magazzino"_qs << SaveOutcome::BadFiscalCode;
    QTest::newRow("blank in code") << u"RSS MRA80A01H50"_qs << u"Magazzino"_qs << SaveOutcome::BadFiscalCode;
    QTest::newRow("empty code") << QString() << u"Magazzino"_qs << SaveOutcome::BadFiscalCode;
}

void TestClockIn::save()
{
    QFETCH(QString, codFisc);
    QFETCH(QString, attivita);
    QFETCH(SaveOutcome, outcome);

    QTemporaryDir dir;
    // The program folder sits one level below the temporary directory. A fiscal code climbing out
    // with ".." would therefore leave a visible entry beside "prog".
    const QString folder = dir.path() + u"/prog/"_qs;
    QVERIFY(QDir().mkpath(folder));
    Operation op = sampleOperation();
    op.who.codFisc = codFisc;
    op.attivita = attivita;

    QCOMPARE(saveOperation(folder, op), outcome);
    // A refused save must create nothing, not even an empty attendance file.
    if (outcome != SaveOutcome::Saved) {
        // Nothing anywhere: not in the program folder, not above it.
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"prog"_qs});
        return;
    }
    // The file is named from the fiscal code and the stamp's year, here 2025. A first save leaves
    // it holding exactly the one record makeRecord builds.
    QFile f(folder + u"RSSMRA80A01H501U_2025.rpd"_qs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(makeRecord(op).data(), AttendanceRecord::Size));
}

void TestClockIn::saveFailureWritesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const Operation op = sampleOperation();
    // A folder where the file should be: it can be neither opened nor created.
    QVERIFY(QDir(dir.path()).mkdir(u"RSSMRA80A01H501U_2025.rpd"_qs));
    Status st;
    QCOMPARE(saveOperation(folder, op, &st), SaveOutcome::Failed);
    QVERIFY(!st.ok());
    QVERIFY(QDir(folder + u"RSSMRA80A01H501U_2025.rpd"_qs).isEmpty());
}

QTEST_GUILESS_MAIN(TestClockIn)
#include "tst_clockin.moc"
