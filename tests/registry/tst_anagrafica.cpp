// The card screen on real archives: navigation, new card, key handling,
// saving and its checks, password change, printout and failure paths.
#include "CardFixture.h"
#include "Controls.h"

#include "archives/RecordFile.h"
#include "platform/Clock.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/report/ReportPrinter.h"
#include "registry/SchedaRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;
using cardtest::CardFixture;

namespace {
// Dialog texts are compared exactly. Every failed open, read or write of the archive shows
// ArchiveError, whatever the command.
const QString ArchiveError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i privilegi di "
    "scrittura nella cartella di installazione del programma.");
const QString Empty = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString Updated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
// Appended after the date in the message about a date that does not exist.
const QString DateHint =
    QStringLiteral("\r\n\r\nPer poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa.");
} // namespace

class TestAnagrafica : public QObject {
    Q_OBJECT
private slots:
    // The screen builds one control per entry of the employee field table. Each field before
    // File01 gets a 22-pixel-high editor named txt plus the field name. Each field from File01 on
    // gets a hidden label named lbl plus the name. Of these, 40 are editors.
    void builtFromTheFieldTable()
    {
        CardFixture fx;
        int edits = 0;
        for (int f = 0; f < Emp::FieldCount; ++f) {
            const QString name = QLatin1String(EmployeeView::def(Emp::Field(f)).name);
            const bool attachment = f >= Emp::File01;
            auto* c = child<QWidget>(fx.card, qPrintable((attachment ? "lbl" : "txt") + name));
            if (!attachment) {
                ++edits;
                QCOMPARE(c->height(), 22);
            } else {
                QVERIFY(c->isHidden());
            }
        }
        QCOMPARE(edits, 40);
        QCOMPARE(child<QLineEdit>(fx.card, "txtFamiliari")->maxLength(), 250);
        QCOMPARE(child<QLineEdit>(fx.card, "txtCodFisc")->maxLength(), 16);
        QCOMPARE(child<QComboBox>(fx.card, "txtProvNasc")->lineEdit()->maxLength(), 2);
        // The province lists hold 112 codes in order, from AG to VV.
        QCOMPARE(child<QComboBox>(fx.card, "txtProvRes")->count(), 112);
        QCOMPARE(child<QComboBox>(fx.card, "txtProvRes")->itemText(0), QString("AG"));
        QCOMPARE(child<QComboBox>(fx.card, "txtProvRes")->itemText(111), QString("VV"));
        QVERIFY(child<QLineEdit>(fx.card, "txtPassword")->isReadOnly());
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->echoMode(), QLineEdit::Password);
        // Focus highlights exist for editable fields, including the province combos, but not for
        // the read-only password.
        QVERIFY(fx.card->findChild<QWidget*>("effCognome"));
        QVERIFY(fx.card->findChild<QWidget*>("effProvRes"));
        QVERIFY(!fx.card->findChild<QWidget*>("effPassword"));
        QCOMPARE(fx.card->windowTitle(), QString(" Orvalis - Anagrafica Dipendenti"));
        QCOMPARE(child<QLabel>(fx.card, "panInfo")->text(), QString("Pronto per salvare una nuova scheda..."));
    }

    void hintsWhenPointedAt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("hint");
        // clang-format off
        const char* const rows[][2] = {
            {"cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda. (Alt+N)"},
            {"cmdSalva", "Salva la scheda corrente in archivio. (Alt+S)"},
            {"cmdTrova", "Trova una scheda in archivio. (Alt+T)"},
            {"cmdCartella", "Gestisci la cartella abbinata alla scheda corrente. (Alt+C)"},
            {"cmdFile", "Allega file alla scheda corrente. (Alt+L)"},
            {"cmdStampa", "Stampa la scheda corrente. (Alt+P)"},
            {"cmdPrimo", "Visualizza la prima scheda in archivio. (Alt+R)"},
            {"cmdIndietro", "Visualizza la scheda precedente in archivio. (Alt+I)"},
            {"cmdAvanti", "Visualizza la scheda successiva in archivio. (Alt+V)"},
            {"cmdUltimo", "Visualizza l'ultima scheda in archivio. (Alt+U)"},
            {"cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel. (Alt+E)"},
            {"cmdScaduti", "Visualizza il riepilogo dei contratti scaduti. (Alt+D)"},
            {"cmdGuida", "Visualizza la guida in linea. (Alt+G)"},
            {"cmdEsci", "Esci da questa schermata di lavoro. (Alt+X)"},
            {"btnCodFisc", "Controlla il codice fiscale. (Alt+F)"},
            {"btnIva", "Controlla il numero di partita IVA. (Alt+A)"},
            {"btnEmail", "Invia una e-mail all'indirizzo indicato. (Alt+M)"},
            {"btnIban", "Controlla l'IBAN. (Alt+B)"},
            {"btnCarta", "Controlla il numero di carta di credito. (Alt+K)"},
            {"btnAttivita", "Gestisci l'elenco personalizzato delle attività svolte dai dipendenti da richiamare "
                            "all'atto della registrazione delle presenze."},
            {"btnSblocca", "Mostra / Nascondi la password. (Alt+W)"},
            {"btnPassword", "Cambia la password assegnata al dipendente corrente."},
        };
        // clang-format on
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
    }
    void hintsWhenPointedAt()
    {
        QFETCH(QString, command);
        QFETCH(QString, hint);
        CardFixture fx;
        // The card is shown at its full client size so the pointer can reach every command.
        QVERIFY(showWhole(fx.card, {TfrmAnagrafica::ClientWidth, TfrmAnagrafica::ClientHeight}));
        const auto* status = child<QLabel>(fx.card, "panInfo");
        QCOMPARE(status->text(), QString("Pronto per salvare una nuova scheda..."));
        QCOMPARE(hover(child<QWidget>(fx.card, qPrintable(command)), status), hint);
        QCOMPARE(hover(child<QWidget>(fx.card, "lblCognome"), status), QString()); // a caption: background
    }

    void everyPictureCommandHasAHint()
    {
        CardFixture fx;
        QVERIFY(showWhole(fx.card, {TfrmAnagrafica::ClientWidth, TfrmAnagrafica::ClientHeight}));
        const auto* status = child<QLabel>(fx.card, "panInfo");
        for (auto* w : fx.card->findChildren<ClickableImage*>()) {
            if (!w->objectName().startsWith("cmd") && !w->objectName().startsWith("btn"))
                continue;
            // Hovering the caption first clears the panel, so a hint left by the previous picture
            // cannot pass the check.
            hover(child<QWidget>(fx.card, "lblCognome"), status);
            QVERIFY2(!hover(w, status).isEmpty(), qPrintable(w->objectName()));
        }
    }

    void navigationThroughTheWindow_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("empty: first") << 0 << "" << "cmdPrimo" << "" << Empty;
        QTest::newRow("empty: last") << 0 << "" << "cmdUltimo" << "" << Empty;
        QTest::newRow("empty: previous") << 0 << "" << "cmdIndietro" << "" << Empty;
        QTest::newRow("empty: next") << 0 << "" << "cmdAvanti" << "" << Empty;
        QTest::newRow("one: first") << 1 << "" << "cmdPrimo" << "1" << "";
        QTest::newRow("one: last") << 1 << "" << "cmdUltimo" << "1" << "";
        QTest::newRow("one: next from new") << 1 << "" << "cmdAvanti" << "1" << "";
        QTest::newRow("one: previous from new") << 1 << "" << "cmdIndietro" << "1" << "";
        QTest::newRow("many: next") << 4 << "2" << "cmdAvanti" << "3" << "";
        QTest::newRow("many: next on last") << 4 << "4" << "cmdAvanti" << "4" << "";
        QTest::newRow("many: previous") << 4 << "4" << "cmdIndietro" << "3" << "";
        QTest::newRow("many: previous on first") << 4 << "1" << "cmdIndietro" << "1" << "";
        QTest::newRow("many: last") << 4 << "" << "cmdUltimo" << "4" << "";
        // clang-format on
    }
    void navigationThroughTheWindow()
    {
        QFETCH(int, cards);
        QFETCH(QString, start);
        QFETCH(QString, command);
        QFETCH(QString, label);
        QFETCH(QString, message);
        CardFixture fx;
        fx.seed(cards);
        if (!start.isEmpty())
            QVERIFY(fx.card->loadPosition(start.toInt()));
        else
            child<QLineEdit>(fx.card, "txtCognome")->setText("UNSAVED");
        CardFixture::click(fx.card->findChild<ClickableImage*>(command));
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), label);
        QCOMPARE(fx.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!label.isEmpty()) {
            QCOMPARE(child<QLineEdit>(fx.card, "txtCognome")->text(), "CARD" + label);
            // Attachment labels are filled as well; seeded card n has /doc/n.pdf.
            QCOMPARE(child<QLabel>(fx.card, "lblFile01")->text(), "/doc/" + label + ".pdf");
            QCOMPARE(child<QComboBox>(fx.card, "txtProvRes")->currentText(), QString("RM"));
        }
        QVERIFY(QFile::exists(fx.archivePath())); // created by a reader too
        // Reading an empty archive still creates the file, with zero bytes.
        if (cards == 0)
            QCOMPARE(QFileInfo(fx.archivePath()).size(), 0);
    }

    void loadingOverwritesEveryControl()
    {
        CardFixture fx;
        fx.seed(2);
        // OLD is written into every control first, so the test can tell whether loading cleared
        // fields that the record leaves empty.
        for (int f = 0; f < Emp::FieldCount; ++f)
            fx.card->setFieldText(Emp::Field(f), "OLD");
        // Notes, description labels and the birth province are empty in the seeded record, and
        // none keeps the OLD text.
        QVERIFY(fx.card->loadPosition(2));
        QCOMPARE(child<QLineEdit>(fx.card, "txtNome")->text(), QString("Nome 2"));
        QCOMPARE(child<QLineEdit>(fx.card, "txtNote")->text(), QString());
        QCOMPARE(child<QLabel>(fx.card, "lblDesc03")->text(), QString());
        QCOMPARE(child<QComboBox>(fx.card, "txtProvNasc")->currentText(), QString());
    }

    void newCardAndShowingEmptyEverything()
    {
        CardFixture fx;
        fx.seed(1);
        fx.card->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.card));
        QVERIFY(fx.card->loadPosition(1));
        child<QComboBox>(fx.card, "txtProvNasc")->setCurrentIndex(3);
        fx.card->btnSbloccaClick();
        // cmdNuovo empties every field and the position label, drops the province selection to
        // index -1 and puts focus on the surname.
        CardFixture::click(child<ClickableImage>(fx.card, "cmdNuovo"));
        for (int f = 0; f < Emp::FieldCount; ++f)
            QVERIFY(fx.card->fieldText(Emp::Field(f)).isEmpty());
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString());
        QCOMPARE(child<QComboBox>(fx.card, "txtProvNasc")->currentIndex(), -1);
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->echoMode(), QLineEdit::Normal); // masking is not touched
        QVERIFY(child<QLineEdit>(fx.card, "txtCognome")->hasFocus());

        // Closing goes back to the menu and loses the edits; the next showing is empty.
        child<QLineEdit>(fx.card, "txtCognome")->setText("UNSAVED");
        CardFixture::click(child<ClickableImage>(fx.card, "cmdEsci"));
        QVERIFY(fx.menu.isVisible());
        QVERIFY(!fx.card->isVisible());
        // Only the seeded record is on disk, so closing did not save the UNSAVED surname.
        QVERIFY(fx.archiveBytes().size() == EmployeeRecord::Size);
        // switchTo returns true when the card is shown again, and it comes back empty.
        QVERIFY(fx.forms.switchTo(Form::Anagrafica, &fx.menu));
        QCOMPARE(child<QLineEdit>(fx.card, "txtCognome")->text(), QString());
    }

    void keyHandling()
    {
        CardFixture fx;
        fx.card->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.card));
        // Each field keeps its own filter. The fiscal code and sex are upper-cased, and the fiscal
        // code also loses its trailing blank. txtIva and txtCarta keep digits only. The e-mail is
        // trimmed but keeps its case.
        QTest::keyClicks(child<QLineEdit>(fx.card, "txtCodFisc"), "rssmra ");
        QCOMPARE(child<QLineEdit>(fx.card, "txtCodFisc")->text(), QString("RSSMRA"));
        QTest::keyClicks(child<QLineEdit>(fx.card, "txtIva"), "12a3.4");
        QCOMPARE(child<QLineEdit>(fx.card, "txtIva")->text(), QString("1234"));
        // Editing keys still work in a digits-only field: Left then Backspace removes the 3 from
        // 1234.
        QTest::keyClick(child<QLineEdit>(fx.card, "txtIva"), Qt::Key_Left);
        QTest::keyClick(child<QLineEdit>(fx.card, "txtIva"), Qt::Key_Backspace);
        QCOMPARE(child<QLineEdit>(fx.card, "txtIva")->text(), QString("124"));
        QTest::keyClicks(child<QLineEdit>(fx.card, "txtCarta"), "4x1");
        QCOMPARE(child<QLineEdit>(fx.card, "txtCarta")->text(), QString("41"));
        QTest::keyClicks(child<QLineEdit>(fx.card, "txtEmail"), "Mario@Example.it ");
        QCOMPARE(child<QLineEdit>(fx.card, "txtEmail")->text(), QString("Mario@Example.it"));
        child<QComboBox>(fx.card, "txtProvNasc")->setFocus();
        // The birth province combo is editable, and what is typed into its line edit is
        // capitalised.
        QTest::keyClicks(child<QComboBox>(fx.card, "txtProvNasc")->lineEdit(), "rm");
        QCOMPARE(child<QComboBox>(fx.card, "txtProvNasc")->currentText(), QString("RM"));
        QTest::keyClicks(child<QLineEdit>(fx.card, "txtSesso"), "f");
        QCOMPARE(child<QLineEdit>(fx.card, "txtSesso")->text(), QString("F"));
    }

    void provinceIsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveWith");
        QTest::addColumn<QString>("stored");
        // Whatever is typed into a province combo stays as typed after leaving by Enter or Tab,
        // and a save stores it. That holds for one letter, a listed code or a code not in the
        // list; the combo does not complete it to a listed entry.
        QTest::newRow("one letter, Enter") << "t" << int(Qt::Key_Return) << "T";
        QTest::newRow("one letter, Tab") << "m" << int(Qt::Key_Tab) << "M";
        QTest::newRow("a listed code") << "rm" << int(Qt::Key_Tab) << "RM";
        QTest::newRow("not in the list") << "x9" << int(Qt::Key_Return) << "X9";
    }
    void provinceIsWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, leaveWith);
        QFETCH(QString, stored);
        CardFixture fx;
        fx.card->show();
        // The window must be active so that the leave key really moves focus, which the hasFocus
        // check needs.
        QApplication::setActiveWindow(fx.card);
        QVERIFY(QTest::qWaitForWindowActive(fx.card));
        for (QComboBox* province :
             {child<QComboBox>(fx.card, "txtProvNasc"), child<QComboBox>(fx.card, "txtProvRes")}) {
            province->setFocus();
            QTest::keyClicks(province->lineEdit(), typed);
            QTest::keyClick(province->lineEdit(), Qt::Key(leaveWith));
            QVERIFY(!province->hasFocus());
            QCOMPARE(province->currentText(), stored);
        }
        // fillValid leaves both provinces alone, so the saved record carries the typed values.
        fx.fillValid();
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        // Archive reads count from 0 while the screen's positions count from 1. The archive
        // started empty, so the saved card is record 0.
        QCOMPARE(fx.record(0).ProvNasc(), stored);
        QCOMPARE(fx.record(0).ProvRes(), stored);
    }

    void enterChainEndsAtTheActivityButton()
    {
        CardFixture fx;
        fx.card->show();
        QApplication::setActiveWindow(fx.card);
        QVERIFY(QTest::qWaitForWindowActive(fx.card));
        QStringList visited{"txtCognome"};
        child<QLineEdit>(fx.card, "txtCognome")->setFocus();
        // 39 presses of Enter from the surname visit 40 controls in a fixed order that ends on the
        // activity button.
        for (int i = 0; i < 39; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* w = QApplication::focusWidget();
            // Focus can land inside a combo's unnamed line edit, so the loop climbs to the nearest
            // named parent.
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            visited << (w ? w->objectName() : QString());
        }
        QCOMPARE(visited.size(), 40);
        QCOMPARE(visited[6], QString("txtProvNasc"));
        QCOMPARE(visited[7], QString("txtIva"));
        QCOMPARE(visited[11], QString("txtProvRes"));
        QCOMPARE(visited[38], QString("txtScadenza"));
        QCOMPARE(visited[39], QString("btnAttivita"));
        QVERIFY(fx.dialogs.shown.isEmpty()); // Enter never saves
        // Nothing was written: the archive was never created, so it reads as empty.
        QCOMPARE(fx.archiveBytes().size(), 0);
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // Missing fields raise a Warning; a date that does not exist or a bad date range raises a
        // Message.
        const int W = int(DialogKind::Warning), M = int(DialogKind::Message);
        const QString need = "Attenzione: per salvare la scheda è necessario indicare ";
        // clang-format off
        QTest::newRow("1 surname") << QVariantMap{{"txtCognome", "  "}, {"txtNome", ""}} << W
                                   << need + "il cognome del dipendente." << "txtCognome";
        QTest::newRow("2 name") << QVariantMap{{"txtNome", ""}, {"txtCodFisc", ""}} << W
                                << need + "il nome del dipendente." << "txtNome";
        QTest::newRow("3 fiscal code") << QVariantMap{{"txtCodFisc", " "}} << W
                                       << need + "il codice fiscale del dipendente." << "txtCodFisc";
        // The length check counts exactly 16 characters and runs before trimming. A trailing blank
        // therefore passes the length check and fails on letters and digits, and lower-case
        // letters also fail that check.
        QTest::newRow("4 fifteen characters") << QVariantMap{{"txtCodFisc", "RSSMRA80A01H501"}} << W
                                              << need + "il codice fiscale del dipendente utilizzando sedici cifre."
                                              << "txtCodFisc";
        // clang-format on
        const QString lettersDigits =
            "Attenzione: il codice fiscale del dipendente può contenere soltanto lettere e cifre.";
        // clang-format off
        QTest::newRow("5 path characters") << QVariantMap{{"txtCodFisc", "../../etc/passwd"}} << W << lettersDigits
                                           << "txtCodFisc";
        QTest::newRow("5 blank inside 16") << QVariantMap{{"txtCodFisc", "RSSMRA80A01H501 "}} << W << lettersDigits
                                           << "txtCodFisc";
        QTest::newRow("5 lower case") << QVariantMap{{"txtCodFisc", "rssmra80a01h501u"}} << W << lettersDigits
                                      << "txtCodFisc";
        QTest::newRow("6 contact") << QVariantMap{{"txtRecapito", ""}} << W
                                   << need + "il recapito preferenziale del dipendente." << "txtRecapito";
        QTest::newRow("7 hiring date") << QVariantMap{{"txtAssunzione", ""}, {"txtScadenza", ""}} << W
                                       << need + "la data di assunzione del dipendente." << "txtAssunzione";
        // A missing end date is reported even though the hiring date does not exist, so all
        // presence checks run before any date is converted.
        QTest::newRow("8 end date before any conversion")
            << QVariantMap{{"txtAssunzione", "31/04/2014"}, {"txtScadenza", ""}} << W
            << need + "la data di scadenza del contratto." << "txtScadenza";
        QTest::newRow("9 hiring date does not exist")
            << QVariantMap{{"txtAssunzione", "31/04/2014"}} << M
            << "Attenzione: la data di assunzione 31/04/2014 non esiste." + DateHint << "txtAssunzione";
        QTest::newRow("10 end date does not exist")
            << QVariantMap{{"txtScadenza", "29/02/2015"}} << M
            << "Attenzione: la data di scadenza del contratto 29/02/2015 non esiste." + DateHint << "txtScadenza";
        // The range error names no field, so focus stays on txtIban where the test put it.
        QTest::newRow("11 end before hiring")
            << QVariantMap{{"txtScadenza", "28/02/2014"}} << M
            << "Attenzione: la data di scadenza del contratto (28/02/2014) non può essere anteriore a quella di "
               "assunzione del dipendente (01/03/2014).\r\n\r\nPer poter salvare la scheda è necessario indicare "
               "un intervallo di tempo valido."
            << "txtIban";
        // clang-format on
    }
    void saveChecksInOrder()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        CardFixture fx;
        fx.card->show();
        QApplication::setActiveWindow(fx.card);
        QVERIFY(QTest::qWaitForWindowActive(fx.card));
        fx.fillValid();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            fx.card->findChild<QLineEdit*>(it.key())->setText(it.value().toString());
        child<QLineEdit>(fx.card, "txtIban")->setFocus(); // where the focus stays when no field is named
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(fx.dialogs.shown.size(), 1);
        QCOMPARE(int(fx.dialogs.shown.first().kind), kind);
        QCOMPARE(fx.dialogs.shown.first().text, text);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // A failed check writes nothing, creates no password and leaves the card new.
        QCOMPARE(fx.archiveBytes().size(), 0);
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->text(), QString());
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString());
    }

    void appendThenRewrite()
    {
        CardFixture fx;
        fx.seed(1);
        const QByteArray first = fx.archiveBytes();
        // FixedClock fixes the time the screen reads for the rest of the scope; advanceSecs moves
        // it forward.
        FixedClock clock(Clock::rome(QDate(2014, 3, 1), QTime(9, 30, 5)));
        fx.fillValid();
        child<QComboBox>(fx.card, "txtProvNasc")->setEditText("RM");
        fx.card->setFieldText(Emp::Desc02, "  descrizione  ");
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        // A new card is appended after the seeded one and gets position 2. Its password is the
        // clock time as digits: 2014-03-01 09:30:05 gives 20140301093005.
        QCOMPARE(fx.dialogs.texts(), QStringList{Inserted});
        QCOMPARE(int(fx.dialogs.shown.first().kind), int(DialogKind::Information));
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString("2"));
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->text(), QString("20140301093005"));
        QByteArray bytes = fx.archiveBytes();
        QCOMPARE(bytes.size(), 2 * EmployeeRecord::Size);
        // The first record must match the seeded bytes exactly, so an append never rewrites
        // earlier records.
        QCOMPARE(bytes.left(EmployeeRecord::Size), first);
        EmployeeRecord saved = fx.record(1);
        QCOMPARE(saved.Cognome(), QString("ROSSI"));
        QCOMPARE(saved.ProvNasc(), QString("RM"));
        QCOMPARE(saved.Password(), QString("20140301093005"));
        // Values are trimmed on save, as the blanks around the Desc02 text show.
        QCOMPARE(saved.Desc02(), QString("descrizione"));

        // Saving again rewrites the same record and keeps the password.
        fx.dialogs.clear();
        clock.advanceSecs(3600);
        child<QLineEdit>(fx.card, "txtNome")->setText("GIUSEPPE");
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        // A second save rewrites record 2 in place and keeps its password, even though the clock
        // has moved on.
        QCOMPARE(fx.dialogs.texts(), QStringList{Updated});
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString("2"));
        bytes = fx.archiveBytes();
        QCOMPARE(bytes.size(), 2 * EmployeeRecord::Size);
        QCOMPARE(bytes.left(EmployeeRecord::Size), first);
        QCOMPARE(fx.record(1).Nome(), QString("GIUSEPPE"));
        QCOMPARE(fx.record(1).Password(), QString("20140301093005"));

        // Two cards may share a fiscal code.
        fx.dialogs.clear();
        CardFixture::click(child<ClickableImage>(fx.card, "cmdNuovo"));
        fx.fillValid();
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(fx.dialogs.texts(), QStringList{Inserted});
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString("3"));
        // A card with the same fiscal code is appended at 3, and its password reflects the clock
        // one hour later.
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->text(), QString("20140301103005"));
    }

    void loadedCardWithoutPasswordGetsOne()
    {
        CardFixture fx;
        {
            EmployeeArchive a;
            QVERIFY(a.open().ok());
            EmployeeRecord r;
            r.set(Emp::Cognome, QString("BIANCHI"));
            QVERIFY(a.append(r).ok());
            a.close();
        }
        // A stored card with an empty password gets one on its next save, taken from the clock at
        // that moment. 2020-01-02 03:04:05 gives 20200102030405, and the save is an update of
        // record 0.
        FixedClock clock(Clock::rome(QDate(2020, 1, 2), QTime(3, 4, 5)));
        QVERIFY(fx.card->loadPosition(1));
        fx.fillValid();
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(fx.dialogs.texts(), QStringList{Updated});
        QCOMPARE(fx.record(0).Password(), QString("20200102030405"));
    }

    void changedPasswordReachesTheArchiveOnlyWhenSaved()
    {
        CardFixture fx;
        fx.seed(2);
        FixedClock clock(Clock::rome(QDate(2021, 6, 7), QTime(8, 9, 10)));

        child<QPushButton>(fx.card, "btnPassword")->click(); // a new card has no password to change
        QCOMPARE(
            fx.dialogs.texts(),
            QStringList{"Attenzione: per creare la password è necessario salvare prima la scheda del dipendente."});
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->text(), QString());

        fx.dialogs.clear();
        // On a loaded card btnPassword puts a fresh clock password in the field but leaves the
        // archive unchanged until the card is saved.
        QVERIFY(fx.card->loadPosition(1));
        child<QPushButton>(fx.card, "btnPassword")->click();
        QCOMPARE(fx.dialogs.texts(),
                 QStringList{"Password modificata con successo.\r\n\r\nPer completare l'operazione bisogna aggiornare "
                             "la scheda facendo clic sul pulsante di salvataggio."});
        QCOMPARE(int(fx.dialogs.shown.first().kind), int(DialogKind::Warning));
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->text(), QString("20210607080910"));
        QCOMPARE(fx.record(0).Password(), QString("20140301093001"));

        CardFixture::click(child<ClickableImage>(fx.card, "cmdAvanti"));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdIndietro"));
        // Moving away and back reloads the stored password, so the unsaved change is gone.
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->text(), QString("20140301093001")); // discarded

        child<QPushButton>(fx.card, "btnPassword")->click();
        // The seeded record has no contact, hiring date or end date, so these are filled here to
        // pass the save checks.
        child<QLineEdit>(fx.card, "txtAssunzione")->setText("01/01/2020");
        child<QLineEdit>(fx.card, "txtScadenza")->setText("01/01/2030");
        child<QLineEdit>(fx.card, "txtRecapito")->setText("1");
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(fx.record(0).Password(), QString("20210607080910"));
        // Only the saved card gets the new password; the second record keeps the seeded one.
        QCOMPARE(fx.record(1).Password(), QString("20140301093002"));
    }

    void printsTheScreenAsItIs()
    {
        CardFixture fx;
        fx.seed(1);
        FixedClock clock(Clock::rome(QDate(2016, 5, 4), QTime(14, 3, 2)));
        // RecordingPrinter collects each print job, so the pages can be inspected.
        report::RecordingPrinter printer;

        CardFixture::click(child<ClickableImage>(fx.card, "cmdStampa")); // an empty new card
        QCOMPARE(printer.printed.size(), 1);
        QCOMPARE(printer.printed[0].name, QString("Scheda informativa"));
        const report::PreparedPage& blank = printer.printed[0].pages.first();
        QCOMPARE(blank.find("txtTitolo")->text, QString("SCHEDA INFORMATIVA DEL DIPENDENTE"));
        QCOMPARE(blank.find("titCampo24")->text, QString("Note:"));
        QCOMPARE(blank.find("txtCampo16")->text, QString("N.   Scadenza: "));
        // An empty card's first row is a single space: the surname, the separator and the empty
        // name.
        QCOMPARE(blank.find("txtCampo01")->text, QString(" "));
        QCOMPARE(blank.find("txtCalce")->text, QString("Stampa eseguita in data 04/05/2016 alle ore 14:03:02"));

        QVERIFY(fx.card->loadPosition(1));
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->echoMode(), QLineEdit::Password);
        child<QLineEdit>(fx.card, "txtNome")->setText("Non salvato");
        child<QLineEdit>(fx.card, "txtNote")->setText("Consegnare badge [DATE] [TIME]");
        // The printout uses the screen's current contents, saved or not. It joins surname and name
        // with a space, prints the password in clear while the field is masked, and copies
        // bracketed words in the notes literally.
        CardFixture::click(child<ClickableImage>(fx.card, "cmdStampa"));
        const report::PreparedPage& page = printer.printed[1].pages.first();
        QCOMPARE(page.find("txtCampo24")->text, QString("Consegnare badge [DATE] [TIME]"));
        QCOMPARE(page.find("txtCampo08")->text, QString("20140301093001")); // in clear
        QCOMPARE(page.find("txtCampo01")->text, QString("CARD1 Non salvato"));
        int rows = 0;
        for (const auto& it : page.items)
            rows += it.name.startsWith("txtCampo") ? 1 : 0;
        // The page holds 24 data rows, txtCampo01 to txtCampo24.
        QCOMPARE(rows, 24);
        QCOMPARE(fx.archiveBytes().size(), EmployeeRecord::Size); // printing touches no file
    }

    void otherCommands()
    {
        CardFixture fx;
        RecordingOpener opener;
        child<QLineEdit>(fx.card, "txtEmail")->setText(" mario@example.it ");
        CardFixture::click(child<ClickableImage>(fx.card, "btnEmail"));
        child<QLineEdit>(fx.card, "txtEmail")->clear();
        CardFixture::click(child<ClickableImage>(fx.card, "btnEmail"));
        // The e-mail is trimmed, prefixed with mailto: and quoted, and it is opened even when
        // empty; RecordingOpener collects each target.
        QCOMPARE(opener.targets, (QStringList{"\"mailto:mario@example.it\"", "\"mailto:\""}));

        CardFixture::click(child<ClickableImage>(fx.card, "cmdCartella")); // not saved yet: no folder
        QCOMPARE(fx.dialogs.texts(),
                 QStringList{"Attenzione: l'abbinamento di una cartella ad un dipendente può avvenire soltanto dopo "
                             "che la scheda è stata inserita in archivio."});

        CardFixture::click(child<ClickableImage>(fx.card, "btnSblocca"));
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->echoMode(), QLineEdit::Normal);
        // btnSblocca toggles the password between clear and masked on every click.
        CardFixture::click(child<ClickableImage>(fx.card, "btnSblocca"));
        QCOMPARE(child<QLineEdit>(fx.card, "txtPassword")->echoMode(), QLineEdit::Password);
    }

    void archiveFailuresLeaveTheScreenUsable()
    {
        CardFixture fx;
        // A directory at the archive path makes every open of the file fail.
        QVERIFY(QDir().mkpath(fx.archivePath())); // a folder where the file should be
        fx.fillValid();
        for (const char* cmd : {"cmdPrimo", "cmdUltimo", "cmdAvanti", "cmdIndietro", "cmdSalva"}) {
            fx.dialogs.clear();
            CardFixture::click(fx.card->findChild<ClickableImage*>(cmd));
            // Each navigation command and the save show the archive error as an Error dialog, and
            // the typed card stays on screen as a new card.
            QCOMPARE(fx.dialogs.texts(), QStringList{ArchiveError});
            QCOMPARE(int(fx.dialogs.shown.first().kind), int(DialogKind::Error));
        }
        QCOMPARE(child<QLineEdit>(fx.card, "txtCognome")->text(), QString("ROSSI"));
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString());  // still a new card
        QVERIFY(!child<QLineEdit>(fx.card, "txtPassword")->text().isEmpty()); // kept for the next save
        fx.dialogs.clear();
        // loadPosition reports the failure by returning false and shows the same dialog.
        QVERIFY(!fx.card->loadPosition(1));
        QCOMPARE(fx.dialogs.texts(), QStringList{ArchiveError});
    }

    void readOnlyProgramFolder()
    {
        // The superuser can write to a read-only folder, so the test would not see a failure.
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        CardFixture fx;
        QVERIFY(QFile::setPermissions(fx.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        fx.fillValid();
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdPrimo"));
        // Permissions are restored before the checks, because a failing check returns at once and
        // the temporary folder must still be removable.
        QFile::setPermissions(fx.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(fx.dialogs.texts(), (QStringList{ArchiveError, ArchiveError}));
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString());
        QVERIFY(!QFile::exists(fx.archivePath()));
    }

    void truncatedArchive()
    {
        CardFixture fx;
        fx.seed(2);
        const QByteArray two = fx.archiveBytes();
        {
            QFile f(fx.archivePath());
            QVERIFY(f.open(QIODevice::Append));
            // 100 stray bytes follow the two whole records.
            f.write(QByteArray(100, 'x')); // a partial third record
        }
        CardFixture::click(child<ClickableImage>(fx.card, "cmdUltimo"));
        // cmdUltimo counts only whole records, so the last card is still 2.
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString("2"));
        CardFixture::click(child<ClickableImage>(fx.card, "cmdNuovo"));
        fx.fillValid();
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString("3"));
        const QByteArray bytes = fx.archiveBytes();
        QCOMPARE(bytes.size(), 3 * EmployeeRecord::Size);
        // The append lands at the third record's offset, 2 x Size. The stray bytes are
        // overwritten, and the file ends exactly three records long.
        QCOMPARE(bytes.left(2 * EmployeeRecord::Size), two);
        QCOMPARE(fx.record(2).Cognome(), QString("ROSSI"));
    }

    void archiveLockedByAnotherProgram()
    {
        CardFixture fx;
        fx.seed(2);
        const QByteArray before = fx.archiveBytes();
        QVERIFY(fx.card->loadPosition(2));
        child<QLineEdit>(fx.card, "txtNome")->setText("CAMBIATO");
        child<QLineEdit>(fx.card, "txtRecapito")->setText("1");
        child<QLineEdit>(fx.card, "txtAssunzione")->setText("01/01/2020");
        child<QLineEdit>(fx.card, "txtScadenza")->setText("01/01/2021");
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const QByteArray path = QFile::encodeName(fx.archivePath());
        // fcntl locks belong to a process, so only a separate process holding the lock conflicts
        // with the test's own access. The child takes a write lock over the whole file (l_len 0),
        // reports through the pipe whether it got it, and waits in pause until killed.
        const pid_t locker = ::fork();
        if (locker == 0) { // another program holding a write lock on the whole file
            const int fd = ::open(path.constData(), O_RDWR);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
            (void)!::write(ready[1], locked ? "1" : "0", 1);
            ::pause();
            ::_exit(0);
        }
        char got = 0;
        // Blocking on the pipe ensures the lock is in place before the save starts.
        QVERIFY(::read(ready[0], &got, 1) == 1);
        RecordFile::setLockTimeoutMs(50);
        const auto restore = qScopeGuard([] { RecordFile::setLockTimeoutMs(5000); }); // even if a check fails
        // With the lock timeout cut to 50 ms, the save gives up with the archive error instead of
        // waiting.
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        ::kill(locker, SIGKILL);
        ::waitpid(locker, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        // got is checked only after the child is killed, so a failing check cannot leave it
        // running.
        QCOMPARE(got, '1');
        QCOMPARE(fx.dialogs.texts(), QStringList{ArchiveError});
        QCOMPARE(fx.archiveBytes(), before);
        // The refused save keeps the card loaded at position 2, with its edits.
        QCOMPARE(child<QLabel>(fx.card, "lblPosizione")->text(), QString("2"));

        fx.dialogs.clear(); // the lock is gone: the same card saves now
        CardFixture::click(child<ClickableImage>(fx.card, "cmdSalva"));
        QCOMPARE(fx.dialogs.texts(), QStringList{Updated});
        QCOMPARE(fx.record(1).Nome(), QString("CAMBIATO"));
        // The first record is unchanged; the update touched only record 2.
        QCOMPARE(fx.archiveBytes().left(EmployeeRecord::Size), before.left(EmployeeRecord::Size));
    }
};

QTEST_MAIN(TestAnagrafica)
#include "tst_anagrafica.moc"
