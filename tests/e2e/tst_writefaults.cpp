// Every screen that writes a file, with the write failing: a full disk at the
// first byte or part-way (a file-size limit with SIGXFSZ ignored), a folder
// where the file goes, a folder that cannot be written. Each time the old file
// is byte for byte as it was, no partial record or temporary file is left, the
// screen says it failed and never that it succeeded, and once the fault is gone
// the same click succeeds.
#include "Controls.h"
#include "TestFolder.h"
#include "WriteFaults.h"
#include "archives/ActivityList.h"
#include "archives/AttendanceArchive.h"
#include "archives/PasswordStore.h"
#include "archives/SpreadsheetExport.h"
#include "attendance/Rilevazioni.h"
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

enum class Path { CardAppend, CardRewrite, AttendanceAppend, ActivityList, Password, EmployeeExport, AttendanceExport };
enum class Fault { FullAtStart, FullPartWay, FolderInPlace, ReadOnlyFolder };

const QString CF = QStringLiteral("RSSMRA80A01H501U");
const QString ExportFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                            "Accertarsi che il file di Excel non sia già aperto.");
const QString ExportDone = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                          "Si vuole aprire il file di Excel?");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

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

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Fault)

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ProgramFolder::setOverride({}); }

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
                                                      {Path::AttendanceExport, "attendance export"}};
        const std::pair<Fault, const char*> faults[] = {{Fault::FullAtStart, "disk full"},
                                                        {Fault::FullPartWay, "disk full part-way"},
                                                        {Fault::FolderInPlace, "folder in place"},
                                                        {Fault::ReadOnlyFolder, "read-only folder"}};
        for (const auto& [p, pname] : paths)
            for (const auto& [f, fname] : faults) {
                // Records go into a file that is already there: a folder's rights do not stop them.
                const bool records = p == Path::CardAppend || p == Path::CardRewrite || p == Path::AttendanceAppend;
                if (f == Fault::ReadOnlyFolder && records)
                    continue;
                QTest::addRow("%s, %s", pname, fname) << p << f;
            }
    }

    void everyWriteFails()
    {
        QFETCH(Path, path);
        QFETCH(Fault, fault);
        if (fault == Fault::ReadOnlyFolder && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");

        cardtest::CardFixture fx; // the program folder, the dialogs and the card screen
        const QString folder = fx.dir.path() + u'/';
        RecordingOpener opener;
        FixedClock clock(QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9)));
        fx.seed(3);
        put(folder + "Causali.lst", "Magazzino\nConsegne\n");
        put(folder + "unins000.dll", "[Accesso]\r\nValore=" + TCrypt::Encripta(u"VECCHIA").toLatin1() + "\r\n");
        put(folder + "Dipendenti.xls", "export precedente");
        put(folder + "Presenze.xls", "export precedente");
        {
            AttendanceArchive att(folder, CF, u"2025");
            QVERIFY(att.open().ok());
            QVERIFY(att.append(operation(u"prima"_qs)).ok());
            QVERIFY(att.append(operation(u"seconda"_qs)).ok());
        }

        // The screen, ready for its one click, and what it says on failure and on success.
        QString target, failure, success;
        qint64 writeAt = 0; // where the new bytes start in the file written
        std::function<void()> click;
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
            click = [&] { cardtest::CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva")); };
            break;
        case Path::AttendanceAppend: {
            target = folder + CF + "_2025.rpd";
            writeAt = 2 * AttendanceRecord::Size;
            failure = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                     "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                     "installazione del programma.");
            success = QStringLiteral("L'operazione corrente è stata inserita in archivio.");
            auto* e = new TfrmRilevazioni;
            screen.reset(e);
            e->setIdentity({u"ROSSI"_qs, u"MARIO"_qs, CF, {}, {}, {}});
            e->show();
            child<QComboBox>(e, "lstRecords")->setCurrentIndex(0);
            child<QLineEdit>(e, "txtNote")->setText(u"Turno serale"_qs);
            click = [e] { child<QPushButton>(e, "btnSalva")->click(); };
            break;
        }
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
        case Path::EmployeeExport: {
            target = folder + "Dipendenti.xls";
            failure = ExportFailed;
            success = ExportDone;
            auto* w = new TfrmExpDipendenti;
            screen.reset(w);
            w->show();
            click = [w] { QTest::mouseClick(child<ClickableImage>(w, "cmdEsporta"), Qt::LeftButton); };
            break;
        }
        case Path::AttendanceExport: {
            target = folder + "Presenze.xls";
            failure = ExportFailed;
            success = QStringLiteral(
                "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
            request = std::make_unique<TfrmMenuRiepilogo>(forms);
            child<QLineEdit>(request, "txtTipologia")->setText(CF);
            child<QLineEdit>(request, "txtAnno")->setText(u"2025"_qs);
            auto* w = new TfrmExpPresenze(request.get(), CF, u"2025"_qs);
            screen.reset(w);
            w->show();
            click = [w] { QTest::mouseClick(child<ClickableImage>(w, "cmdEsporta"), Qt::LeftButton); };
            break;
        }
        }
        if (!succeeded)
            succeeded = [&] { return fx.dialogs.texts().contains(success); };
        QVERIFY(fx.dialogs.shown.isEmpty());
        const QByteArray old = bytesOf(target);
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        switch (fault) {
        case Fault::FullAtStart:
        case Fault::FullPartWay: {
            const bool whole = path == Path::ActivityList || path == Path::Password || path == Path::EmployeeExport ||
                               path == Path::AttendanceExport;
            // A whole file is written anew beside the old one, from its first byte.
            orvtest::FileSizeLimit full(rlim_t((whole ? 0 : writeAt) + (fault == Fault::FullPartWay ? 10 : 0)));
            click();
            break;
        }
        case Fault::FolderInPlace:
            QVERIFY(QFile::rename(target, target + ".da-parte"));
            QVERIFY(QDir().mkdir(target));
            click();
            QVERIFY(QFileInfo(target).isDir());
            QVERIFY(QDir().rmdir(target));
            QVERIFY(QFile::rename(target + ".da-parte", target));
            break;
        case Fault::ReadOnlyFolder:
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            click();
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            break;
        }
        QVERIFY2(fx.dialogs.texts().contains(failure), qPrintable(fx.dialogs.texts().join(" | ")));
        QVERIFY(!succeeded());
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
        QCOMPARE(now.left(int(writeAt)), old.left(int(writeAt)));
        if (path == Path::Password) {
            QString stored;
            QVERIFY(PasswordStore::readPassword(target, stored).ok());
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
        QVERIFY(QDir(pf.path()).mkdir(CF + "_2025.rpd")); // a folder where the file should be
        Forms forms;
        TfrmMenuRiepilogo request(forms);
        child<QLineEdit>(&request, "txtTipologia")->setText(CF);
        child<QLineEdit>(&request, "txtAnno")->setText(u"2025"_qs);
        auto* w = new TfrmExpPresenze(&request, CF, u"2025"_qs);
        w->show();
        const QString unreadable = QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");
        QCOMPARE(dialogs.texts(), QStringList{unreadable});
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Error);
        QTest::mouseClick(child<ClickableImage>(w, "cmdEsporta"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), (QStringList{unreadable, unreadable})); // no question, no success
        QCOMPARE(bytesOf(pf.file("Presenze.xls")), QByteArray("export precedente"));
        QVERIFY(opener.targets.isEmpty());
    }
};

QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
