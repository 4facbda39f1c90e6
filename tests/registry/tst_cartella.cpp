// The employee folder and the attached files, driven from the card screen.
#include "CardFixture.h"
#include "Controls.h"

#include "platform/FileDialog.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "registry/AllegaCartella.h"
#include "registry/Cartella.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>

using namespace orv;
using cardtest::CardFixture;

class TestCartella : public QObject {
    Q_OBJECT
private slots:
    // Clicks the folder command twice on the card at position 5. The first click creates
    // Dipendente_5 under the fixture folder, and the second finds it already there. Both clicks
    // must still open the folder and show the same window.
    void folderIsCreatedAndOpened()
    {
        CardFixture fx;
        fx.seed(5);
        RecordingOpener opener;
        QStringList memory;
        // The runner takes the place of each modal run. It records the position shown in lblMemory
        // and presses the open-folder button, so no window waits for a user.
        ScriptedModalRunner runner([&](QDialog* d) {
            auto* w = qobject_cast<TfrmCartella*>(d);
            QVERIFY(w);
            memory << child<QLabel>(w, "lblMemory")->text();
            child<QPushButton>(w, "btnApriCartella")->click();
        });
        // The load must succeed before the command is clicked, since the folder name carries the
        // position of the loaded card.
        QVERIFY(fx.card->loadPosition(5));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdCartella"));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdCartella")); // the second time the folder exists already
        const QString folder = fx.dir.path() + "/Dipendente_5";
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(memory, (QStringList{"5", "5"}));
        // The opener gets the folder wrapped in double quotes, once per click, so a path with
        // spaces stays a single target.
        QCOMPARE(opener.targets, (QStringList{'"' + folder + '"', '"' + folder + '"'}));
        QCOMPARE(runner.classNames, (QStringList{"orv::TfrmCartella", "orv::TfrmCartella"}));
        // Creating and opening the folder must not raise any message through the fixture's
        // dialogs.
        QVERIFY(fx.dialogs.shown.isEmpty());
        // The window is created per click and must not survive as a child of the card.
        QCOMPARE(fx.card->findChildren<TfrmCartella*>().size(), 0); // destroyed after use
    }

    // There is one row per install layout. Each row pairs the portable flag with the advice
    // sentence that ends the warning.
    void folderThatCannotBeCreatedIsReported_data()
    {
        QTest::addColumn<bool>("portable"); // the data in the program's own folder
        QTest::addColumn<QString>("advice");
        QTest::newRow("portable folder")
            << true << "Accertarsi che la cartella di installazione del software non sia protetta da scrittura.";
        QTest::newRow("data folder elsewhere")
            << false << "Accertarsi che la cartella dei dati del programma non sia protetta da scrittura.";
    }
    // Puts a plain file where the folder should be, and checks that the warning appears and that
    // nothing is opened. It then removes the file and checks that a second click creates and opens
    // the folder.
    void folderThatCannotBeCreatedIsReported()
    {
        QFETCH(bool, portable);
        QFETCH(QString, advice);
        CardFixture fx;
        QTemporaryDir program;
        // With portable set, the install folder is the fixture's data folder itself, and the
        // advice names the installation folder. Otherwise the install folder is a separate
        // temporary folder, and the advice names the data folder.
        InstallFolder::setOverride(portable ? fx.dir.path() : program.path());
        // The guard clears the override when the slot ends, also when a failed check returns
        // early, so later slots see the real install folder.
        const auto restore = qScopeGuard([] { InstallFolder::setOverride({}); });
        fx.seed(2);
        QFile blocker(fx.dir.path() + "/Dipendente_2"); // a file where the folder should go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecordingOpener opener;
        ScriptedModalRunner runner([](QDialog* d) { child<QPushButton>(d, "btnApriCartella")->click(); });
        QVERIFY(fx.card->loadPosition(2));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdCartella"));
        // The message is the fixed sentence, then the separator "\n\r\n\r", then the row's advice.
        // It must be the only dialog shown.
        QCOMPARE(
            fx.dialogs.texts(),
            QStringList{
                QStringLiteral(
                    "Attenzione: non è stato possibile creare la cartella abbinata alla scheda corrente.\n\r\n\r") +
                advice});
        QCOMPARE(fx.dialogs.shown[0].kind, DialogKind::Warning);
        QVERIFY(opener.targets.isEmpty());               // nothing to open
        // The failed attempt must neither delete nor replace the blocking file.
        QVERIFY(QFileInfo(blocker.fileName()).isFile()); // left as it was

        // Once the blocker is gone, the same screen must succeed without being reloaded, which
        // shows that the failure left no state behind.
        QVERIFY(blocker.remove());
        CardFixture::click(child<ClickableImage>(fx.card, "cmdCartella"));
        QCOMPARE(opener.targets, QStringList{'"' + fx.dir.path() + "/Dipendente_2\""});
    }

    // Where the folder is and what a backup copies: today's texts in a portable
    // folder, the data folder named when the program is installed elsewhere.
    void textsSayWhereTheDataAre_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QStringList>("lines"); // lblRigo04 to lblRigo06; %1: the data folder
        QTest::newRow("portable folder") << true
                                         << QStringList{
                                                "La cartella è posizionata nella stessa directory in cui è installato "
                                                "il software.",
                                                "Per effettuare un backup del programma e di tutti i dati archiviati, "
                                                "basta copiare la cartella di",
                                                "installazione e incollarla su un hard disk esterno o su una "
                                                "chiavetta USB."};
        QTest::newRow("data folder elsewhere")
            << false
            << QStringList{"La cartella è posizionata nella cartella dei dati: %1",
                           "Per effettuare un backup di tutti i dati archiviati, basta copiare la cartella dei",
                           "dati e incollarla su un hard disk esterno o su una chiavetta USB."};
    }
    // Points the program folder and the install folder at temporary folders, builds the window
    // directly and compares lblRigo04 to lblRigo06 with the row's lines.
    void textsSayWhereTheDataAre()
    {
        QFETCH(bool, portable);
        QFETCH(QStringList, lines);
        QTemporaryDir data, program;
        // ProgramFolder is given a trailing slash and InstallFolder the bare path. With portable
        // set, both name the same directory.
        ProgramFolder::setOverride(data.path() + u'/');
        InstallFolder::setOverride(portable ? data.path() : program.path());
        const auto restore = qScopeGuard([] {
            ProgramFolder::setOverride({});
            InstallFolder::setOverride({});
        });
        TfrmCartella w;
        const char* names[] = {"lblRigo04", "lblRigo05", "lblRigo06"};
        for (int i = 0; i < 3; ++i) {
            // Only a line with the %1 marker receives the data path. For example, the first line
            // of the "data folder elsewhere" row becomes its sentence followed by data.path().
            const QString expected = lines[i].contains(u"%1") ? lines[i].arg(data.path()) : lines[i];
            auto* label = child<QLabel>(&w, names[i]);
            // A long path is shortened on screen; a screen reader has it whole.
            const QString whole = label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            QCOMPARE(whole, expected);
            // For the line carrying the path, the displayed text, shortened or not, must fit the
            // label's width in the label's own font.
            if (lines[i].contains(u"%1"))
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), names[i]);
        }
    }

    // Closing the window must neither open anything nor create Dipendente_1. The folder is made
    // only through the open button.
    void closeOpensNothing()
    {
        CardFixture fx;
        fx.seed(1);
        RecordingOpener opener;
        ScriptedModalRunner runner([](QDialog* d) { child<QPushButton>(d, "btnChiudi")->click(); });
        QVERIFY(fx.card->loadPosition(1));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdCartella"));
        QVERIFY(opener.targets.isEmpty());
        QVERIFY(!QFileInfo::exists(fx.dir.path() + "/Dipendente_1"));
    }

    // Fills slot 1 by browsing and gives slot 3 only a description, then applies and saves. It
    // then reloads the first card and checks that the window is filled again from the stored
    // record.
    void attachmentsRoundTripThroughASave()
    {
        CardFixture fx;
        ScriptedFileDialog files;
        files.answers = {"/srv/doc/contratto firmato.pdf"};
        ScriptedModalRunner runner([&](QDialog* d) {
            auto* w = qobject_cast<TfrmAllegaCartella*>(d);
            QVERIFY(w);
            // When the window is opened from the employee card, the memory label reads
            // "dipendenti".
            QCOMPARE(child<QLabel>(w, "lblMemory")->text(), QString("dipendenti"));
            // Open stays disabled while the file box is empty, and becomes enabled as soon as
            // browsing fills it.
            QVERIFY(!child<QPushButton>(w, "btnApri01")->isEnabled());
            child<QPushButton>(w, "btnSfoglia01")->click();
            QCOMPARE(child<QLineEdit>(w, "txtFile01")->text(), QString("/srv/doc/contratto firmato.pdf"));
            QVERIFY(child<QPushButton>(w, "btnApri01")->isEnabled());
            // The spaces around the description are trimmed on the way back to the card, as
            // lblDesc01 later shows "Contratto".
            child<QLineEdit>(w, "txtDesc01")->setText("  Contratto  ");
            child<QLineEdit>(w, "txtDesc03")->setText("solo descrizione");
            child<QPushButton>(w, "btnApplica")->click();
        });
        // Only the fields are filled here and no save happens first, so the attachments are set on
        // a card with no stored record.
        fx.fillValid(); // a new card can take attachments before its first save
        CardFixture::click(child<ClickableImage>(fx.card, "cmdFile"));
        QCOMPARE(files.asked.size(), 1);
        QCOMPARE(files.asked.first().title, QString("Selezionare il file da allegare:"));
        QCOMPARE(child<QLabel>(fx.card, "lblFile01")->text(), QString("/srv/doc/contratto firmato.pdf"));
        QCOMPARE(child<QLabel>(fx.card, "lblDesc01")->text(), QString("Contratto"));
        QCOMPARE(child<QLabel>(fx.card, "lblFile03")->text(), QString());
        QCOMPARE(child<QLabel>(fx.card, "lblDesc03")->text(), QString("solo descrizione"));

        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        // Record 0 is the card just saved. An empty File03 with Desc03 set shows that a slot can
        // keep a description without a file.
        const EmployeeRecord saved = fx.record(0);
        QCOMPARE(saved.File01(), QString("/srv/doc/contratto firmato.pdf"));
        QCOMPARE(saved.Desc01(), QString("Contratto"));
        QCOMPARE(saved.File03(), QString());
        QCOMPARE(saved.Desc03(), QString("solo descrizione"));

        // Reloaded, the window is filled from the card again.
        CardFixture::click(child<ClickableImage>(fx.card, "cmdNuovo"));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdPrimo"));
        QStringList seen;
        // Replacing the script changes what the same runner does for the next modal dialog it
        // meets.
        runner.script = [&](QDialog* d) {
            auto* w = qobject_cast<TfrmAllegaCartella*>(d);
            seen << child<QLineEdit>(w, "txtFile01")->text() << child<QLineEdit>(w, "txtDesc01")->text()
                 << child<QLineEdit>(w, "txtDesc03")->text();
            QVERIFY(child<QPushButton>(w, "btnApri01")->isEnabled());
            // Slot 3 has no file, so its open button stays disabled even though it has a
            // description.
            QVERIFY(!child<QPushButton>(w, "btnApri03")->isEnabled());
            child<QPushButton>(w, "btnAnnulla")->click();
        };
        CardFixture::click(child<ClickableImage>(fx.card, "cmdFile"));
        QCOMPARE(seen, (QStringList{"/srv/doc/contratto firmato.pdf", "Contratto", "solo descrizione"}));
    }

    // Starts with slot 2 holding a path and a description. The script opens that file, browses to
    // a new one, cancels a second browse, clears the slot and then cancels the whole window.
    void slotEditing()
    {
        CardFixture fx;
        fx.card->setFieldText(Emp::File02, "/a/primo.odt");
        fx.card->setFieldText(Emp::Desc02, "Primo");
        ScriptedFileDialog files;
        RecordingOpener opener;
        // The empty second answer plays a cancelled browse, after which txtFile02 keeps the first
        // choice.
        files.answers = {"/a/secondo.odt", ""};
        ScriptedModalRunner runner([&](QDialog* d) {
            auto* w = qobject_cast<TfrmAllegaCartella*>(d);
            // Opening the preloaded path sends it, quoted, to the opener. This is the only open
            // the test expects.
            child<QPushButton>(w, "btnApri02")->click();
            child<QPushButton>(w, "btnSfoglia02")->click();
            child<QPushButton>(w, "btnSfoglia02")->click(); // cancelled: the chosen path stays
            QCOMPARE(child<QLineEdit>(w, "txtFile02")->text(), QString("/a/secondo.odt"));
            // The clear image is triggered by emitting clicked directly. It empties the file box
            // and disables Open, but leaves the description alone.
            emit child<ClickableImage>(w, "imgCancella02")->clicked();
            QCOMPARE(child<QLineEdit>(w, "txtFile02")->text(), QString());
            QVERIFY(!child<QPushButton>(w, "btnApri02")->isEnabled());
            QCOMPARE(child<QLineEdit>(w, "txtDesc02")->text(), QString("Primo"));
            child<QPushButton>(w, "btnAnnulla")->click();
        });
        CardFixture::click(child<ClickableImage>(fx.card, "cmdFile"));
        QCOMPARE(opener.targets, QStringList{"\"/a/primo.odt\""});
        QCOMPARE(child<QLabel>(fx.card, "lblFile02")->text(),
                 QString("/a/primo.odt")); // cancelled: nothing copied back
        // Both browse clicks asked a question, the cancelled one included.
        QCOMPARE(files.asked.size(), 2);
    }

    // The card keeps Windows-1252: a path it cannot hold is refused when chosen.
    void pathOutsideTheCodePageIsRefused_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("bad"); // empty: accepted
        QTest::newRow("Polish letters") << QString::fromUtf8("/doc/Łódź.txt") << QString::fromUtf8("Ł");
        QTest::newRow("in the folder name") << QString::fromUtf8("/doc/Ελλάδα/a.pdf") << QString::fromUtf8("Ε");
        QTest::newRow("outside the BMP") << QString::fromUtf8("/doc/😀.pdf") << QString::fromUtf8("😀");
        QTest::newRow("Italian and euro") << QString::fromUtf8("/doc/Città €.pdf") << QString();
    }
    // Seeds slot 1 with a path, browses to the row's path and applies. A refused path leaves the
    // earlier path in both the window and the card.
    void pathOutsideTheCodePageIsRefused()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, bad);
        CardFixture fx;
        fx.card->setFieldText(Emp::File01, "/a/primo.odt");
        ScriptedFileDialog files;
        files.answers = {chosen};
        QString shown;
        ScriptedModalRunner runner([&](QDialog* d) {
            auto* w = qobject_cast<TfrmAllegaCartella*>(d);
            child<QPushButton>(w, "btnSfoglia01")->click();
            shown = child<QLineEdit>(w, "txtFile01")->text();
            child<QPushButton>(w, "btnApplica")->click();
        });
        CardFixture::click(child<ClickableImage>(fx.card, "cmdFile"));
        // An empty bad column means that every character fits the code page: no warning is shown
        // and the chosen path is kept as it is.
        if (bad.isEmpty()) {
            QVERIFY(fx.dialogs.shown.isEmpty());
            QCOMPARE(shown, chosen);
        } else {
            // The warning quotes the first character the code page cannot hold, e.g. "Ł" for
            // "/doc/Łódź.txt". In the row outside the BMP, the whole emoji is quoted, not half of
            // its surrogate pair.
            QCOMPARE(fx.dialogs.texts(),
                     QStringList{QStringLiteral("Attenzione: il percorso del file scelto contiene il carattere \"%1\", "
                                                "che non può essere memorizzato "
                                                "nella scheda.\n\r\n\rRinominare il file (o la cartella che lo "
                                                "contiene) e selezionarlo di nuovo.")
                                     .arg(bad)});
            QCOMPARE(fx.dialogs.shown[0].kind, DialogKind::Warning);
            QCOMPARE(shown, QString("/a/primo.odt")); // the earlier path stays
        }
        // Apply copies back whatever the window held, so the card's label equals either the
        // accepted path or the one kept.
        QCOMPARE(child<QLabel>(fx.card, "lblFile01")->text(), shown);
    }

    // Without a mode, Apply neither reaches the card nor closes the window. After setMode(Card),
    // the same click copies the file into the card and hides the window.
    void applyActsOnlyForTheCardTag()
    {
        CardFixture fx;
        TfrmAllegaCartella w(fx.card);
        // The slot itself connects applied and writes the first file into the card, so the card's
        // label shows whether the signal was emitted.
        connect(&w, &TfrmAllegaCartella::applied, fx.card, [&](const QStringList& files, const QStringList&) {
            fx.card->setFieldText(Emp::File01, files.value(0));
        });
        child<QLineEdit>(&w, "txtFile01")->setText("/x");
        w.show();
        child<QPushButton>(&w, "btnApplica")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(child<QLabel>(fx.card, "lblFile01")->text(), QString());
        w.setMode(TfrmAllegaCartella::Mode::Card);
        QCOMPARE(child<QLabel>(&w, "lblMemory")->text(), QString("dipendenti"));
        child<QPushButton>(&w, "btnApplica")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(child<QLabel>(fx.card, "lblFile01")->text(), QString("/x"));
    }

    // Each visible direct child must lie inside the window and must not overlap any other. Widgets
    // nested inside the panels are not checked.
    void controlsDoNotOverlap()
    {
        CardFixture fx;
        TfrmAllegaCartella w(fx.card);
        QList<QWidget*> placed; // the window's own children: panels and bottom buttons
        for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden())
                placed << c;
        for (QWidget* a : placed) {
            QVERIFY2(w.rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : placed)
                if (a != b)
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " / " + b->objectName()));
        }
    }

    void longPathIsCutWhenSaved()
    {
        CardFixture fx;
        fx.fillValid();
        // The path is a slash plus 300 letters, 301 characters in all. Saving keeps only its first
        // 250 characters.
        const QString longPath = "/" + QString(300, QLatin1Char('p'));
        fx.card->setFieldText(Emp::File01, longPath);
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(fx.record(0).File01(), longPath.left(250));
    }
};

QTEST_MAIN(TestCartella)
#include "tst_cartella.moc"
