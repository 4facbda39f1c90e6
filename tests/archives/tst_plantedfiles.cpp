// What someone who can write the data folder may plant where our files go (a
// hard link to a file elsewhere, a FIFO, a device, a folder, a symbolic link),
// and what a power cut leaves of an append or a rewrite. Nothing outside
// changes, nothing waits, a rollback copy in the way blocks no rewrite, and no
// torn record survives the next opening.
#include "FileBytes.h"
#include "archives/ActivityList.h"
#include "archives/AttendanceArchive.h"
#include "archives/CorrectionFile.h"
#include "archives/DiskSteps.h"
#include "archives/EmployeeArchive.h"
#include "archives/PasswordStore.h"
#include "archives/PayrollSettings.h"
#include "archives/SpreadsheetExport.h"
#include "archives/TableFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;

namespace {

const QString CF = QStringLiteral("RSSMRA80A01H501U");
const QString Cor = CF + QStringLiteral("_2026.cor");
const QString Rpd = CF + QStringLiteral("_2026.rpd");
using orvtest::bytesOf;
const auto put = orvtest::putFile;

struct stat lstatOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

EmployeeRecord card(const QString& surname, char fill)
{
    EmployeeRecord r;
    r.set(Emp::Cognome, surname);
    r.set(Emp::Note, QString(250, QChar::fromLatin1(fill)));
    r.set(Emp::Desc03, QString(250, QChar::fromLatin1(fill)));
    return r;
}

AttendanceRecord operation(const QString& note)
{
    AttendanceRecord r;
    r.set(Att::Cognome, u"ROSSI");
    r.set(Att::CodFisc, CF);
    r.set(Att::Operazione, u"INGRESSO");
    r.set(Att::Note, note);
    r.set(Att::Data, u"02/03/2026");
    r.set(Att::Ore, u"08:00:00");
    return r;
}

Correction correction(int minute)
{
    Correction c;
    c.made = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    c.kind = CorrectionKind::AddOperation;
    c.day = QDate(2026, 3, 2);
    c.who = u"admin@ufficio"_qs;
    c.reason = u"Uscita dimenticata"_qs;
    c.entry = false;
    c.minuteOfDay = minute;
    return c;
}

Status appendCard(const QString& f, const EmployeeRecord& r)
{
    EmployeeArchive a(f);
    Status st = a.open();
    return st ? a.append(r) : st;
}

Status appendOperation(const QString& f, const QString& note)
{
    AttendanceArchive a(f, CF, u"2026");
    Status st = a.open();
    return st ? a.append(operation(note)) : st;
}

Table smallTable()
{
    Table t;
    t.sheet = QStringLiteral("Ore");
    t.columns = {{QStringLiteral("Giorno"), 12}};
    t.rows = {{TableCell::fromText(QStringLiteral("lunedì"))}};
    return t;
}

// Every writer of the data folder, by the name it writes; each can run twice.
using Writer = std::function<Status(const QString& folder)>;
const struct {
    const char* tag;
    const char* name;
    Writer write;
} Writers[] = {
    {"card append", "Dipendenti.pro", [](const QString& f) { return appendCard(f, card(u"NUOVA"_qs, 'n')); }},
    {"card rewrite", "Dipendenti.pro",
     [](const QString& f) {
         EmployeeArchive a(f);
         Status st = a.open();
         if (st && a.count() == 0)
             st = a.append(card(u"PRIMA"_qs, 'p'));
         return st ? a.rewrite(0, card(u"RISCRITTA"_qs, 'r')) : st;
     }},
    {"attendance append", "RSSMRA80A01H501U_2026.rpd", [](const QString& f) { return appendOperation(f, u"n"_qs); }},
    {"correction append", "RSSMRA80A01H501U_2026.cor",
     [](const QString& f) { return CorrectionFile::append(f + Cor, correction(17 * 60)); }},
    {"activity list", "Causali.lst",
     [](const QString& f) { return ActivityList::save(f + "Causali.lst", {"Magazzino"}); }},
    {"password store", "unins000.dll",
     [](const QString& f) { return PasswordStore::writePassword(f + "unins000.dll", u"NUOVA"_qs); }},
    {"payroll settings", "Impostazioni.txt",
     [](const QString& f) { return PayrollSettings::save(f + "Impostazioni.txt", PayrollSettings{}); }},
    {"spreadsheet export", "Dipendenti.xls",
     [](const QString& f) { return writeSpreadsheet(f + "Dipendenti.xls", u"Foglio", AttendanceExportColumns, {}); }},
    {"timecard csv", "Cartellino.csv",
     [](const QString& f) { return writeTableCsv(f + "Cartellino.csv", smallTable()); }},
};

// Every reader of the data folder, by the name it reads.
using Reader = std::function<Status(const QString& folder)>;
const struct {
    const char* tag;
    const char* name;
    Reader read;
} Readers[] = {
    {"card archive", "Dipendenti.pro",
     [](const QString& f) {
         EmployeeArchive a(f);
         Status st = a.open();
         EmployeeRecord r;
         return st && a.count() > 0 ? a.read(0, r) : st;
     }},
    {"attendance", "RSSMRA80A01H501U_2026.rpd",
     [](const QString& f) {
         AttendanceArchive a(f, CF, u"2026");
         Status st = a.open();
         std::vector<AttendanceRecord> all;
         return st ? a.readAll(all) : st;
     }},
    {"corrections", "RSSMRA80A01H501U_2026.cor", [](const QString& f) { return CorrectionFile::read(f + Cor).status; }},
    {"activity list", "Causali.lst",
     [](const QString& f) {
         QStringList lines;
         return ActivityList::load(f + "Causali.lst", lines);
     }},
    {"password store", "unins000.dll",
     [](const QString& f) {
         QString value;
         return PasswordStore::readValue(f + "unins000.dll", value);
     }},
    {"payroll settings", "Impostazioni.txt",
     [](const QString& f) {
         PayrollSettings s;
         return PayrollSettings::load(f + "Impostazioni.txt", s);
     }},
};

// Plants `kind` at `name`; a hard or symbolic link points at `victim`.
// False when this account cannot make it (a device needs root).
bool plant(const QString& kind, const QString& name, const QString& victim)
{
    const QByteArray n = QFile::encodeName(name), v = QFile::encodeName(victim);
    if (kind == u"hard link")
        return ::link(v.constData(), n.constData()) == 0;
    if (kind == u"symbolic link")
        return ::symlink(v.constData(), n.constData()) == 0;
    if (kind == u"fifo")
        return ::mkfifo(n.constData(), 0600) == 0;
    if (kind == u"folder")
        return ::mkdir(n.constData(), 0700) == 0;
    return ::mknod(n.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0; // the device of /dev/zero
}

mode_t typeOf(const QString& kind)
{
    if (kind == u"symbolic link")
        return S_IFLNK;
    if (kind == u"fifo")
        return S_IFIFO;
    if (kind == u"folder")
        return S_IFDIR;
    if (kind == u"device")
        return S_IFCHR;
    return S_IFREG;
}

// Runs `work` in a child; returns its exit code, -1 if it did not end normally.
int inChild(const std::function<int()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The recording disk step of a power cut: the writes of one file go through
// whole until the one that the cut interrupts, of which only some pages reach
// the disk; then the machine stops.
constexpr qint64 Page = 4096;
QByteArray g_cutFile;        // the file whose write is cut
bool g_firstPageLost = true; // else the later pages are lost
bool g_copyNameDurable = true;
int cutWrite(const char* path, int fd, const char* data, qint64 size, qint64 offset)
{
    if (!QByteArray(path).endsWith(g_cutFile)) {
        return ::pwrite(fd, data, size_t(size), offset) == size ? 0 : EIO;
    }
    const qint64 boundary = (offset / Page + 1) * Page; // where the write's first page ends
    // An append's new size reaches the disk whatever part of its bytes does.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size < offset + size && ::ftruncate(fd, offset + size) != 0)
        return EIO;
    if (boundary < offset + size) {
        const qint64 from = g_firstPageLost ? boundary : offset, to = g_firstPageLost ? offset + size : boundary;
        if (::pwrite(fd, data + (from - offset), size_t(to - from), from) != to - from)
            return EIO;
    }
    ::_exit(g_copyNameDurable ? 42 : 43);
}

// Follows whether the rollback copy's name is on the disk: not after it is
// created, until its folder is synced.
int followCopyName(disk::Step s, const char* path)
{
    if (s == disk::Step::Create && QByteArray(path).endsWith(".undo"))
        g_copyNameDurable = false;
    if (s == disk::Step::SyncFolder)
        g_copyNameDurable = true;
    return 0;
}

std::vector<disk::Step> g_steps;
int recordSteps(disk::Step s, const char*)
{
    g_steps.push_back(s);
    return 0;
}

int failFolderSync(disk::Step s, const char*) { return s == disk::Step::SyncFolder ? EIO : 0; }

} // namespace

class TestPlantedFiles : public QObject {
    Q_OBJECT
private slots:
    void writersRefuse_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("kind");
        for (int w = 0; w < int(std::size(Writers)); ++w)
            for (const char* k : {"hard link", "symbolic link", "fifo", "folder", "device"})
                QTest::addRow("%s, %s", Writers[w].tag, k) << w << QString::fromLatin1(k);
    }
    // Nothing is written through what was planted, and nothing outside changes:
    // neither the bytes of the file a link points at nor its number of links.
    void writersRefuse()
    {
        QFETCH(int, writer);
        QFETCH(QString, kind);
        QTemporaryDir data, elsewhere, scratch;
        const QString folder = data.path() + u'/';
        // The file elsewhere holds what the writer itself would find there.
        for (int i = 0; i < 2; ++i)
            QVERIFY(Writers[writer].write(scratch.path() + u'/').ok());
        const QString name = QString::fromLatin1(Writers[writer].name);
        const QString victim = elsewhere.path() + u'/' + name;
        QVERIFY(QFile::copy(scratch.path() + u'/' + name, victim));
        const QByteArray theirs = bytesOf(victim);
        if (!plant(kind, folder + name, victim))
            QSKIP("this account cannot make a device");
        const QStringList before = entries(folder);

        QElapsedTimer took;
        took.start();
        const Status st = Writers[writer].write(folder);
        QVERIFY(took.elapsed() < 1000);
        QVERIFY(!st.ok());
        if (kind == u"hard link")
            QVERIFY2(st.detail.contains(u"hard link"), qPrintable(st.detail)); // what the log says
        QCOMPARE(bytesOf(victim), theirs);
        QCOMPARE(lstatOf(victim).st_nlink, nlink_t(kind == u"hard link" ? 2 : 1));
        QCOMPARE(lstatOf(folder + name).st_mode & S_IFMT, typeOf(kind));
        QCOMPARE(entries(folder), before);
    }

    void readersRefuse_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("kind");
        for (int r = 0; r < int(std::size(Readers)); ++r)
            for (const char* k : {"fifo", "device", "folder"})
                QTest::addRow("%s, %s", Readers[r].tag, k) << r << QString::fromLatin1(k);
    }
    // A FIFO would make the reader wait for a writer, a device would be read
    // without end: both are refused before a byte is read, and left there.
    void readersRefuse()
    {
        QFETCH(int, reader);
        QFETCH(QString, kind);
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        const QString name = folder + QString::fromLatin1(Readers[reader].name);
        if (!plant(kind, name, {}))
            QSKIP("this account cannot make a device");
        QElapsedTimer took;
        took.start();
        const Status st = Readers[reader].read(folder);
        QVERIFY(took.elapsed() < 1000);
        QVERIFY(!st.ok());
        QCOMPARE(lstatOf(name).st_mode & S_IFMT, typeOf(kind));
    }

    // A hard-linked file may be read, and reading it changes nothing, not even
    // the recovery a writer would do (here: a trailing unconfirmed card).
    void aHardLinkIsReadNotRecovered()
    {
        QTemporaryDir data, elsewhere;
        const QString folder = data.path() + u'/';
        QVERIFY(appendCard(elsewhere.path() + u'/', card(u"VERA"_qs, 'v')).ok());
        const QString victim = elsewhere.path() + "/Dipendenti.pro";
        put(victim, bytesOf(victim) + QByteArray(EmployeeRecord::Size, '\0'));
        const QByteArray theirs = bytesOf(victim);
        QVERIFY(plant(u"hard link"_qs, folder + "Dipendenti.pro", victim));
        EmployeeArchive a(folder);
        QVERIFY(a.open().ok());
        QCOMPARE(a.count(), 1);
        EmployeeRecord r;
        QVERIFY(a.read(0, r).ok());
        QCOMPARE(r.Cognome(), u"VERA"_qs);
        QVERIFY(!a.append(card(u"ALTRA"_qs, 'a')).ok());
        QCOMPARE(bytesOf(victim), theirs);
    }

    void rollbackCopyInTheWay_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"hard link", "symbolic link", "fifo", "folder", "device", "file not ours"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    // Whatever has the rollback copy's name is set aside, untouched, and the
    // rewrite goes on; the file a link points at keeps its bytes and links.
    void rollbackCopyInTheWay()
    {
        QFETCH(QString, kind);
        QTemporaryDir data, elsewhere;
        const QString folder = data.path() + u'/';
        const QString copy = folder + ".Dipendenti.pro.undo";
        const QString victim = elsewhere.path() + "/file-di-un-altro";
        const QByteArray theirs(5000, 'v');
        put(victim, theirs);
        for (char c : {'a', 'b'})
            QVERIFY(appendCard(folder, card(QStringLiteral("CARD") + QChar::fromLatin1(c), c)).ok());
        if (kind == u"file not ours")
            put(copy, "appunti di qualcuno\n");
        else if (!plant(kind, copy, victim))
            QSKIP("this account cannot make a device");
        const mode_t type = typeOf(kind);

        QElapsedTimer took;
        took.start();
        EmployeeArchive a(folder); // the opening of any reader
        QVERIFY(a.open().ok());
        QCOMPARE(a.count(), 2);
        QVERIFY(a.rewrite(1, card(u"NUOVA"_qs, 'n')).ok());
        QVERIFY(took.elapsed() < 1000);
        EmployeeRecord r;
        QVERIFY(a.read(1, r).ok());
        QCOMPARE(r.Cognome(), u"NUOVA"_qs);

        QCOMPARE(bytesOf(victim), theirs);
        QCOMPARE(lstatOf(victim).st_nlink, nlink_t(kind == u"hard link" ? 2 : 1));
        QVERIFY(!QFileInfo::exists(copy) && !QFileInfo(copy).isSymLink());
        const QStringList aside =
            QDir(folder).entryList({".Dipendenti.pro.undo.aside-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(lstatOf(folder + aside.first()).st_mode & S_IFMT, type);
        // And the next rewrite finds the way free.
        QVERIFY(a.rewrite(0, card(u"ANCORA"_qs, 'c')).ok());
        QCOMPARE(entries(folder), (QStringList{aside.first(), "Dipendenti.pro"}));
    }

    void tornAppend_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("before"); // records confirmed before the append that is cut
        QTest::addColumn<bool>("firstPageLost");
        struct {
            const char* file;
            int size;
        } files[] = {{"Dipendenti.pro", EmployeeRecord::Size},
                     {"RSSMRA80A01H501U_2026.rpd", AttendanceRecord::Size},
                     {"RSSMRA80A01H501U_2026.cor", CorrectionFile::RecordSize}};
        for (const auto& f : files) {
            // The first appends whose record crosses a page boundary.
            int crossing = 0;
            for (int n = 0; crossing < 2 && n < 40; ++n) {
                const qint64 from = qint64(n) * f.size, to = from + f.size;
                if (from / Page != (to - 1) / Page) {
                    QTest::addRow("%s, record %d, first page lost", f.file, n + 1) << f.file << n << true;
                    ++crossing;
                }
            }
            // The first record, within one page: the file's new size reached the disk, none of its bytes.
            QTest::addRow("%s, record 1, only its size", f.file) << f.file << 0 << true;
        }
        // A correction's zero bytes tell its cut wherever they are.
        QTest::newRow("corrections, record 13, second page lost") << Cor << 12 << false;
    }
    // A power cut during an append whose later page reached the disk and whose
    // first did not: readers do not count the record, the corrections are not
    // taken as altered, and the next opening cuts it back.
    void tornAppend()
    {
        QFETCH(QString, file);
        QFETCH(int, before);
        QFETCH(bool, firstPageLost);
        QTemporaryDir data, other;
        const QString folder = data.path() + u'/';
        const auto append = [&](int i) -> Status {
            if (file == u"Dipendenti.pro")
                return appendCard(folder, card(QStringLiteral("CARD%1").arg(i), char('a' + i % 26)));
            if (file == Rpd)
                return appendOperation(folder, QStringLiteral("op %1").arg(i));
            return CorrectionFile::append(folder + Cor, correction(i));
        };
        for (int i = 0; i < before; ++i)
            QVERIFY(append(i).ok());
        const QByteArray confirmed = before > 0 ? bytesOf(folder + file) : QByteArray();

        g_cutFile = file.toLatin1();
        g_firstPageLost = firstPageLost;
        QCOMPARE(inChild([&] {
                     disk::setWriteHook(cutWrite);
                     return append(before).ok() ? 0 : 1;
                 }),
                 42);
        const QByteArray torn = bytesOf(folder + file);
        QCOMPARE(torn.size(), confirmed.size() + (file == u"Dipendenti.pro" ? EmployeeRecord::Size
                                                  : file == Rpd             ? AttendanceRecord::Size
                                                                            : CorrectionFile::RecordSize));

        // A reader that may not cut it (through a symbolic link) leaves it out.
        const QString via = other.path() + u'/';
        QVERIFY(QFile::link(folder + file, via + file));
        if (file == u"Dipendenti.pro") {
            EmployeeArchive a(via);
            QVERIFY(a.open().ok());
            QCOMPARE(a.count(), before);
        } else if (file == Rpd) {
            AttendanceArchive a(via, CF, u"2026");
            QVERIFY(a.open().ok());
            std::vector<AttendanceRecord> all;
            QVERIFY(a.readAll(all).ok());
            QCOMPARE(int(all.size()), before);
        } else {
            const CorrectionLog log = CorrectionFile::read(via + file);
            QVERIFY(log.status.ok());
            QVERIFY(!log.altered);
            QCOMPARE(int(log.entries.size()), before);
        }
        QCOMPARE(bytesOf(folder + file), torn);

        // The next opening, of a reader or a writer, cuts it back; the next append goes on from there.
        if (file == u"Dipendenti.pro") {
            EmployeeArchive a(folder);
            QVERIFY(a.open().ok());
        } else if (file == Rpd) {
            AttendanceArchive a(folder, CF, u"2026");
            QVERIFY(a.open().ok());
        } else {
            QVERIFY(!CorrectionFile::read(folder + file).altered);
        }
        QCOMPARE(bytesOf(folder + file), confirmed);
        QVERIFY(append(before).ok());
        QCOMPARE(bytesOf(folder + file).left(confirmed.size()), confirmed);
        if (file == Cor)
            QVERIFY(!CorrectionFile::read(folder + file).altered);
    }

    // The same cut, found by an append of another workstation that opened the
    // file before the record was torn: cut back under its write lock.
    void tornAppendFoundByAnAppend()
    {
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        AttendanceArchive open(folder, CF, u"2026");
        QVERIFY(open.open().ok());
        for (int i = 0; i < 12; ++i)
            QVERIFY(open.append(operation(QString::number(i))).ok());
        const QByteArray confirmed = bytesOf(folder + Rpd);
        g_cutFile = Rpd.toLatin1();
        g_firstPageLost = true;
        QCOMPARE(inChild([&] {
                     disk::setWriteHook(cutWrite);
                     return appendOperation(folder, u"cut"_qs).ok() ? 0 : 1;
                 }),
                 42);
        QCOMPARE(open.count(), 12);
        QVERIFY(open.append(operation(u"next"_qs)).ok());
        QCOMPARE(bytesOf(folder + Rpd), confirmed + QByteArray(operation(u"next"_qs).data(), AttendanceRecord::Size));
    }

    void unsyncedCopyName_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("firstPageLost");
        for (int at : {1, 2, 3})
            for (bool lost : {false, true})
                QTest::addRow("card %d, %s page reached", at + 1, lost ? "second" : "first") << at << lost;
    }
    // A power cut in the middle of a card's rewrite: the rollback copy's name
    // is on the disk before the card is touched, so the next opening puts the
    // old card back whichever of its pages reached the disk.
    void unsyncedCopyName()
    {
        QFETCH(int, at);
        QFETCH(bool, firstPageLost);
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        for (int i = 0; i < 4; ++i)
            QVERIFY(appendCard(folder, card(QStringLiteral("VECCHIA%1").arg(i), char('a' + i))).ok());
        const QByteArray before = bytesOf(folder + "Dipendenti.pro");
        const qint64 from = qint64(at) * EmployeeRecord::Size;
        QVERIFY(from / Page != (from + EmployeeRecord::Size - 1) / Page); // the card crosses a page

        g_cutFile = "/Dipendenti.pro";
        g_firstPageLost = firstPageLost;
        const int rc = inChild([&] {
            disk::setHook(followCopyName);
            disk::setWriteHook(cutWrite);
            EmployeeArchive a(folder);
            return a.open() && a.rewrite(at, card(u"NUOVA"_qs, 'n')) ? 0 : 1;
        });
        QVERIFY(rc == 42 || rc == 43);
        if (rc == 43) // the power cut lost the copy's name
            QVERIFY(QFile::remove(folder + ".Dipendenti.pro.undo"));
        QCOMPARE(rc, 42);

        EmployeeArchive again(folder);
        QVERIFY(again.open().ok());
        QCOMPARE(bytesOf(folder + "Dipendenti.pro"), before);
        QCOMPARE(entries(folder), QStringList{"Dipendenti.pro"});
    }

    void newFileWhoseNameIsNotDurable_data()
    {
        QTest::addColumn<bool>("cards");
        QTest::newRow("card archive") << true;
        QTest::newRow("a new year's attendance") << false;
    }
    // The folder sync after creating a file fails: the opening fails, and the
    // first append to the file (by a later opening, which does not create it)
    // syncs the folder before it is confirmed.
    void newFileWhoseNameIsNotDurable()
    {
        QFETCH(bool, cards);
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        const QString name = folder + (cards ? QStringLiteral("Dipendenti.pro") : Rpd);
        const auto openAndAppend = [&]() -> Status {
            if (cards) {
                EmployeeArchive a(folder);
                Status st = a.open();
                return st ? a.append(card(u"PRIMA"_qs, 'p')) : st;
            }
            AttendanceArchive a(folder, CF, u"2026");
            Status st = a.open();
            return st ? a.append(operation(u"prima"_qs)) : st;
        };
        disk::setHook(failFolderSync);
        QCOMPARE(openAndAppend().error, IoError::CannotCreate);
        QCOMPARE(QFileInfo(name).size(), 0);
        // Still failing: the append is not confirmed and leaves nothing.
        QCOMPARE(openAndAppend().error, IoError::CannotWrite);
        QCOMPARE(QFileInfo(name).size(), 0);

        g_steps.clear();
        disk::setHook(recordSteps);
        const Status st = openAndAppend();
        disk::setHook(nullptr);
        QVERIFY(st.ok());
        using S = disk::Step;
        QCOMPARE(g_steps, (std::vector<S>{S::Write, S::Sync, S::SyncFolder}));
        // A second record needs no folder sync.
        g_steps.clear();
        disk::setHook(recordSteps);
        QVERIFY(openAndAppend().ok());
        disk::setHook(nullptr);
        QCOMPARE(g_steps, (std::vector<S>{S::Write, S::Sync}));
    }
};

QTEST_MAIN(TestPlantedFiles)
#include "tst_plantedfiles.moc"
