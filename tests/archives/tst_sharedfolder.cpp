// A data folder that others can write: a symbolic link planted where one of our
// files goes is never written through, files we create are never open to others
// (and open to the group of a shared folder whatever the umask), a rewrite cut
// at any byte leaves the old or the new card, and temporaries left by a killed
// writer do not pile up.
#include "FileBytes.h"
#include "TestFolder.h"
#include "archives/ActivityList.h"
#include "archives/AtomicFile.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/PasswordStore.h"
#include "archives/PayrollSettings.h"
#include "archives/SpreadsheetExport.h"
#include "archives/TableFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;

namespace {

const QString CF = QStringLiteral("RSSMRA80A01H501U");

using orvtest::bytesOf;
const auto put = orvtest::putFile;

struct stat lstatOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

EmployeeRecord card(const QString& surname, char fill)
{
    EmployeeRecord r;
    r.set(Emp::Cognome, surname);
    r.set(Emp::Note, QString(250, QChar::fromLatin1(fill)));
    r.set(Emp::Iban, QString(27, QChar::fromLatin1(fill)));
    return r;
}

AttendanceRecord operation(const QString& note)
{
    AttendanceRecord r;
    r.set(Att::Cognome, u"ROSSI");
    r.set(Att::CodFisc, CF);
    r.set(Att::Note, note);
    return r;
}

Table smallTable()
{
    Table t;
    t.sheet = QStringLiteral("Ore");
    t.columns = {{QStringLiteral("Giorno"), 12}};
    t.rows = {{TableCell::fromText(QStringLiteral("lunedì"))}};
    return t;
}

// Every writer of the data folder, by the name it writes.
using Writer = std::function<Status(const QString& folder)>;
const struct {
    const char* tag;
    const char* name;
    Writer write;
} Writers[] = {
    {"card append", "Dipendenti.pro",
     [](const QString& f) {
         EmployeeArchive a(f);
         Status st = a.open();
         return st ? a.append(card(u"NUOVA"_qs, 'n')) : st;
     }},
    {"attendance append", "RSSMRA80A01H501U_2026.rpd",
     [](const QString& f) {
         AttendanceArchive a(f, CF, u"2026");
         Status st = a.open();
         return st ? a.append(operation(u"nuova"_qs)) : st;
     }},
    {"activity list", "Causali.lst",
     [](const QString& f) { return ActivityList::save(f + "Causali.lst", {"Magazzino"}); }},
    {"password store", "unins000.dll",
     [](const QString& f) { return PasswordStore::writePassword(f + "unins000.dll", u"NUOVA"_qs); }},
    {"spreadsheet export", "Dipendenti.xls",
     [](const QString& f) { return writeSpreadsheet(f + "Dipendenti.xls", u"Foglio", AttendanceExportColumns, {}); }},
    {"timecard xlsx", "Cartellino.xlsx",
     [](const QString& f) { return writeTableXlsx(f + "Cartellino.xlsx", smallTable()); }},
    {"timecard csv", "Cartellino.csv",
     [](const QString& f) { return writeTableCsv(f + "Cartellino.csv", smallTable()); }},
    {"payroll settings", "Impostazioni.txt",
     [](const QString& f) { return PayrollSettings::save(f + "Impostazioni.txt", PayrollSettings{}); }},
};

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

// The child stops dead (as if killed) at the n-th time this step is about to
// act on a file whose name ends so.
disk::Step g_stopAt;
QByteArray g_stopFile;
int g_stopOn = 1;
int stopHere(disk::Step s, const char* path)
{
    static int seen = 0;
    if (s == g_stopAt && QByteArray(path).endsWith(g_stopFile) && ++seen == g_stopOn)
        ::_exit(42);
    return 0;
}

} // namespace

class TestSharedFolder : public QObject {
    Q_OBJECT
private slots:
    void aLinkIsNeverWrittenThrough_data()
    {
        QTest::addColumn<int>("writer");
        for (int w = 0; w < int(std::size(Writers)); ++w)
            QTest::newRow(Writers[w].tag) << w;
    }
    // Someone who can write the folder points one of our names at another file.
    void aLinkIsNeverWrittenThrough()
    {
        QFETCH(int, writer);
        QTemporaryDir data, elsewhere;
        const QString folder = data.path() + u'/';
        const QString victim = elsewhere.path() + QStringLiteral("/file-di-un-altro");
        const QByteArray theirs(5000, 'v');
        put(victim, theirs);
        const QString name = folder + QString::fromLatin1(Writers[writer].name);
        QVERIFY(QFile::link(victim, name));

        const Status st = Writers[writer].write(folder);
        QVERIFY(!st.ok());
        QVERIFY2(st.detail.contains(u"symbolic link"), qPrintable(st.detail)); // what the log says
        QCOMPARE(bytesOf(victim), theirs);
        QVERIFY(S_ISLNK(lstatOf(name).st_mode));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QString::fromLatin1(Writers[writer].name)});
        // A dangling link must not make us create its target either.
        QVERIFY(QFile::remove(victim));
        QVERIFY(!Writers[writer].write(folder).ok());
        QVERIFY(!QFile::exists(victim));
    }

    // Reading through a link stays allowed, and so does a data folder that is itself a link.
    void readingThroughALinkAndALinkedFolder()
    {
        QTemporaryDir data, real;
        const QString folder = data.path() + u'/';
        {
            EmployeeArchive a(real.path() + u'/');
            QVERIFY(a.open().ok());
            QVERIFY(a.append(card(u"VERA"_qs, 'v')).ok());
        }
        QVERIFY(QFile::link(real.path() + "/Dipendenti.pro", folder + "Dipendenti.pro"));
        EmployeeArchive linked(folder);
        QVERIFY(linked.open().ok());
        QCOMPARE(linked.count(), 1);
        EmployeeRecord r;
        QVERIFY(linked.read(0, r).ok());
        QCOMPARE(r.Cognome(), u"VERA"_qs);
        QVERIFY(!linked.rewrite(0, card(u"ALTRA"_qs, 'a')).ok());

        const QString via = data.path() + QStringLiteral("/cartella");
        QVERIFY(QFile::link(real.path(), via));
        for (const auto& w : Writers)
            QVERIFY2(w.write(via + u'/').ok(), w.tag);
    }

    void createdFilesAreNeverOpenToOthers_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("created");  // the mode of a file we create
        QTest::addColumn<int>("replaced"); // the mode of a 0664 file after we replace it
        QTest::newRow("umask 022, private folder") << 022 << false << 0600 << 0660;
        QTest::newRow("umask 077, private folder") << 077 << false << 0600 << 0660;
        QTest::newRow("umask 022, shared folder") << 022 << true << 0660 << 0660;
        QTest::newRow("umask 077, shared folder") << 077 << true << 0660 << 0660;
    }
    void createdFilesAreNeverOpenToOthers()
    {
        QFETCH(int, umask);
        QFETCH(bool, shared);
        QFETCH(int, created);
        QFETCH(int, replaced);
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        QCOMPARE(::chmod(QFile::encodeName(data.path()).constData(), shared ? 02770 : 0700), 0);
        const mode_t old = ::umask(mode_t(umask));
        for (const auto& w : Writers) {
            const QString name = folder + QString::fromLatin1(w.name);
            QVERIFY2(w.write(folder).ok(), w.tag);
            QCOMPARE(int(lstatOf(name).st_mode & 07777), created);
            // A file that was there keeps its rights, less anything for others.
            QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0664), 0);
            QVERIFY2(w.write(folder).ok(), w.tag);
            const bool records = QByteArray(w.name).endsWith(".pro") || QByteArray(w.name).endsWith(".rpd");
            QCOMPARE(int(lstatOf(name).st_mode & 07777), records ? 0664 : replaced); // appended to, not replaced
        }
        ::umask(old);
    }

    // Two accounts in one group share a set-group-ID folder: files one of them
    // makes under the usual umask 022 are written by the other.
    void twoAccountsShareAFolder()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as two accounts");
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("no setpriv");
        QTemporaryDir data, bin;
        const QString folder = data.path() + u'/';
        const gid_t group = 4242;
        QCOMPARE(::chown(QFile::encodeName(data.path()).constData(), 0, group), 0);
        QCOMPARE(::chmod(QFile::encodeName(data.path()).constData(), 02770), 0);
        // The worker where both accounts can run it.
        const QString worker = bin.path() + "/worker";
        QVERIFY(QFile::copy(ORVALIS_WORKER, worker));
        QCOMPARE(::chmod(QFile::encodeName(bin.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(worker).constData(), 0755), 0);
        const auto as = [&](int uid, const QString& mode) {
            QProcess p;
            p.start("setpriv", {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                                QStringLiteral("--groups=%1").arg(group), worker, mode, folder, "022"});
            p.waitForFinished(30000);
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QCOMPARE(as(4101, "setup"), 0);
        QCOMPARE(as(4102, "modify"), 0);

        for (const char* name : {"Dipendenti.pro", "RSSMRA80A01H501U_2026.rpd", "Causali.lst", "unins000.dll"}) {
            const struct stat st = lstatOf(folder + name);
            QVERIFY2(S_ISREG(st.st_mode), name);
            QCOMPARE(int(st.st_mode & 07777), 0660);
            QCOMPARE(st.st_gid, group);
        }
        EmployeeArchive emp(folder);
        QVERIFY(emp.open().ok());
        QCOMPARE(emp.count(), 2);
        EmployeeRecord r;
        QVERIFY(emp.read(0, r).ok());
        QCOMPARE(r.Cognome(), u"B"_qs); // rewritten by the second account
        AttendanceArchive att(folder, CF, u"2026");
        QVERIFY(att.open().ok());
        QCOMPARE(att.count(), 2);
        QStringList lines;
        QVERIFY(ActivityList::load(folder + "Causali.lst", lines).ok());
        QCOMPARE(lines, QStringList{"B magazzino"});
        QString stored;
        QVERIFY(PasswordStore::readPassword(folder + "unins000.dll", stored).ok());
        QCOMPARE(stored, u"B"_qs);
    }

    void tornRewrite_data()
    {
        QTest::addColumn<int>("stopAt"); // the step the rewriting child never takes
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("reached"); // bytes of the write in flight that reached the disk; -1: all
        QTest::addColumn<bool>("isNew");  // the card the next opening must find
        using S = disk::Step;
        const QByteArray copy = "/.Dipendenti.pro.undo", cards = "/Dipendenti.pro";
        const int size = EmployeeRecord::Size;
        // The rollback copy written but not synced: any part of it may be lost.
        for (int n : {0, 1, 20, 3000, size + 27, -1})
            QTest::addRow("copy unsynced, %d bytes of it", n) << int(S::Sync) << copy << 1 << n << false;
        // The card cut at the page boundary it crosses and around it (it starts at 2 * size).
        const int page = 4096, toPage = page - (2 * size) % page;
        QVERIFY(toPage < size && toPage + page > size);
        for (int n : {0, 1, toPage - 1, toPage, toPage + 1, size - 1, size})
            QTest::addRow("card cut after %d bytes", n) << int(S::Write) << cards << 1 << n << false;
        QTest::newRow("card written, not synced") << int(S::Sync) << cards << 1 << -1 << false;
        QTest::newRow("card synced, copy being cleared") << int(S::Sync) << copy << 2 << -1 << true;
    }
    void tornRewrite()
    {
        QFETCH(int, stopAt);
        QFETCH(QByteArray, file);
        QFETCH(int, occurrence);
        QFETCH(int, reached);
        QFETCH(bool, isNew);
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        const EmployeeRecord oldCard = card(u"VECCHIA"_qs, 'o'), newCard = card(u"NUOVA"_qs, 'n');
        {
            EmployeeArchive a(folder);
            QVERIFY(a.open().ok());
            for (int i = 0; i < 4; ++i)
                QVERIFY(a.append(i == 2 ? oldCard : card(u"ALTRA"_qs, 'x')).ok());
        }
        const QByteArray before = bytesOf(folder + "Dipendenti.pro");
        const qint64 at = 2 * EmployeeRecord::Size;

        g_stopAt = disk::Step(stopAt);
        g_stopFile = file;
        g_stopOn = occurrence;
        QCOMPARE(inChild([&] {
                     disk::setHook(stopHere);
                     EmployeeArchive a(folder);
                     return a.open() && a.rewrite(2, newCard) ? 0 : 1;
                 }),
                 42);
        // The power cut: only part of the write in flight reached the disk.
        if (reached >= 0) {
            QFile f(folder + QString::fromLatin1(file.mid(1)));
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (file == "/Dipendenti.pro") {
                QVERIFY(f.seek(at));
                QCOMPARE(f.write(QByteArray(newCard.data(), reached)), qint64(reached));
            } else {
                QVERIFY(f.resize(reached));
            }
        }

        EmployeeArchive again(folder);
        QVERIFY(again.open().ok());
        QByteArray expected = before;
        if (isNew)
            expected.replace(int(at), EmployeeRecord::Size, QByteArray(newCard.data(), EmployeeRecord::Size));
        QCOMPARE(bytesOf(folder + "Dipendenti.pro"), expected);
        QVERIFY(!QFile::exists(folder + ".Dipendenti.pro.undo"));
        // And the archive takes the rewrite once nothing is in the way.
        QVERIFY(again.rewrite(2, newCard).ok());
        EmployeeRecord r;
        QVERIFY(again.read(2, r).ok());
        QCOMPARE(r.Cognome(), u"NUOVA"_qs);
    }

    // A killed writer's temporaries go once they are an hour old; nothing else does.
    void staleTemporariesAreRemoved()
    {
        QTemporaryDir data;
        const QString folder = data.path() + u'/';
        const QStringList ours = {".Causali.lst.1x9k2a.tmp", ".Dipendenti.xls.0.tmp"};
        const QStringList others = {".Causali.lst.-1.tmp", ".Causali.lst.ABC.tmp", "Causali.lst.1x9k2a.tmp",
                                    ".Causali.lst.1x9k2a.tmp.bak", ".Causali.lst.12345678.tmp"};
        const QString young = ".Causali.lst.zz.tmp";
        for (const QString& n : ours + others + QStringList{young})
            put(folder + n, "x");
        const timeval twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
        for (const QString& n : ours + others)
            QCOMPARE(::utimes(QFile::encodeName(folder + n).constData(), twoHoursAgo), 0);
        QVERIFY(QDir(folder).mkdir(".Presenze.xls.abc.tmp")); // a folder by our pattern: not ours
        QVERIFY(QFile::link("/etc/hostname", folder + ".Ore.csv.q1.tmp"));

        QVERIFY(ActivityList::save(folder + "Causali.lst", {"Magazzino"}).ok());
        for (const QString& n : ours)
            QVERIFY2(!QFile::exists(folder + n), qPrintable(n));
        for (const QString& n : others + QStringList{young, ".Presenze.xls.abc.tmp"})
            QVERIFY2(QFileInfo::exists(folder + n), qPrintable(n));
        QVERIFY(QFileInfo(folder + ".Ore.csv.q1.tmp").isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
