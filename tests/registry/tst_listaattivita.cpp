// The activity list screen on a real window: loading, adding, removing,
// printing, saving (and failing to), closing without saving.
#include "Controls.h"
#include "archives/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "platform/report/ReportPrinter.h"
#include "registry/LineList.h"
#include "registry/ListaAttivita.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace orv;

namespace {

// Exercises TfrmListaAttivita against a real Causali.lst in a fresh temporary folder for each
// test: init points ProgramFolder there and cleanup clears the override, so a test starts with no
// list file unless it writes one. Helpers write and read that file as raw bytes, and add types
// into txtTrova and clicks btnTrova as a user would. Warnings and printing are captured by
// ScriptedDialogs and RecordingPrinter, and their records are compared with the exact texts below,
// including the "\n\r\n\r" breaks in the save failure message.
const QString EmptyWarning = QStringLiteral("Attenzione: non è stata indicata alcuna voce da aggiungere all'elenco.");
const QString NoSelectionWarning =
    QStringLiteral("Attenzione: selezionare dall'elenco la voce che si vuole eliminare prima di premere il pulsante di "
                   "cancellazione.");
const QString SaveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il documento non sia già aperto.");

} // namespace

class TestListaAttivita : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString file() const { return dir_->path() + QStringLiteral("/Causali.lst"); }
    // A failed QVERIFY here returns only from this helper; the test is marked failed while the
    // caller carries on.
    void writeFile(const QByteArray& bytes)
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile f(file());
        // A missing or unopenable file reads as "<missing>", which matches no expected content, so
        // an absent file can never pass as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Text is set directly and the button pressed with the mouse, the same path a user takes.
    void add(TfrmListaAttivita& w, const QString& text)
    {
        child<QLineEdit>(&w, "txtTrova")->setText(text);
        QTest::mouseClick(child<QPushButton>(&w, "btnTrova"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // A new folder for every test, so files left by one test never reach the next.
        dir_ = std::make_unique<QTemporaryDir>();
        ProgramFolder::setOverride(dir_->path() + u'/');
    }
    void cleanup() { ProgramFolder::setOverride({}); }

    // Spaces, a tab and a CR are trimmed from each line, e.g. "  Magazzino \t\r\n" becomes
    // "Magazzino". The "\r\n" alone stays as an empty entry, and the last line counts without a
    // final newline.
    void loadsTrimmedLines()
    {
        writeFile("  Magazzino \t\r\n\r\nConsegne a domicilio\nPulizia locali");
        TfrmListaAttivita w;
        w.show();
        QCOMPARE(child<LineList>(&w, "lstRecords")->lines(),
                 QStringList({"Magazzino", "", "Consegne a domicilio", "Pulizia locali"}));
    }

    void add_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("warnings");
        // Surrounding blanks are trimmed before adding. Blank or empty text adds nothing and
        // raises one EmptyWarning.
        QTest::newRow("blanks around") << "  Magazzino  " << QStringList{"Magazzino"} << QStringList{};
        QTest::newRow("blanks only") << "    " << QStringList{} << QStringList{EmptyWarning};
        QTest::newRow("empty") << "" << QStringList{} << QStringList{EmptyWarning};
    }
    void add()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, list);
        QFETCH(QStringList, warnings);
        ScriptedDialogs dialogs;
        TfrmListaAttivita w;
        w.show();
        add(w, typed);
        QCOMPARE(child<LineList>(&w, "lstRecords")->lines(), list);
        QCOMPARE(dialogs.texts(), warnings);
        for (const auto& s : dialogs.shown)
            QCOMPARE(s.kind, DialogKind::Warning);
        // After a successful add the field is emptied; after a warning the typed text stays,
        // spaces included.
        QCOMPARE(child<QLineEdit>(&w, "txtTrova")->text(), warnings.isEmpty() ? QString() : typed);
        QCOMPARE(child<LineList>(&w, "lstRecords")->selectedRow(), -1); // a new entry is not selected
    }

    void fiftyCharactersAtMost()
    {
        TfrmListaAttivita w;
        w.show();
        child<QLineEdit>(&w, "txtTrova")->setFocus();
        // Typing 51 characters leaves 50, so the field stops input at 50.
        QTest::keyClicks(child<QLineEdit>(&w, "txtTrova"), QString(51, u'a'));
        QCOMPARE(child<QLineEdit>(&w, "txtTrova")->text().size(), 50);
    }

    // Identical entries are both kept, and Chiudi saves and accepts. The file has one line per
    // entry, each ending in "\n", with à as the single Latin-1 byte 0xE0 rather than UTF-8.
    void duplicatesAreSavedBoth()
    {
        TfrmListaAttivita w;
        w.show();
        add(w, QStringLiteral("Attività esterna"));
        add(w, QStringLiteral("Attività esterna"));
        add(w, QStringLiteral("Magazzino"));
        QTest::mouseClick(child<QPushButton>(&w, "btnChiudi"), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QCOMPARE(readFile(), QByteArray("Attivit\xE0 esterna\nAttivit\xE0 esterna\nMagazzino\n"));
    }

    // Without a selection, btnElimina only warns and all 3 entries stay. With row 1 selected,
    // "Due" goes at once.
    void remove()
    {
        writeFile("Uno\nDue\nTre\n");
        ScriptedDialogs dialogs;
        TfrmListaAttivita w;
        w.show();
        QTest::mouseClick(child<QPushButton>(&w, "btnElimina"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{NoSelectionWarning});
        QCOMPARE(child<LineList>(&w, "lstRecords")->count(), 3);

        child<LineList>(&w, "lstRecords")->selectRow(1);
        QTest::mouseClick(child<QPushButton>(&w, "btnElimina"), Qt::LeftButton);
        QCOMPARE(child<LineList>(&w, "lstRecords")->lines(), QStringList({"Uno", "Tre"}));
        QCOMPARE(dialogs.shown.size(), 1); // no confirmation asked

        // Every entry removed and saved: a zero-byte file.
        for (int i = 0; i < 2; ++i) {
            child<LineList>(&w, "lstRecords")->selectRow(0);
            QTest::mouseClick(child<QPushButton>(&w, "btnElimina"), Qt::LeftButton);
        }
        QTest::mouseClick(child<QPushButton>(&w, "btnChiudi"), Qt::LeftButton);
        QCOMPARE(readFile(), QByteArray());
    }

    // Annulla drops both additions. The inner scope destroys the window before the file is read,
    // and a new window shows only the saved entry.
    void closeWithoutSavingKeepsTheFile()
    {
        writeFile("Magazzino\n");
        {
            TfrmListaAttivita w;
            w.show();
            add(w, QStringLiteral("Consegne"));
            add(w, QStringLiteral("Pulizia"));
            QTest::mouseClick(child<QPushButton>(&w, "btnAnnulla"), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(readFile(), QByteArray("Magazzino\n"));
        TfrmListaAttivita again;
        again.show();
        QCOMPARE(child<LineList>(&again, "lstRecords")->lines(), QStringList{"Magazzino"});
    }

    void saveFailureKeepsTheScreenOpen()
    {
        writeFile("Magazzino\n");
        TfrmListaAttivita w;
        w.show();
        add(w, QStringLiteral("Consegne"));
        // A folder standing where the file goes: the save cannot replace it
        // (a read-only folder does the same, but not for root, who runs CI).
        QVERIFY(QFile::remove(file()));
        // A folder of the same name now stands at the file's path.
        QVERIFY(QDir().mkdir(file()));
        ScriptedDialogs dialogs;
        QTest::mouseClick(child<QPushButton>(&w, "btnChiudi"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{SaveFailure});
        // The failure is reported as a plain message, not as a warning.
        QCOMPARE(dialogs.shown[0].kind, DialogKind::Message);
        // The screen stays open with both entries, so a second Chiudi can retry.
        QVERIFY(w.isVisible());
        QCOMPARE(child<LineList>(&w, "lstRecords")->lines(), QStringList({"Magazzino", "Consegne"}));

        // Once the way is free again, the same screen saves.
        QVERIFY(QDir().rmdir(file()));
        QTest::mouseClick(child<QPushButton>(&w, "btnChiudi"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(readFile(), QByteArray("Magazzino\nConsegne\n"));
    }

    // A FIFO would freeze the screen waiting for a writer, a device would be
    // read without end: an empty list at once, and the save refused.
    void listThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        // One row per special file kind.
        for (const char* k : {"fifo", "device"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void listThatIsNoFile()
    {
        QFETCH(QString, kind);
        // encodeName gives the local-encoding path that the POSIX calls need.
        const QByteArray name = QFile::encodeName(file());
        // Any user can make a FIFO; a character device needs root, so that row is skipped
        // otherwise.
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) // the device of /dev/zero
            QSKIP("mknod needs root");
        ScriptedDialogs dialogs;
        QElapsedTimer took;
        took.start();
        TfrmListaAttivita w;
        w.show();
        // The window must be built and shown within a second, so opening a FIFO must not wait for
        // a writer.
        QVERIFY(took.elapsed() < 1000);
        QCOMPARE(child<LineList>(&w, "lstRecords")->lines(), QStringList());
        QVERIFY(dialogs.texts().isEmpty());
        add(w, QStringLiteral("Consegne"));
        QTest::mouseClick(child<QPushButton>(&w, "btnChiudi"), Qt::LeftButton);
        // The save is refused with the same message as before, and lstat, which does not follow
        // links, shows that the node was left in place rather than replaced by a regular file.
        QCOMPARE(dialogs.texts(), QStringList{SaveFailure});
        struct stat st {};
        QCOMPARE(::lstat(name.constData(), &st), 0);
        QVERIFY(!S_ISREG(st.st_mode));
    }

    void printsTheListInOrder()
    {
        writeFile("Magazzino\nConsegne\n");
        report::RecordingPrinter printer;
        TfrmListaAttivita w;
        w.show();
        add(w, QStringLiteral("Assistenza clienti"));
        // Two prints in a row give two reports, each with the same title, name and all three
        // entries in list order, including the unsaved addition.
        QTest::mouseClick(child<QPushButton>(&w, "btnStampa"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&w, "btnStampa"), Qt::LeftButton);
        QCOMPARE(printer.printed.size(), 2);
        for (const auto& rep : printer.printed) {
            QCOMPARE(rep.linesOf(QStringLiteral("txtTitolo")), QStringList{"Riepilogo attività dei dipendenti"});
            QCOMPARE(rep.name, QString("Elenco attività"));
            QCOMPARE(rep.linesOf(QStringLiteral("txtRiepilogo")),
                     QStringList({"Magazzino", "Consegne", "Assistenza clienti"}));
        }
    }
};

// Runs the slots with init and cleanup around each one.
QTEST_MAIN(TestListaAttivita)
#include "tst_listaattivita.moc"
