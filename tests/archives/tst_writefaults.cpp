// Every write of the archives made to fail, one step at a time: the old file
// stays byte for byte, no partial record or temporary is left, the caller gets
// an error, and the same write succeeds once the fault is gone.
#include "FileBytes.h"
#include "TestFolder.h"
#include "WriteFaults.h"
#include "archives/ActivityList.h"
#include "archives/AtomicFile.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/PasswordStore.h"
#include "archives/SpreadsheetExport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace orv;

namespace {

const auto fileBytes = orvtest::bytesOf;
using orvtest::putFile;

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The whole-file writers, each writing a content of about the same size.
using Writer = std::function<Status(const QString& path)>;

const QStringList BigList = [] {
    QStringList l;
    for (int i = 0; i < 300; ++i)
        l << QStringLiteral("Attività numero %1").arg(i);
    return l;
}();

const struct {
    const char* tag;
    const char* name;
    Writer write;
} Writers[] = {
    {"activity list", "Causali.lst", [](const QString& p) { return ActivityList::save(p, BigList); }},
    {"password store", "unins000.dll", [](const QString& p) { return PasswordStore::writePassword(p, u"NUOVA"_qs); }},
    {"spreadsheet", "Presenze.xls",
     [](const QString& p) {
         std::vector<QStringList> rows;
         for (const QString& l : BigList)
             rows.push_back({l, l});
         return writeSpreadsheet(p, u"Foglio", AttendanceExportColumns, rows);
     }},
};

// Which step of a write to fail, and on which call of it.
disk::Step g_failStep;
int g_failOnCall = 0;
int g_calls = 0;
int failNth(disk::Step s, const char*)
{
    if (s != g_failStep)
        return 0;
    return ++g_calls == g_failOnCall ? EIO : 0;
}

EmployeeRecord card(const QString& surname)
{
    EmployeeRecord r;
    r.set(Emp::Cognome, surname);
    r.set(Emp::Nome, u"Mario");
    r.set(Emp::Note, QString(250, QChar(u'n')));
    return r;
}

AttendanceRecord operation(const QString& note)
{
    AttendanceRecord r;
    r.set(Att::Cognome, u"Rossi");
    r.set(Att::Note, note);
    return r;
}

} // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void wholeFileWriteFails_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("limit"); // bytes the new content may reach
        for (int w = 0; w < int(std::size(Writers)); ++w)
            for (int limit : {0, 1, 20})
                QTest::addRow("%s, full at %d", Writers[w].tag, limit) << w << limit;
    }
    // A full disk under a file-size limit, in a child process.
    void wholeFileWriteFails()
    {
        QFETCH(int, writer);
        QFETCH(int, limit);
        const Writer& write = Writers[writer].write;
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file(QString::fromLatin1(Writers[writer].name));
        const QByteArray old = "[Accesso]\r\nValore=75DAEB43E9478D\r\nvecchio contenuto\r\n";
        putFile(path, old);
        const QStringList before = folderEntries(pf.path());

        const int rc = orvtest::inChildWithLimit(rlim_t(limit), [&] { return write(path).ok() ? 0 : 1; });
        QCOMPARE(rc, 1);
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(folderEntries(pf.path()), before); // no temporary left behind

        QVERIFY(write(path).ok());
        QVERIFY(fileBytes(path) != old);
        QCOMPARE(folderEntries(pf.path()), before);
    }

    void everyStepIsChecked_data()
    {
        using S = disk::Step;
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("call");
        QTest::addColumn<bool>("twoWrites");
        QTest::newRow("create") << int(S::Create) << 1 << false;
        QTest::newRow("first write") << int(S::Write) << 1 << false;
        QTest::newRow("second write") << int(S::Write) << 2 << true;
        QTest::newRow("sync") << int(S::Sync) << 1 << false;
        QTest::newRow("close") << int(S::Close) << 1 << false;
        QTest::newRow("rename") << int(S::Rename) << 1 << false;
        QTest::newRow("folder sync") << int(S::SyncFolder) << 1 << false;
    }
    void everyStepIsChecked()
    {
        QFETCH(int, step);
        QFETCH(int, call);
        QFETCH(bool, twoWrites);
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("Causali.lst");
        putFile(path, "vecchio\n");
        ::chmod(QFile::encodeName(path).constData(), 0640);

        g_failStep = disk::Step(step);
        g_failOnCall = call;
        g_calls = 0;
        disk::setHook(failNth);
        Status st;
        {
            AtomicReplace file(path);
            st = file.open();
            if (st)
                st = file.write("nuovo ");
            if (st && twoWrites)
                st = file.write("contenuto\n");
            if (st)
                st = file.commit();
        }
        disk::setHook(nullptr);
        QVERIFY(!st.ok());
        QVERIFY(!st.detail.isEmpty());
        // Once renamed the new content is in place, but unsynced it is not a save.
        QCOMPARE(fileBytes(path), QByteArray(step == int(disk::Step::SyncFolder) ? "nuovo " : "vecchio\n"));
        QCOMPARE(folderEntries(pf.path()), QStringList{"Causali.lst"});

        QVERIFY(replaceFile(path, "nuovo\n").ok());
        QCOMPARE(fileBytes(path), QByteArray("nuovo\n"));
        struct stat st2 {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st2), 0);
        QCOMPARE(st2.st_mode & 0777, mode_t(0640)); // the old file's rights carry over
        QCOMPARE(folderEntries(pf.path()), QStringList{"Causali.lst"});
    }

    // Nothing can take the file's place: a folder where it should be, a folder
    // that cannot be written, a read-only file.
    void targetCannotBeReplaced()
    {
        orvtest::ProgramFolderFixture pf;
        QVERIFY(QDir(pf.path()).mkdir("Causali.lst"));
        QCOMPARE(replaceFile(pf.file("Causali.lst"), "x").error, IoError::CannotCreate);
        QVERIFY(QFileInfo(pf.file("Causali.lst")).isDir());
        QCOMPARE(folderEntries(pf.path()), QStringList{"Causali.lst"});

        QTemporaryDir scratch;
        QVERIFY(!replaceFile(orvtest::unwritableFolder(scratch) + "Causali.lst", "x").ok());

        if (::geteuid() != 0) {
            // A folder that cannot be written holding a file that can: refused,
            // since the file could only be rewritten in place, not all or nothing.
            const QString ro = scratch.path() + "/sola-lettura/";
            QVERIFY(QDir().mkpath(ro));
            putFile(ro + "Causali.lst", "vecchio\n");
            QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
            QCOMPARE(replaceFile(ro + "Causali.lst", "nuovo\n").error, IoError::CannotCreate);
            QCOMPARE(fileBytes(ro + "Causali.lst"), QByteArray("vecchio\n"));
            QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

            putFile(pf.file("unins000.dll"), "vecchio\n");
            QFile::setPermissions(pf.file("unins000.dll"), QFile::ReadOwner);
            QCOMPARE(replaceFile(pf.file("unins000.dll"), "nuovo\n").error, IoError::CannotCreate);
            QCOMPARE(fileBytes(pf.file("unins000.dll")), QByteArray("vecchio\n"));
        }
    }

    // A writer that fills the temporary itself (by its name) and then commits.
    void writtenThroughTheTemporaryName()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("Ore.xlsx");
        putFile(path, "vecchio");
        {
            AtomicReplace file(path);
            QVERIFY(file.open().ok());
            QVERIFY(file.tempPath().startsWith(pf.path()));
            putFile(file.tempPath(), "nuovo");
            QVERIFY(file.commit().ok());
            QVERIFY(!QFile::exists(file.tempPath()));
        }
        QCOMPARE(fileBytes(path), QByteArray("nuovo"));
        {
            AtomicReplace file(path); // never committed: removed, the old file kept
            QVERIFY(file.open().ok());
            putFile(file.tempPath(), "abbandonato");
        }
        QCOMPARE(fileBytes(path), QByteArray("nuovo"));
        QCOMPARE(folderEntries(pf.path()), QStringList{"Ore.xlsx"});
    }

    void recordWriteFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("into"); // bytes of the new record that fit
        for (const char* kind : {"card append", "card rewrite", "attendance append"})
            for (int into : {0, 1, 100})
                QTest::addRow("%s, full after %d bytes", kind, into) << QString::fromLatin1(kind) << into;
    }
    // The disk fills part-way through a record: no part of it is left, the
    // record rewritten keeps its old bytes.
    void recordWriteFails()
    {
        QFETCH(QString, kind);
        QFETCH(int, into);
        orvtest::ProgramFolderFixture pf;
        const bool cards = kind.startsWith(u"card");
        EmployeeArchive emp;
        AttendanceArchive att(pf.path(), u"RSSMRA80A01H501U", u"2026");
        QVERIFY(emp.open().ok());
        QVERIFY(att.open().ok());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(emp.append(card(QStringLiteral("C%1").arg(i))).ok());
            QVERIFY(att.append(operation(QStringLiteral("op %1").arg(i))).ok());
        }
        const QString path = cards ? emp.path() : att.path();
        const QByteArray old = fileBytes(path);
        auto write = [&] {
            if (kind == u"card append")
                return emp.append(card(u"NUOVA"_qs));
            if (kind == u"card rewrite")
                return emp.rewrite(1, card(u"RISCRITTA"_qs));
            return att.append(operation(u"nuova"_qs));
        };
        const qint64 at = kind == u"card rewrite" ? EmployeeRecord::Size : old.size();
        QCOMPARE(orvtest::inChildWithLimit(rlim_t(at + into), [&] { return write().ok() ? 0 : 1; }), 1);
        QCOMPARE(fileBytes(path), old);

        QVERIFY(write().ok());
        const QByteArray now = fileBytes(path);
        const int size = cards ? EmployeeRecord::Size : AttendanceRecord::Size;
        QCOMPARE(now.size(), kind == u"card rewrite" ? old.size() : old.size() + size);
        QVERIFY(now.mid(int(at), size).contains(kind == u"card rewrite" ? "RISCRITTA" : cards ? "NUOVA" : "nuova"));
    }

    // Two archive objects on one file in this process: while one holds its
    // lock, the other waits for it like another workstation, and closing a
    // third object on the same file does not release it.
    void locksBelongToTheOpenFile()
    {
        orvtest::ProgramFolderFixture pf;
        EmployeeArchive reader, writer, other;
        QVERIFY(reader.open().ok());
        QVERIFY(reader.append(card(u"UNO"_qs)).ok());
        QVERIFY(writer.open().ok());
        RecordFile::setLockTimeoutMs(100);
        QList<bool> waits;
        RecordFile::setLockWaitHook([&](bool waiting) { waits << waiting; });
        Status inside;
        bool stillHeld = false, otherOpened = false;
        // clang-format off
        QVERIFY(reader.scan([&](const EmployeeView&, qint64) {
                          otherOpened = other.open().ok();
                          other.close();
                          // Asked from yet another open file: is anyone holding the archive?
                          const int fd = ::open(QFile::encodeName(reader.path()).constData(), O_RDWR);
                          struct flock fl{};
                          fl.l_type = F_WRLCK;
                          fl.l_whence = SEEK_SET;
                          stillHeld = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
                          ::close(fd);
                          inside = writer.append(card(u"DUE"_qs));
                          return true;
                      }).ok());
        // clang-format on
        RecordFile::setLockWaitHook({});
        RecordFile::setLockTimeoutMs(5000);
        QVERIFY(otherOpened);
        QVERIFY(stillHeld);
        QCOMPARE(inside.error, IoError::Locked);
        QCOMPARE(waits, (QList<bool>{true, false})); // the screens' busy cursor, on and off
        QCOMPARE(reader.count(), 1);
        QVERIFY(writer.append(card(u"DUE"_qs)).ok()); // free again once the reader is done
        QCOMPARE(reader.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
