// The corrections file: what is written reads back, an edit outside the
// program breaks the chain, and a failed write leaves the file as it was.
#include "FileBytes.h"
#include "archives/CorrectionFile.h"
#include "archives/DiskSteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace orv;

namespace {

// The wall-clock time stamped on every correction `make` builds; roundTrip expects it back as the
// same date and time tagged UTC, so the stored form carries no zone.
const QDateTime Made(QDate(2025, 3, 17), QTime(9, 15, 2));

// Fills every field whatever the kind, so after a round trip each record can be checked on the
// fields its kind keeps: exit time for an added operation, position and hash for a cancel, code
// and minutes for an absence, target for a revoke.
Correction make(CorrectionKind kind, const QString& reason = QStringLiteral("Dimenticata la timbratura"))
{
    Correction c;
    c.kind = kind;
    c.made = Made;
    c.day = QDate(2025, 3, 14);
    c.who = QStringLiteral("admin@ufficio");
    c.reason = reason;
    // 17*60+30 = 1050 minutes, an exit (entry is false) at 17:30 on the next day; the file shows
    // it as "USCITA 17:30 +1".
    c.minuteOfDay = 17 * 60 + 30;
    c.entry = false;
    c.nextDay = true;
    c.position = 123;
    c.operationHash = "0123abcd";
    c.code = 2;
    // 480 minutes, written "08:00" after absence code 2.
    c.minutes = 8 * 60;
    c.target = 1;
    return c;
}

using orvtest::bytesOf;
using orvtest::putFile;

// A disk hook: it returns 0 for every step except Write, where it returns -1 with errno set to
// ENOSPC, as a full disk would.
int failWrites(disk::Step s, const char*)
{
    if (s != disk::Step::Write)
        return 0;
    errno = ENOSPC;
    return -1;
}

} // namespace

class TestCorrections : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void editedOutsideIsNoticed_data();
    void editedOutsideIsNoticed();
    void listedUpToTheFault_data();
    void listedUpToTheFault();
    void revocations();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void failedWriteLeavesTheFile();
    void madeReadsAsWritten_data();
    void madeReadsAsWritten();
};

// First the name: the code is trimmed and joined to the year, and a code holding a path is refused
// with BadName. Then one record of each kind, plus one with a 200-character reason, is appended
// and read back.
void TestCorrections::roundTrip()
{
    QTemporaryDir dir;
    QString path;
    QVERIFY(CorrectionFile::fileName(dir.path() + u'/', u" RSSMRA80A01H501U ", 2025, path).ok());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("RSSMRA80A01H501U_2025.cor"));
    QCOMPARE(CorrectionFile::fileName(dir.path() + u'/', u"../x", 2025, path).error, IoError::BadName);
    QVERIFY(CorrectionFile::fileName(dir.path() + u'/', u"RSSMRA80A01H501U", 2025, path).ok());

    const CorrectionKind kinds[] = {CorrectionKind::AddOperation, CorrectionKind::CancelOperation,
                                    CorrectionKind::Absence, CorrectionKind::Revoke};
    for (CorrectionKind k : kinds)
        QVERIFY(CorrectionFile::append(path, make(k, QStringLiteral("  Perché sì: “€” 100%|ok\tfine  "))).ok());
    // 200 characters is the longest reason accepted (refusedBeforeWriting refuses 201); each 'à'
    // here is non-ASCII and all 200 come back.
    QVERIFY(CorrectionFile::append(path, make(CorrectionKind::Absence, QString(200, u'à'))).ok());
    const CorrectionLog log = CorrectionFile::read(path);
    QVERIFY(log.status.ok());
    QVERIFY(!log.altered);
    QCOMPARE(log.entries.size(), size_t(5));
    QCOMPARE(log.entries[4].reason, QString(200, u'à'));
    for (int i = 0; i < 4; ++i) {
        const Correction& c = log.entries[size_t(i)];
        // seq is given by append, counting from 1 in the order written.
        QCOMPARE(c.seq, i + 1);
        QCOMPARE(c.kind, kinds[i]);
        QCOMPARE(c.made, QDateTime(Made.date(), Made.time(), Qt::UTC)); // plain wall-clock values
        QCOMPARE(c.day, QDate(2025, 3, 14));
        QCOMPARE(c.who, QStringLiteral("admin@ufficio"));
        QCOMPARE(c.reason, QStringLiteral("Perché sì: “€” 100%|ok fine"));
    }
    QCOMPARE(log.entries[0].entry, false);
    QCOMPARE(log.entries[0].minuteOfDay, 17 * 60 + 30);
    QCOMPARE(log.entries[0].nextDay, true);
    QCOMPARE(log.entries[1].position, 123);
    QCOMPARE(log.entries[1].operationHash, QByteArray("0123abcd"));
    QCOMPARE(log.entries[2].code, 2);
    QCOMPARE(log.entries[2].minutes, 480);
    QCOMPARE(log.entries[3].target, 1);
    // One text line per record, readable as it stands.
    const QByteArray bytes = bytesOf(path);
    // Records have one fixed size, so five appends make exactly five records' worth of bytes, and
    // record i starts at i * RecordSize.
    QCOMPARE(bytes.size(), 5 * CorrectionFile::RecordSize);
    QCOMPARE(bytes.count('\n'), 5);
    // The first record is the added operation: tag, six-digit sequence, made time, kind letter,
    // day, then the exit time with +1 for the next day.
    QVERIFY(bytes.startsWith("COR1|000001|2025-03-17 09:15:02|A|2025-03-14|USCITA 17:30 +1"));
    QVERIFY(bytes.contains("|G|2025-03-14|2 08:00 "));
    // Never readable by others, whatever the umask.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The low three mode bits are the permissions for others; all three must be clear.
    QCOMPARE(st.st_mode & 0007, 0u);
}

void TestCorrections::editedOutsideIsNoticed_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("a byte of the reason changed") << "byte";
    QTest::newRow("a record removed") << "remove";
    QTest::newRow("a record appended by hand") << "append";
    QTest::newRow("two records swapped") << "swap";
}

// Three records are written, their bytes edited as the row says and put back. read still succeeds
// and lists entries but flags the log as altered; append then refuses with BadFormat and leaves
// the edited bytes untouched.
void TestCorrections::editedOutsideIsNoticed()
{
    QFETCH(QString, edit);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RSSMRA80A01H501U_2025.cor"));
    for (CorrectionKind k : {CorrectionKind::AddOperation, CorrectionKind::Absence, CorrectionKind::AddOperation})
        QVERIFY(CorrectionFile::append(path, make(k)).ok());
    QByteArray bytes = bytesOf(path);
    const int n = CorrectionFile::RecordSize;
    if (edit == u"byte")
        bytes[n + 130] = 'X';
    else if (edit == u"remove")
        bytes.remove(n, n);
    else if (edit == u"append")
        bytes += bytes.mid(2 * n, n).replace("000003", "000004");
    else
        bytes = bytes.mid(n, n) + bytes.left(n) + bytes.mid(2 * n);
    putFile(path, bytes);

    const CorrectionLog log = CorrectionFile::read(path);
    QVERIFY(log.status.ok());
    QVERIFY(log.altered);
    QVERIFY(!log.entries.empty()); // still shown
    // Nothing more goes on a broken chain.
    const Status st = CorrectionFile::append(path, make(CorrectionKind::Absence));
    QCOMPARE(st.error, IoError::BadFormat);
    QCOMPARE(bytesOf(path), bytes);
}

void TestCorrections::listedUpToTheFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("at"); // the first record not as written
    for (int at : {0, 2}) {
        // `at` is a zero-based record index: rows 1 and 3 of five records are broken.
        QTest::addRow("record %d zeroed", at + 1) << "zeroed" << at;
        QTest::addRow("record %d cut short", at + 1) << "cut" << at;
        QTest::addRow("record %d edited", at + 1) << "edited" << at;
    }
    // The last record zeroed is an append never confirmed (see the planted files' tests).
    QTest::newRow("last record edited") << "edited" << 4;
}

// Whatever breaks the file at a record, the corrections before it are still listed.
void TestCorrections::listedUpToTheFault()
{
    QFETCH(QString, fault);
    QFETCH(int, at);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RSSMRA80A01H501U_2025.cor"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(CorrectionFile::append(path, make(CorrectionKind::Absence, QStringLiteral("motivo %1").arg(i))).ok());
    QByteArray bytes = bytesOf(path);
    const int n = CorrectionFile::RecordSize;
    if (fault == u"zeroed")
        bytes.replace(at * n, 100, QByteArray(100, '\0'));
    else if (fault == u"cut")
        bytes.remove(at * n + 10, 50); // the records after it no longer start where they should
    else
        bytes[at * n + 130] = 'X';
    putFile(path, bytes);

    const CorrectionLog log = CorrectionFile::read(path);
    QVERIFY(log.status.ok());
    QVERIFY(log.altered);
    // alteredFrom is the zero-based index of the first record not as written, here `at`; for
    // "record 3 cut short" that is 2.
    QCOMPARE(log.alteredFrom, qint64(at));
    // Records from the fault on may or may not be listed; only those before it are required, e.g.
    // at 2 the reasons "motivo 0" and "motivo 1".
    QVERIFY(log.entries.size() >= size_t(at));
    for (int i = 0; i < at; ++i)
        QCOMPARE(log.entries[size_t(i)].reason, QStringLiteral("motivo %1").arg(i));
}

// inForce is checked on a log built in memory, with no file: a revoke of a revoke brings its
// target back, and each revoke stays in force unless something revokes it.
void TestCorrections::revocations()
{
    // 1 added, 2 revokes 1, 3 revokes 2 (1 is back), 4 absence, 5 revokes 4.
    CorrectionLog log;
    const auto add = [&](CorrectionKind k, int target = 0) {
        Correction c = make(k);
        // seq follows push order from 1, which is what the targets below refer to.
        c.seq = int(log.entries.size()) + 1;
        c.target = target;
        log.entries.push_back(c);
    };
    add(CorrectionKind::AddOperation);
    add(CorrectionKind::Revoke, 1);
    add(CorrectionKind::Revoke, 2);
    add(CorrectionKind::Absence);
    add(CorrectionKind::Revoke, 4);
    QCOMPARE(log.inForce(), (std::vector<bool>{true, false, true, false, true}));
}

void TestCorrections::refusedBeforeWriting_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("no reason") << 0;
    QTest::newRow("reason of 201 characters") << 1;
    QTest::newRow("reason outside Windows-1252") << 2;
    QTest::newRow("time out of the day") << 3;
    QTest::newRow("absence code 9") << 4;
    QTest::newRow("absence of no time") << 5;
}

void TestCorrections::refusedBeforeWriting()
{
    QFETCH(int, what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RSSMRA80A01H501U_2025.cor"));
    // Rows 4 and 5 break absence fields, so they need an Absence; the others an added operation.
    Correction c = make(what >= 4 ? CorrectionKind::Absence : CorrectionKind::AddOperation);
    switch (what) {
    case 0:
        // Only blanks: nothing is left as a reason.
        c.reason = QStringLiteral("   ");
        break;
    case 1:
        c.reason = QString(201, u'a');
        break;
    case 2:
        // A CJK ideograph, which has no Windows-1252 byte.
        c.reason = QStringLiteral("ok \u4e2d");
        break;
    case 3:
        // 1440 is 24:00, one past the last minute of a day.
        c.minuteOfDay = 1440;
        break;
    case 4:
        c.code = 9;
        break;
    case 5:
        c.minutes = 0;
        break;
    }
    QCOMPARE(CorrectionFile::append(path, c).error, IoError::BadFormat);
    // The refusal comes before the file is created: no empty file is left behind.
    QVERIFY(!QFileInfo::exists(path));
}

void TestCorrections::failedWriteLeavesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RSSMRA80A01H501U_2025.cor"));
    QVERIFY(CorrectionFile::append(path, make(CorrectionKind::Absence)).ok());
    const QByteArray before = bytesOf(path);

    // The hook is set only around this append and cleared at once, so the read below goes to disk
    // as usual.
    disk::setHook(&failWrites);
    const Status full = CorrectionFile::append(path, make(CorrectionKind::AddOperation));
    disk::setHook(nullptr);
    QCOMPARE(full.error, IoError::CannotWrite);
    // Unchanged bytes, one entry and no alteration: the failed append left no partial record.
    QCOMPARE(bytesOf(path), before);
    const CorrectionLog log = CorrectionFile::read(path);
    QVERIFY(!log.altered);
    QCOMPARE(log.entries.size(), size_t(1));

    // A real full disk: the file may not grow.
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Room for 100 bytes more, less than a record, so the append fails part-way through it.
    small.rlim_cur = rlim_t(before.size() + 100);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Status limited = CorrectionFile::append(path, make(CorrectionKind::AddOperation));
    ::setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(limited.error, IoError::CannotWrite);
    QCOMPARE(bytesOf(path), before);

    // A folder, or a link, where the file goes: refused, nothing written anywhere.
    const QString folder = dir.filePath(QStringLiteral("BNCLRA85B41F205X_2025.cor"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!CorrectionFile::append(folder, make(CorrectionKind::Absence)).ok());
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    putFile(outside, "untouched");
    const QString link = dir.filePath(QStringLiteral("VRDLGU70C03L219K_2025.cor"));
    // A symbolic link to a file outside; the append must refuse it and leave the target's bytes as
    // they were.
    QVERIFY(QFile::link(outside, link));
    QVERIFY(!CorrectionFile::append(link, make(CorrectionKind::Absence)).ok());
    QCOMPARE(bytesOf(outside), QByteArray("untouched"));
}

// "made" is a plain date and time: one that Rome's clocks skip or repeat (as
// a workstation in UTC may have written) reads back as written and keeps the
// chain whole, in this process's zone and in Rome's.
void TestCorrections::madeReadsAsWritten_data()
{
    QTest::addColumn<QDateTime>("made");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("skipped by the clocks")
        << QDateTime(QDate(2025, 3, 30), QTime(2, 30), Qt::UTC) << QByteArray("2025-03-30 02:30:00");
    QTest::newRow("repeated by the clocks")
        << QDateTime(QDate(2025, 10, 26), QTime(2, 30, 59), Qt::UTC) << QByteArray("2025-10-26 02:30:59");
    QTest::newRow("Rome's time of a UTC instant")
        << QDateTime(QDate(2025, 7, 1), QTime(6, 0), Qt::UTC).toTimeZone(QTimeZone("Europe/Rome"))
        << QByteArray("2025-07-01 08:00:00");
    QTest::newRow("milliseconds dropped")
        << QDateTime(QDate(2025, 3, 17), QTime(9, 15, 2, 999), Qt::UTC) << QByteArray("2025-03-17 09:15:02");
}

// A revoke follows the tested record so the chain has a link after it; `written` returns what
// append stored.
void TestCorrections::madeReadsAsWritten()
{
    QFETCH(QDateTime, made);
    QFETCH(QByteArray, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"RSSMRA80A01H501U_2025.cor"_qs);
    Correction c = make(CorrectionKind::Absence);
    c.made = made;
    Correction written;
    QVERIFY(CorrectionFile::append(path, c, &written).ok());
    QVERIFY(CorrectionFile::append(path, make(CorrectionKind::Revoke)).ok());
    // Offset 12 skips "COR1|000001|"; 19 characters is "yyyy-MM-dd HH:mm:ss".
    QCOMPARE(bytesOf(path).mid(12, 19), stored);
    const QDateTime plain(QDate::fromString(QString::fromLatin1(stored.left(10)), Qt::ISODate),
                          QTime::fromString(QString::fromLatin1(stored.mid(11)), Qt::ISODate), Qt::UTC);
    QCOMPARE(written.made, plain);
    const QByteArray zone = qgetenv("TZ");
    // Read first under the process's own TZ, then under Rome's; an empty TZ means unset, and it is
    // restored after the loop.
    for (const char* tz : {zone.constData(), "Europe/Rome"}) {
        if (*tz)
            qputenv("TZ", tz);
        else
            qunsetenv("TZ");
        ::tzset();
        const CorrectionLog log = CorrectionFile::read(path);
        QVERIFY2(!log.altered, tz);
        QVERIFY(log.entries.size() >= 2);
        QCOMPARE(log.entries[0].made, plain);
        QCOMPARE(log.entries[0].made.toString(u"dd/MM/yyyy HH:mm:ss"_qs), plain.toString(u"dd/MM/yyyy HH:mm:ss"_qs));
        // One more append per zone: it is refused if the chain looks broken when read under that
        // zone.
        QVERIFY(CorrectionFile::append(path, make(CorrectionKind::Absence)).ok()); // the chain goes on
    }
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
}

QTEST_GUILESS_MAIN(TestCorrections)
#include "tst_corrections.moc"
