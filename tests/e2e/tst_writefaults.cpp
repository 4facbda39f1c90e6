// Every screen that writes a file, with the write failing: a full disk at the
// first byte or part-way (a file-size limit with SIGXFSZ ignored), a folder
// where the file goes, a symbolic link there pointing out of the folder, a
// folder that cannot be written, a sync that fails. Each time the old file
// is byte for byte as it was, no partial record or temporary file is left, the
// screen says it failed and never that it succeeded, and once the fault is gone
// the same click succeeds. And when it succeeds, the screen said so only after
// the file (and the folder, for a new file) was synced.
#include "Controls.h"
#include "TestFolder.h"
#include "WriteFaults.h"
#include "archives/ActivityList.h"
#include "archives/AttendanceArchive.h"
#include "archives/DiskSteps.h"
#include "archives/PasswordStore.h"
#include "archives/SpreadsheetExport.h"
#include "attendance/Rilevazioni.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Misc.h"
#include "registry/CardFixture.h"
#include "registry/ExpDipendenti.h"
#include "registry/LineList.h"
#include "registry/ListaAttivita.h"
#include "registry/SchedaRules.h"
#include "shell/CambiaPassword.h"
#include "summaries/ExpPresenze.h"
#include "summaries/MenuRiepilogo.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orv;

namespace {

// The nine screens that write a file; CardAppend, CardRewrite and AttendanceAppend put records
// into a file that is already there, and every other path writes a whole file anew.
enum class Path {
    CardAppend,
    CardRewrite,
    AttendanceAppend,
    ActivityList,
    Password,
    EmployeeExport,
    EmployeeXlsx,
    AttendanceExport,
    AttendanceXlsx
};
// Six ways for the write to fail, plus Recorded, which injects no fault but logs every disk step
// so the order of syncs and messages can be checked.
enum class Fault { FullAtStart, FullPartWay, FolderInPlace, LinkInPlace, ReadOnlyFolder, SyncFails, Recorded };

// The employee whose year file is CF + "_2025.rpd"; the attendance rows also type it into the
// summary request.
const QString CF = QStringLiteral("RSSMRA80A01H501U");
// Shared by all four export paths as the text of a failed write.
const QString ExportFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                            "Accertarsi che il file di Excel non sia già aperto.");
// The employee exports' success text; the attendance exports spell out the same text where they
// set it.
const QString ExportDone = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                          "Si vuole aprire il file di Excel?");

// Every disk step of a save, and how many dialogs were up when it ran.
struct DiskEvent {
    // Which disk step the hook saw: Write, Sync, Rename, Create or SyncFolder are the ones the
    // checks look at.
    disk::Step step;
    // Raw path bytes, matched against the encoded target name or the folder path.
    QByteArray path;
    // Dialog count when the step ran; it must never exceed the index of the success message, so
    // every step precedes its confirmation.
    qsizetype dialogsShown;
};
// Global because the hook is a plain function with no context; cleared before each recorded click.
std::vector<DiskEvent> g_events;
// Must be set before recordStep is installed, since recordStep reads it on every step.
const ScriptedDialogs* g_dialogs = nullptr;
// Returns 0 so every step goes on as normal while being logged.
int recordStep(disk::Step s, const char* path)
{
    g_events.push_back({s, path, g_dialogs->shown.size()});
    return 0;
}
// Only a file sync fails, with EIO; every other step, folder syncs included, returns 0.
int failSync(disk::Step s, const char*) { return s == disk::Step::Sync ? EIO : 0; }

// An unreadable or absent file reads as "<missing>", so a file that vanished never compares equal
// to an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates first, so each seeded file holds exactly the given bytes.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Two of these, differing only in the note, are appended before the click, so the year file starts
// 2 * AttendanceRecord::Size long.
AttendanceRecord operation(const QString& note)
{
    AttendanceRecord r;
    r.set(Att::Cognome, u"ROSSI");
    r.set(Att::Nome, u"MARIO");
    r.set(Att::CodFisc, CF);
    r.set(Att::Operazione, u"INGRESSO");
    r.set(Att::Data, u"06/03/2025");
    r.set(Att::Note, note);
    return r;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the two enums.
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Fault)

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    // Runs after every data row, so no row inherits the program-folder override of the one before.
    void cleanup() { ProgramFolder::setOverride({}); }

    // Crosses each path with each fault: 9 × 7 = 63 rows, less the read-only folder for the three
    // record paths, gives 60 rows, each named like "card append, disk full".
    void everyWriteFails_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<Fault>("fault");
        const std::pair<Path, const char*> paths[] = {{Path::CardAppend, "card append"},
                                                      {Path::CardRewrite, "card rewrite"},
                                                      {Path::AttendanceAppend, "attendance append"},
                                                      {Path::ActivityList, "activity list"},
                                                      {Path::Password, "password change"},
                                                      {Path::EmployeeExport, "employee export"},
                                                      {Path::EmployeeXlsx, "employee XLSX export"},
                                                      {Path::AttendanceExport, "attendance export"},
                                                      {Path::AttendanceXlsx, "attendance XLSX export"}};
        const std::pair<Fault, const char*> faults[] = {{Fault::FullAtStart, "disk full"},
                                                        {Fault::FullPartWay, "disk full part-way"},
                                                        {Fault::FolderInPlace, "folder in place"},
                                                        {Fault::LinkInPlace, "link in place"},
                                                        {Fault::ReadOnlyFolder, "read-only folder"},
                                                        {Fault::SyncFails, "sync fails"},
                                                        {Fault::Recorded, "confirmed after its sync"}};
        for (const auto& [p, pname] : paths)
            for (const auto& [f, fname] : faults) {
                // Records go into a file that is already there: a folder's rights do not stop them.
                const bool records = p == Path::CardAppend || p == Path::CardRewrite || p == Path::AttendanceAppend;
                if (f == Fault::ReadOnlyFolder && records)
                    continue;
                QTest::addRow("%s, %s", pname, fname) << p << f;
            }
    }

    // Seeds a folder, prepares one screen and its click, snapshots the target, clicks under the
    // fault, checks nothing changed, then clicks again with the fault gone; a Recorded row instead
    // checks step order and returns early.
    void everyWriteFails()
    {
        QFETCH(Path, path);
        QFETCH(Fault, fault);
        // Folder permissions do not stop root, so the row could not fail the write.
        if (fault == Fault::ReadOnlyFolder && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");

        cardtest::CardFixture fx; // the program folder, the dialogs and the card screen
        const QString folder = fx.dir.path() + u'/';
        RecordingOpener opener;
        FixedClock clock(Clock::rome(QDate(2025, 3, 7), QTime(8, 5, 9)));
        // Three cards: an append starts at 3 * EmployeeRecord::Size, and the rewrite of position 2
        // starts one record in, leaving the first record's bytes as the part that must not move.
        fx.seed(3);
        put(folder + "Causali.lst", "Magazzino\nConsegne\n");
        // The stored password is VECCHIA; the click types "vecchia" as the old one.
        put(folder + "unins000.dll", "[Accesso]\r\nValore=" + TCrypt::Encripta(u"VECCHIA").toLatin1() + "\r\n");
        // Every export target already exists with known bytes, so a failed export can be seen to
        // leave them alone.
        put(folder + "Dipendenti.xls", "export precedente");
        put(folder + "Dipendenti.xlsx", "export precedente");
        put(folder + "Presenze.xls", "export precedente");
        put(folder + "Presenze.xlsx", "export precedente");
        {
            // The block ends the archive object's life before any screen is built on the same
            // file.
            AttendanceArchive att(folder, CF, u"2025");
            QVERIFY(att.open().ok());
            QVERIFY(att.append(operation(u"prima"_qs)).ok());
            QVERIFY(att.append(operation(u"seconda"_qs)).ok());
        }

        // The screen, ready for its one click, and what it says on failure and on success.
        QString target, failure, success;
        qint64 writeAt = 0; // where the new bytes start in the file written
        // One user action, used both under the fault and for the retry.
        std::function<void()> click;
        // Set here only where success shows as something other than a message; otherwise filled in
        // below.
        std::function<bool()> succeeded;
        Forms forms;
        std::unique_ptr<TfrmMenuRiepilogo> request;
        std::unique_ptr<QWidget> screen; // goes first: the export is its request's child
        switch (path) {
        case Path::CardAppend:
        case Path::CardRewrite:
            target = fx.archivePath();
            failure =
                QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                               "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                               "programma.");
            if (path == Path::CardRewrite) {
                QVERIFY(fx.card->loadPosition(2));
                writeAt = EmployeeRecord::Size;
                success = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
            } else {
                writeAt = 3 * EmployeeRecord::Size;
                success = QStringLiteral("La scheda corrente è stata inserita in archivio.");
            }
            fx.fillValid();
            // Captures the fixture by reference; it is called only while this function runs.
            click = [&] { cardtest::CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva")); };
            break;
        case Path::AttendanceAppend: {
            // The same file the archive above opened for year 2025.
            target = folder + CF + "_2025.rpd";
            writeAt = 2 * AttendanceRecord::Size;
            failure = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                     "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                     "installazione del programma.");
            success = QStringLiteral("L'operazione corrente è stata inserita in archivio.");
            // Owned by screen from the next line on.
            auto* e = new TfrmRilevazioni;
            screen.reset(e);
            e->setIdentity({u"ROSSI"_qs, u"MARIO"_qs, CF, {}, {}, {}});
            e->show();
            child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
            child<QLineEdit>(e, "txtNote")->setText(u"Turno serale"_qs);
            click = [e] { child<QPushButton>(e, "btnSalva")->click(); };
            break;
        }
        // Adding "Inventario" and closing writes the list; success is the dialog being accepted,
        // and success stays empty.
        case Path::ActivityList: {
            target = folder + "Causali.lst";
            failure = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                     "Accertarsi che il documento non sia già aperto.");
            auto* w = new TfrmListaAttivita;
            screen.reset(w);
            w->show();
            child<QLineEdit>(w, "txtTrova")->setText(u"Inventario"_qs);
            child<QPushButton>(w, "btnTrova")->click();
            click = [w] { child<QPushButton>(w, "btnChiudi")->click(); };
            succeeded = [w] { return w->result() == QDialog::Accepted; };
            break;
        }
        case Path::Password: {
            target = folder + "unins000.dll";
            failure = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della "
                                     "password. Si consiglia di reinstallare il software.");
            success = QStringLiteral("Modifica della password completata con successo.");
            auto* w = new TfrmCambiaPassword(forms);
            screen.reset(w);
            w->show();
            click = [w] {
                child<QLineEdit>(w, "txtPasswordOld")->setText(u"vecchia"_qs);
                child<QLineEdit>(w, "txtPasswordNew")->setText(u"Nuova€"_qs);
                child<QLineEdit>(w, "txtConferma")->setText(u"Nuova€"_qs);
                child<QPushButton>(w, "cmdOK")->click();
            };
            break;
        }
        case Path::EmployeeExport:
        case Path::EmployeeXlsx: {
            const bool xlsx = path == Path::EmployeeXlsx;
            target = folder + (xlsx ? "Dipendenti.xlsx" : "Dipendenti.xls");
            failure = ExportFailed;
            success = ExportDone;
            auto* w = new TfrmExpDipendenti;
            screen.reset(w);
            w->show();
            // The click must not start while the grid is still being loaded.
            QTRY_COMPARE(backgroundTasksRunning(), 0); // the grid is read off the window's thread
            // The file is written off the window's thread: the click ends when it is.
            click = [w, xlsx] {
                QTest::mouseClick(child<ClickableImage>(w, xlsx ? "cmdEsportaXlsx" : "cmdEsporta"), Qt::LeftButton);
                QTRY_COMPARE(backgroundTasksRunning(), 0);
            };
            break;
        }
        case Path::AttendanceExport:
        case Path::AttendanceXlsx: {
            const bool xlsx = path == Path::AttendanceXlsx;
            target = folder + (xlsx ? "Presenze.xlsx" : "Presenze.xls");
            failure = ExportFailed;
            success = QStringLiteral(
                "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
            // The request holds the employee and year and is the export window's parent, so it is
            // declared before screen and outlives it.
            request = std::make_unique<TfrmMenuRiepilogo>(forms);
            child<QLineEdit>(request, "txtTipologia")->setText(CF);
            child<QLineEdit>(request, "txtAnno")->setText(u"2025"_qs);
            auto* w = new TfrmExpPresenze(request.get(), CF, u"2025"_qs);
            screen.reset(w);
            w->show();
            QTRY_COMPARE(backgroundTasksRunning(), 0); // the year is read off the window's thread
            click = [w, xlsx] {
                QTest::mouseClick(child<ClickableImage>(w, xlsx ? "cmdEsportaXlsx" : "cmdEsporta"), Qt::LeftButton);
                QTRY_COMPARE(backgroundTasksRunning(), 0); // and written off it
            };
            break;
        }
        }
        // Default test: the success text appeared among the dialogs shown.
        if (!succeeded)
            succeeded = [&] { return fx.dialogs.texts().contains(success); };
        // Nothing is up before the click, so every dialog counted is the click's.
        QVERIFY(fx.dialogs.shown.isEmpty());
        const QByteArray old = bytesOf(target);
        // Hidden entries included, so a leftover dot-named temporary would change the listing.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        switch (fault) {
        case Fault::FullAtStart:
        case Fault::FullPartWay: {
            const bool whole = path == Path::ActivityList || path == Path::Password || path == Path::EmployeeExport ||
                               path == Path::EmployeeXlsx || path == Path::AttendanceExport ||
                               path == Path::AttendanceXlsx;
            // A whole file is written anew beside the old one, from its first byte.
            orvtest::FileSizeLimit full(rlim_t((whole ? 0 : writeAt) + (fault == Fault::FullPartWay ? 10 : 0)));
            click();
            break;
        }
        case Fault::FolderInPlace:
            // The real file is moved aside and a folder takes its name; after the click the folder
            // must still be there, and the file is put back for the byte comparison.
            QVERIFY(QFile::rename(target, target + ".da-parte"));
            QVERIFY(QDir().mkdir(target));
            click();
            QVERIFY(QFileInfo(target).isDir());
            QVERIFY(QDir().rmdir(target));
            QVERIFY(QFile::rename(target + ".da-parte", target));
            break;
        case Fault::LinkInPlace: {
            // Someone who can write the folder points our name at a file of theirs.
            QTemporaryDir elsewhere;
            const QString theirs = elsewhere.path() + "/loro";
            // The target becomes a link to a file outside the program folder; that file must be
            // unchanged, as a write through the link would alter it.
            QVERIFY(QFile::rename(target, theirs));
            QVERIFY(QFile::link(theirs, target));
            click();
            QVERIFY(QFileInfo(target).isSymLink());
            QCOMPARE(bytesOf(theirs), old);
            QVERIFY(QFile::remove(target));
            QVERIFY(QFile::rename(theirs, target));
            break;
        }
        case Fault::ReadOnlyFolder:
            // Owner may read and enter but not write; write is given back before the checks and
            // the retry.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            click();
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            break;
        case Fault::SyncFails:
            // Installed only around the click, so the retry syncs normally.
            disk::setHook(failSync);
            click();
            disk::setHook(nullptr);
            break;
        case Fault::Recorded: {
            // A clock-in that opens the year's file: the new name must be made durable too.
            const bool fresh = path == Path::AttendanceAppend;
            if (fresh)
                QVERIFY(QFile::remove(target));
            // Order matters: events cleared, dialogs known, then the hook, since recordStep reads
            // g_dialogs.
            g_events.clear();
            g_dialogs = &fx.dialogs;
            disk::setHook(recordStep);
            click();
            disk::setHook(nullptr);
            QVERIFY2(succeeded(), qPrintable(fx.dialogs.texts().join(" | ")));
            // The target itself, or a temporary of ours beside it.
            const QByteArray name = QFile::encodeName(target.mid(folder.size()));
            // Matches the target's base name or a dot-temporary beside it, e.g.
            // ".Causali.lst.<anything>.tmp".
            const auto ours = [&](const QByteArray& p) {
                const QByteArray base = p.mid(p.lastIndexOf('/') + 1);
                return base == name || (base.startsWith('.' + name + '.') && base.endsWith(".tmp"));
            };
            // Nothing said it was saved before the last step (a question before the write may be).
            const qsizetype said = success.isEmpty() ? 0 : fx.dialogs.texts().indexOf(success);
            QVERIFY(said >= 0);
            qsizetype lastWrite = -1, syncAfter = -1, renamed = -1, created = -1, folderSync = -1, firstFolderSync = -1;
            // A write resets syncAfter, so only a sync after the final write counts; created keeps
            // the first creation, folderSync the last folder sync and firstFolderSync the first.
            for (size_t i = 0; i < g_events.size(); ++i) {
                const DiskEvent& e = g_events[i];
                QVERIFY(e.dialogsShown <= said);
                if (e.step == disk::Step::Write && ours(e.path))
                    lastWrite = qsizetype(i), syncAfter = -1;
                else if (e.step == disk::Step::Sync && ours(e.path) && lastWrite >= 0)
                    syncAfter = qsizetype(i);
                else if (e.step == disk::Step::Rename && ours(e.path))
                    renamed = qsizetype(i);
                else if (e.step == disk::Step::Create && ours(e.path) && created < 0)
                    created = qsizetype(i);
                else if (e.step == disk::Step::SyncFolder && e.path == QFile::encodeName(folder.chopped(1)))
                    folderSync = qsizetype(i), firstFolderSync = firstFolderSync < 0 ? folderSync : firstFolderSync;
            }
            QVERIFY(lastWrite >= 0);
            QVERIFY2(syncAfter > lastWrite, "the last write was never synced");
            if (renamed >= 0)
                QVERIFY2(folderSync > renamed, "the new name was never synced");
            // The new file must be created, then its folder synced, before the last write.
            if (fresh)
                QVERIFY2(created >= 0 && firstFolderSync > created && firstFolderSync < lastWrite,
                         "the new file's folder");
            // A recorded row has no fault to remove, so there is no retry.
            return;
        }
        }
        QVERIFY2(fx.dialogs.texts().contains(failure), qPrintable(fx.dialogs.texts().join(" | ")));
        QVERIFY(!succeeded());
        // A failed export must not hand a file to the opener.
        QVERIFY(opener.targets.isEmpty());
        QCOMPARE(bytesOf(target), old);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);

        // The fault removed, the same click succeeds.
        fx.dialogs.clear();
        click();
        QVERIFY2(succeeded(), qPrintable(fx.dialogs.texts().join(" | ")));
        QVERIFY(!fx.dialogs.texts().contains(failure));
        const QByteArray now = bytesOf(target);
        QVERIFY(now != old);
        // Bytes before the write point stay equal; for whole files writeAt is 0, so this compares
        // nothing.
        QCOMPARE(now.left(int(writeAt)), old.left(int(writeAt)));
        if (path == Path::Password) {
            QString stored;
            QVERIFY(PasswordStore::readPassword(target, stored).ok());
            // Typed "Nuova€", read back upper-cased as "NUOVA€", with the euro sign intact.
            QCOMPARE(stored, QString::fromUtf8("NUOVA€"));
        }
    }

    // An attendance file that cannot be read is said when the export opens, and
    // the grid (empty, not the year) is never written over the last export.
    void attendanceExportAfterAFailedRead()
    {
        orvtest::ProgramFolderFixture pf;
        ScriptedDialogs dialogs;
        RecordingOpener opener;
        put(pf.file("Presenze.xls"), "export precedente");
        // A folder in place of the year file makes its read fail when the export opens.
        QVERIFY(QDir(pf.path()).mkdir(CF + "_2025.rpd")); // a folder where the file should be
        Forms forms;
        TfrmMenuRiepilogo request(forms);
        child<QLineEdit>(&request, "txtTipologia")->setText(CF);
        child<QLineEdit>(&request, "txtAnno")->setText(u"2025"_qs);
        auto* w = new TfrmExpPresenze(&request, CF, u"2025"_qs);
        w->show();
        // The year is read in the background; its error dialog is up only once the task ends.
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        const QString unreadable = QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");
        QCOMPARE(dialogs.texts(), QStringList{unreadable});
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Error);
        QTest::mouseClick(child<ClickableImage>(w, "cmdEsporta"), Qt::LeftButton);
        // The click repeats the same error and shows nothing else: no question to open the file,
        // no success.
        QCOMPARE(dialogs.texts(), (QStringList{unreadable, unreadable})); // no question, no success
        // The grid, empty after the failed read, did not replace the last export.
        QCOMPARE(bytesOf(pf.file("Presenze.xls")), QByteArray("export precedente"));
        QVERIFY(opener.targets.isEmpty());
    }
};

QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
