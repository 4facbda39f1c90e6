// One working day on the real windows, from an empty program folder: the
// administrator logs in with the first-access word, keeps the activity list,
// creates two cards and prints one; the employee clocks in and out with the
// printed password; the program is started again and the administrator views,
// prints and exports the day, then exports the archive. Every file the day
// leaves behind is compared byte for byte.
#include "BuildSettings.h"
#include "Controls.h"
#include "archives/AttendanceRecord.h"
#include "archives/EmployeeRecord.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/SpreadsheetExport.h"
#include "archives/Text.h"
#include "attendance/Accesso.h"
#include "attendance/Rilevazioni.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "platform/report/ReportPrinter.h"
#include "registry/Anagrafica.h"
#include "registry/ExpDipendenti.h"
#include "registry/LineList.h"
#include "registry/ListaAttivita.h"
#include "registry/TrovaDipendenti.h"
#include "shell/Avvio.h"
#include "shell/Forms.h"
#include "shell/Password.h"
#include "shell/StartUp.h"
#include "summaries/ExpPresenze.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/Riepilogo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orv;

namespace {

// The whole day runs on this date, and the fixed clock is always set to times within it.
const QDate Day(2025, 3, 7);
const QString Cf = QStringLiteral("BNCGLI85M41F205B");
// The value matches the clock set just before the first save, 07:58:12 on the day, written as
// year, month, day, hours, minutes and seconds.
const QString Password = QStringLiteral("20250307075812"); // the instant of the first save
// Same pattern for the second card, saved with the clock at 08:00:15.
const QString RossiPassword = QStringLiteral("20250307080015");
// Attendance is stored in one file per fiscal code and year.
const QString AttendanceFile = Cf + QStringLiteral("_2025.rpd");

// The first card as the administrator fills it in. `typed` fields go through
// the keyboard (the test keyboard has ASCII only), the others are set whole.
struct Entry {
    Emp::Field field;
    const char* typed; // keys, or nullptr
    QString stored;    // what the card holds once saved
};

// Fields given a null `typed` contain non-ASCII characters, outer blanks or values that are set
// directly; the Note value keeps its outer blanks here so that trimming on save can be checked.
QList<Entry> giulia()
{
    return {
        {Emp::Cognome, "BIANCHI", "BIANCHI"},
        {Emp::Nome, "GIULIA", "GIULIA"},
        {Emp::CodFisc, "bncgli85m41f205b", Cf}, // upper-cased as it is typed
        {Emp::Sesso, "f", "F"},
        {Emp::DataNasc, "01/08/1985", "01/08/1985"},
        {Emp::ComuneNasc, "MILANO", "MILANO"},
        {Emp::ProvNasc, nullptr, "MI"},
        {Emp::Iva, nullptr, ""},
        {Emp::Indirizzo, "Via Giuseppe Verdi 12", "Via Giuseppe Verdi 12"},
        {Emp::Cap, "47121", "47121"},
        {Emp::ComuneRes, nullptr, QStringLiteral("FORLÌ")},
        {Emp::ProvRes, nullptr, "FC"},
        {Emp::Stato, "Nubile", "Nubile"},
        {Emp::Familiari, "Nessuno", "Nessuno"},
        {Emp::Recapito, "333 4567890", "333 4567890"},
        {Emp::TelCasa, "0543 876543", "0543 876543"},
        {Emp::TelCel, "333 4567890", "333 4567890"},
        {Emp::TelUff, "", ""},
        {Emp::Fax, "", ""},
        {Emp::Email, "giulia.bianchi@example.it", "giulia.bianchi@example.it"},
        {Emp::Qualifiche, "Diploma di ragioneria", "Diploma di ragioneria"},
        {Emp::Iban, "it60x0542811101000000123456", "IT60X0542811101000000123456"},
        {Emp::Intestatario, "BIANCHI GIULIA", "BIANCHI GIULIA"},
        {Emp::Banca, "Banca di Forli", "Banca di Forli"},
        {Emp::Carta, "", ""},
        {Emp::ScadeCarta, "", ""},
        {Emp::Pagamento, "Bonifico mensile", "Bonifico mensile"},
        {Emp::Ufficio, "Logistica", "Logistica"},
        {Emp::Mansioni, "Magazzino & consegne", "Magazzino & consegne"},
        {Emp::Note, nullptr, QStringLiteral("  Turni <sabato>, patente B  ")},
        {Emp::TipoDoc, nullptr, QStringLiteral("Carta d'identità")},
        {Emp::NumDoc, "CA12345BC", "CA12345BC"},
        {Emp::EnteRil, "Comune di Milano", "Comune di Milano"},
        {Emp::DataRil, "15/06/2020", "15/06/2020"},
        {Emp::DataSca, "15/06/2030", "15/06/2030"},
        {Emp::Contratto, "Tempo determinato", "Tempo determinato"},
        {Emp::Compensi, nullptr, QStringLiteral("1.450,00 € netti al mese")},
        {Emp::Assunzione, "01/03/2025", "01/03/2025"},
        {Emp::Scadenza, "28/02/2026", "28/02/2026"},
    };
}

// The record the first save must produce: each stored value trimmed, plus the password issued at
// the save instant. The password is the only field the administrator does not fill in.
EmployeeRecord expectedGiulia()
{
    EmployeeRecord r;
    for (const Entry& e : giulia())
        r.set(e.field, trimmed(e.stored));
    r.set(Emp::Password, Password);
    return r;
}

// The second card holds only the six fields typed for it and its own password; every other field
// stays empty.
EmployeeRecord expectedRossi()
{
    EmployeeRecord r;
    r.set(Emp::Cognome, u"ROSSI");
    r.set(Emp::Nome, u"MARIO");
    r.set(Emp::CodFisc, u"RSSMRA80A01H501U");
    r.set(Emp::Recapito, u"06 1234567");
    r.set(Emp::Assunzione, u"01/01/2024");
    r.set(Emp::Scadenza, u"31/12/2026");
    r.set(Emp::Password, RossiPassword);
    return r;
}

// The identity fields copy the first card, because a clock-in record repeats the employee's
// details beside the operation, the canteen answer, the activity, the note and the time.
AttendanceRecord operation(const QString& operazione, const QString& mensa, const QString& attivita,
                           const QString& note, const QString& ore)
{
    AttendanceRecord r;
    r.set(Att::Cognome, u"BIANCHI");
    r.set(Att::Nome, u"GIULIA");
    r.set(Att::CodFisc, Cf);
    r.set(Att::Recapito, u"333 4567890");
    r.set(Att::Assunzione, u"01/03/2025");
    r.set(Att::Scadenza, u"28/02/2026");
    r.set(Att::Operazione, operazione);
    r.set(Att::Mensa, mensa);
    r.set(Att::Attivita, attivita);
    r.set(Att::Note, note);
    r.set(Att::Data, u"07/03/2025");
    r.set(Att::Ore, ore);
    return r;
}

// The morning entry keeps the defaults: INGRESSO and no canteen. Its time is the moment the window
// opened, not the moment it was saved.
const AttendanceRecord Entrata = operation(QStringLiteral("INGRESSO"), QStringLiteral("No"),
                                           QStringLiteral("Magazzino"), QString(), QStringLiteral("08:02:30"));
const AttendanceRecord Uscita =
    operation(QStringLiteral("USCITA"), QStringLiteral("Sì"), QStringLiteral("Consegne a domicilio"),
              QStringLiteral("Ritiro resi & <urgenze>"), QStringLiteral("17:31:05"));

// A record is compared as its full fixed-size byte image, so any difference in padding or encoding
// fails the comparison too.
QByteArray bytesOf(const EmployeeRecord& r) { return QByteArray(r.data(), EmployeeRecord::Size); }
QByteArray bytesOf(const AttendanceRecord& r) { return QByteArray(r.data(), AttendanceRecord::Size); }

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields a marker instead of empty bytes, so it cannot equal an expected
    // empty content, and the failure output shows why.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString pdfText(const QString& pdf)
{
    // When the converter is missing or fails, a marker string comes back instead of text. The
    // later contains() checks then fail and print that marker as the reason.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QStringLiteral("<pdftotext (poppler-utils) is not installed>");
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The wait is bounded at 60 seconds so that a hung converter fails the test instead of
    // stalling it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    // Blanks between words depend on how the text was laid out: compare words.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// If the item is absent the QVERIFY2 failure names it and returns before the index is changed.
void choose(QComboBox* c, const QString& item)
{
    const int i = c->findText(item);
    QVERIFY2(i >= 0, qPrintable(item));
    c->setCurrentIndex(i);
}

// The focus is set first because the windows filter and transform keys as they are typed, as with
// the upper-casing of the fiscal code.
void type(QLineEdit* field, const QString& keys)
{
    field->setFocus();
    QTest::keyClicks(field, keys);
}

// On a mismatch it logs the class that actually opened and returns null; every caller follows with
// QVERIFY, so the script stops there.
template <class T>
T* as(QDialog* d)
{
    auto* w = qobject_cast<T*>(d);
    if (!w)
        qWarning() << "unexpected window" << d->metaObject()->className();
    return w;
}

// One run of the program: start-up on the current program folder, then the
// administrator's login.
struct Run {
    Forms forms;

    // Each Run starts the program afresh on whatever the program folder holds now, which is how
    // the evening sees only what the morning wrote to disk.
    Run() { startUp(forms); }

    // Succeeds only if the login window is the one showing, the OK button becomes enabled after
    // typing, and the click opens the menu with no message and hides the login.
    bool logIn(ScriptedDialogs& dialogs)
    {
        TfrmPassword& login = *forms.frmPassword;
        if (!login.isVisible() || forms.frmAvvio->isVisible())
            return false;
        // Users are told the word in lower case; the store holds it upper-cased.
        type(child<QLineEdit>(&login, "txtPassword"), build::firstPassword());
        if (!child<QPushButton>(&login, "cmdOK")->isEnabled())
            return false;
        QTest::mouseClick(child<QPushButton>(&login, "cmdOK"), Qt::LeftButton);
        return dialogs.shown.isEmpty() && forms.frmAvvio->isVisible() && !login.isVisible();
    }
};

} // namespace

class TestDayInTheLife : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roadOfOneDay();

private:
    void morning();
    void clockingInAndOut();
    void evening();

    // Paths are built from the override set in init, so every file lands in this test's temporary
    // folder.
    QString file(const QString& name) const { return ProgramFolder::file(name); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QTemporaryDir> scratch_; // PDFs, outside the program folder
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<ScriptedModalRunner> runner_;
    std::unique_ptr<RecordingOpener> opener_;
    std::unique_ptr<report::RecordingPrinter> printer_;
    std::unique_ptr<FixedClock> clock_;
    // Kept as a member because the morning leaves this program on the clock-in window, and
    // clockingInAndOut goes on in the same program.
    std::unique_ptr<Run> run_; // the morning's program, left on the clock-in
};

// Runs before the test slot, giving each run an empty temporary program folder and a clock stopped
// at 07:55 on the day.
void TestDayInTheLife::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid() && scratch_->isValid());
    // The override ends in a slash; every file the program reads or writes then resolves inside
    // the temporary folder.
    ProgramFolder::setOverride(folder_->path() + u'/');
    // What the installation lays down: the store with the first-access word.
    QVERIFY(PasswordStore::writePassword(file(QString::fromLatin1(PasswordStore::FileName)),
                                         asciiUpper(build::firstPassword())));
    dialogs_ = std::make_unique<ScriptedDialogs>();
    runner_ = std::make_unique<ScriptedModalRunner>();
    opener_ = std::make_unique<RecordingOpener>();
    printer_ = std::make_unique<report::RecordingPrinter>();
    clock_ = std::make_unique<FixedClock>(Clock::rome(Day, QTime(7, 55, 0)));
}

// Tears down in the reverse order of init, the program first, and clears the folder override
// before the temporary folders are removed.
void TestDayInTheLife::cleanup()
{
    run_.reset();
    clock_.reset();
    printer_.reset();
    opener_.reset();
    runner_.reset();
    dialogs_.reset();
    ProgramFolder::setOverride(QString());
    scratch_.reset();
    folder_.reset();
}

// Each phase depends on the files and windows the previous one left, so the day stops at the first
// failing phase instead of piling up follow-on failures.
void TestDayInTheLife::roadOfOneDay()
{
    morning();
    if (QTest::currentTestFailed())
        return;
    clockingInAndOut();
    if (QTest::currentTestFailed())
        return;
    evening();
    if (QTest::currentTestFailed())
        return;

    // Nothing else was written beside the data.
    QStringList files = QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    files.sort();
    QStringList expected{QStringLiteral("Causali.lst"),
                         QStringLiteral("Dipendenti.pro"),
                         QStringLiteral("Dipendenti.xls"),
                         QStringLiteral("Presenze.xls"),
                         AttendanceFile,
                         QStringLiteral("unins000.dll")};
    expected.sort();
    QCOMPARE(files, expected);
}

// The administrator's morning: login, activity list, two new cards, the printed card.
void TestDayInTheLife::morning()
{
    // The first run of the day; the login must succeed on the first-access word written by init.
    run_ = std::make_unique<Run>();
    Run& run = *run_;
    QVERIFY(run.logIn(*dialogs_));
    TfrmAvvio& menu = *run.forms.frmAvvio;
    QTest::mouseClick(child<ClickableImage>(&menu, "imgDipendenti"), Qt::LeftButton);
    TfrmAnagrafica& card = *run.forms.frmAnagrafica;
    QVERIFY(card.isVisible());
    QVERIFY(!menu.isVisible());
    QCOMPARE(child<QLabel>(&card, "lblPosizione")->text(), QString()); // an empty archive: a new card

    // The activities employees will choose from.
    runner_->script = [](QDialog* d) {
        auto* list = as<TfrmListaAttivita>(d);
        QVERIFY(list);
        QCOMPARE(child<LineList>(list, "lstRecords")->count(), 0);
        for (const QString& a : {QStringLiteral("Magazzino"), QStringLiteral("Consegne a domicilio"),
                                 QStringLiteral("Attività d'ufficio")}) {
            child<QLineEdit>(list, "txtTrova")->setText(a);
            QTest::mouseClick(child<QPushButton>(list, "btnTrova"), Qt::LeftButton);
        }
        QTest::mouseClick(child<QPushButton>(list, "btnChiudi"), Qt::LeftButton);
    };
    QTest::mouseClick(child<QPushButton>(&card, "btnAttivita"), Qt::LeftButton);
    QCOMPARE(runner_->classNames, QStringList{QStringLiteral("orv::TfrmListaAttivita")});
    QCOMPARE(readFile(file(QStringLiteral("Causali.lst"))),
             QByteArray("Magazzino\nConsegne a domicilio\nAttivit\xE0 d'ufficio\n"));
    QVERIFY(dialogs_->shown.isEmpty());

    // The first card, typed in.
    for (const Entry& e : giulia()) {
        if (e.typed) {
            const QString name = QLatin1String("txt") + QLatin1String(EmployeeView::def(e.field).name);
            type(child<QLineEdit>(&card, qPrintable(name)), QString::fromUtf8(e.typed));
        } else {
            card.setFieldText(e.field, e.stored);
        }
    }
    QCOMPARE(child<QLineEdit>(&card, "txtCodFisc")->text(), Cf);
    QCOMPARE(child<QLineEdit>(&card, "txtIban")->text(), QStringLiteral("IT60X0542811101000000123456"));
    // The clock is set just before the save because the password is derived from the save instant,
    // as the Password constant shows.
    clock_->set(Clock::rome(Day, QTime(7, 58, 12)));
    QTest::mouseClick(child<ClickableImage>(&card, "cmdSalva"), Qt::LeftButton);
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
    QCOMPARE(dialogs_->shown.first().kind, DialogKind::Information);
    // The position label goes from empty to "1": the card is now the first record of the archive.
    QCOMPARE(child<QLabel>(&card, "lblPosizione")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(&card, "txtPassword")->text(), Password);

    QByteArray archive = readFile(file(QStringLiteral("Dipendenti.pro")));
    QCOMPARE(archive.size(), EmployeeRecord::Size);
    QCOMPARE(archive, bytesOf(expectedGiulia()));
    // The places a reader of the file depends on, independently of the record class.
    QCOMPARE(archive.mid(2273, 15), QByteArray("\x0E") + Password.toLatin1());
    // clang-format off
    QCOMPARE(archive.mid(255, 6), QByteArray("\x05" "FORL\xCC"));
    // clang-format on
    QCOMPARE(archive.mid(1653, 26), QByteArray("\x19Turni <sabato>, patente B"));

    // The printed card hands the password over, in the prepared report and on paper.
    clock_->set(Clock::rome(Day, QTime(7, 59, 40)));
    printer_->pdfPath = scratch_->path() + QStringLiteral("/scheda.pdf");
    QTest::mouseClick(child<ClickableImage>(&card, "cmdStampa"), Qt::LeftButton);
    QCOMPARE(printer_->printed.size(), 1);
    const report::PreparedReport& printed = printer_->printed.first();
    QCOMPARE(printed.pages.size(), 1);
    const report::PreparedPage& sheet = printed.pages.first();
    QCOMPARE(sheet.find(QStringLiteral("txtTitolo"))->text, QStringLiteral("SCHEDA INFORMATIVA DEL DIPENDENTE"));
    QCOMPARE(sheet.find(QStringLiteral("txtCampo01"))->text, QStringLiteral("BIANCHI GIULIA"));
    QCOMPARE(sheet.find(QStringLiteral("txtCampo08"))->text, Password);
    // The footer carries the print time from the clock, 07:59:40, and not the save time.
    QCOMPARE(sheet.find(QStringLiteral("txtCalce"))->text,
             QStringLiteral("Stampa eseguita in data 07/03/2025 alle ore 07:59:40"));
    const QString paper = pdfText(printer_->pdfPath);
    QVERIFY2(paper.contains(Password), qPrintable(paper));
    QVERIFY2(paper.contains(QStringLiteral("SCHEDA INFORMATIVA DEL DIPENDENTE")), qPrintable(paper));
    QVERIFY2(paper.contains(QStringLiteral("BIANCHI GIULIA")), qPrintable(paper));
    printer_->pdfPath.clear();

    // A second card, appended after the first.
    dialogs_->clear();
    // "Nuovo" empties the position and the password, so the next save appends a new record instead
    // of overwriting the first.
    QTest::mouseClick(child<ClickableImage>(&card, "cmdNuovo"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(&card, "lblPosizione")->text(), QString());
    QCOMPARE(child<QLineEdit>(&card, "txtPassword")->text(), QString());
    type(child<QLineEdit>(&card, "txtCognome"), QStringLiteral("ROSSI"));
    type(child<QLineEdit>(&card, "txtNome"), QStringLiteral("MARIO"));
    // Typed in lower case, the fiscal code is upper-cased by the field, matching the record
    // expected from expectedRossi.
    type(child<QLineEdit>(&card, "txtCodFisc"), QStringLiteral("rssmra80a01h501u"));
    type(child<QLineEdit>(&card, "txtRecapito"), QStringLiteral("06 1234567"));
    type(child<QLineEdit>(&card, "txtAssunzione"), QStringLiteral("01/01/2024"));
    type(child<QLineEdit>(&card, "txtScadenza"), QStringLiteral("31/12/2026"));
    clock_->set(Clock::rome(Day, QTime(8, 0, 15)));
    QTest::mouseClick(child<ClickableImage>(&card, "cmdSalva"), Qt::LeftButton);
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
    QCOMPARE(child<QLabel>(&card, "lblPosizione")->text(), QStringLiteral("2"));
    archive = readFile(file(QStringLiteral("Dipendenti.pro")));
    // The second record follows the first with nothing in between, so the archive is a plain
    // sequence of fixed-size records.
    QCOMPARE(archive, bytesOf(expectedGiulia()) + bytesOf(expectedRossi()));

    // Back to the menu, and on to the clock-in for the working day.
    dialogs_->clear();
    QTest::mouseClick(child<ClickableImage>(&card, "cmdEsci"), Qt::LeftButton);
    QVERIFY(!card.isVisible());
    QVERIFY(menu.isVisible());
    // The clock-in window is left open on purpose; clockingInAndOut works on this same program.
    QTest::mouseClick(child<ClickableImage>(&menu, "imgRilevazione"), Qt::LeftButton);
    QVERIFY(run.forms.frmAccesso->isVisible());
    QVERIFY(!menu.isVisible());
    QVERIFY(dialogs_->shown.isEmpty());
    QCOMPARE(printer_->printed.size(), 1);
    // Cleared so that the next phase counts only the windows it opens itself.
    runner_->classNames.clear();
}

void TestDayInTheLife::clockingInAndOut()
{
    // The clock-in terminal the morning left open, used by the employee.
    Run& run = *run_;
    // The terminal is the window the morning left open; the employee never logs in as
    // administrator.
    TfrmAccesso& terminal = *run.forms.frmAccesso;
    QVERIFY(terminal.isVisible());

    struct Op {
        QTime at;
        int operazione; // index in the list: INGRESSO, USCITA
        QString mensa;
        QString attivita;
        QString note;
    };
    // Two operations: the morning entry keeps every default except the activity, while the evening
    // exit sets the canteen, the activity and a note with characters that need escaping in markup.
    const Op ops[] = {
        {QTime(8, 2, 30), 0, QString(), QStringLiteral("Magazzino"), QString()}, // the defaults: entry, no canteen
        {QTime(17, 31, 5), 1, QStringLiteral("Sì"), QStringLiteral("Consegne a domicilio"),
         QStringLiteral("Ritiro resi & <urgenze>")},
    };
    // Each pass clears the recorded messages and windows and moves the clock to the operation's
    // time before the password is typed.
    for (const Op& op : ops) {
        dialogs_->clear();
        runner_->classNames.clear();
        clock_->set(Clock::rome(Day, op.at));
        bool seen = false;
        runner_->script = [&](QDialog* d) {
            auto* e = as<TfrmRilevazioni>(d);
            QVERIFY(e);
            seen = true;
            // The identity of the card whose password was typed.
            QCOMPARE(child<QLabel>(e, "lblCognome")->text(), QStringLiteral("BIANCHI"));
            QCOMPARE(child<QLabel>(e, "lblNome")->text(), QStringLiteral("GIULIA"));
            QCOMPARE(child<QLabel>(e, "lblCodFisc")->text(), Cf);
            QCOMPARE(child<QLabel>(e, "lblRecapito")->text(), QStringLiteral("333 4567890"));
            QCOMPARE(child<QLabel>(e, "lblData")->text(), QStringLiteral("07/03/2025"));
            // The time shown is taken when the window opens, so it must equal op.at exactly.
            QCOMPARE(child<QLabel>(e, "lblOre")->text(), op.at.toString(QStringLiteral("hh:mm:ss")));
            // Proposed: the entry in the morning, the exit after it.
            QCOMPARE(child<QComboBox>(e, "cboOperazione")->currentIndex(), op.operazione);
            QCOMPARE(child<QComboBox>(e, "cboMensa")->currentText(), QStringLiteral("No"));
            // The employee takes a while: the stamp stays that of the opening.
            clock_->advanceSecs(40);
            child<QComboBox>(e, "cboOperazione")->setCurrentIndex(op.operazione);
            // An empty canteen choice leaves the default, which is why the entry record stores
            // "No".
            if (!op.mensa.isEmpty())
                choose(child<QComboBox>(e, "cboMensa"), op.mensa);
            choose(child<QComboBox>(e, "lstRecords"), op.attivita);
            type(child<QLineEdit>(e, "txtNote"), op.note);
            QTest::mouseClick(child<QPushButton>(e, "btnSalva"), Qt::LeftButton);
            QVERIFY(!e->isVisible());
        };
        type(child<QLineEdit>(&terminal, "txtPassword"), Password);
        QTest::mouseClick(child<QPushButton>(&terminal, "btnAccedi"), Qt::LeftButton);
        // The test waits for background work to finish, since the operation window opens only
        // after the password lookup completes.
        QVERIFY(backgroundSettled()); // the password is looked up off the window's thread
        QVERIFY(seen);
        QCOMPARE(runner_->classNames, QStringList{QStringLiteral("orv::TfrmRilevazioni")});
        QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("L'operazione corrente è stata inserita in archivio.")});
        QCOMPARE(dialogs_->shown.first().kind, DialogKind::Information);
        // After each save the terminal clears the password and the shown identity for the next
        // person.
        QCOMPARE(child<QLineEdit>(&terminal, "txtPassword")->text(), QString()); // ready for the next employee
        QCOMPARE(child<QLabel>(&terminal, "lblCognome")->text(), QString());
    }

    const QByteArray rpd = readFile(file(AttendanceFile));
    QCOMPARE(rpd.size(), 2 * AttendanceRecord::Size);
    QCOMPARE(rpd, bytesOf(Entrata) + bytesOf(Uscita));
    // Inside the second record, the operation is stored as a length byte followed by the text:
    // 0x06 and the six letters of USCITA.
    QCOMPARE(rpd.mid(AttendanceRecord::Size + 192, 7), QByteArray("\x06USCITA"));
    // "Sì" is two characters, with the accented letter as the single byte 0xEC.
    QCOMPARE(rpd.mid(AttendanceRecord::Size + 201, 3), QByteArray("\x02S\xEC"));

    // Leaving the clock-in ends the program.
    dialogs_->clear();
    // Closing the terminal asks for confirmation; the recorded text must be exactly this message
    // with its CR LF line breaks.
    terminal.close();
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("Attenzione: chiudendo questa schermata di lavoro, l'applicazione sarà "
                                        "terminata.\r\n\r\nSi conferma la chiusura del programma?")});
    QVERIFY(run.forms.terminated());
    run_.reset();
}

// The administrator starts the program again: the day's summary, its printout, the year's
// export and the archive export.
void TestDayInTheLife::evening()
{
    // The clock moves to the evening before the new run, and the year proposed by the summary
    // request comes from it.
    clock_->set(Clock::rome(Day, QTime(18, 10, 0)));
    dialogs_->clear();
    runner_->classNames.clear();
    // A fresh Run on the same folder, so everything checked from here was read back from the files
    // on disk.
    Run run;
    QVERIFY(run.logIn(*dialogs_));
    TfrmAvvio& menu = *run.forms.frmAvvio;
    QTest::mouseClick(child<ClickableImage>(&menu, "imgRiepilogo"), Qt::LeftButton);
    TfrmMenuRiepilogo& request = *run.forms.frmMenuRiepilogo;
    QVERIFY(request.isVisible());
    QCOMPARE(child<QLineEdit>(&request, "txtAnno")->text(), QStringLiteral("2025"));
    QCOMPARE(child<QLineEdit>(&request, "txtTipologia")->text(), QString());

    // The fiscal code comes from the employee search.
    runner_->script = [](QDialog* d) {
        auto* search = as<TfrmTrovaDipendenti>(d);
        QVERIFY(search);
        QCOMPARE(child<QLabel>(search, "lblMemory")->text(), QStringLiteral("riepilogo"));
        type(child<QLineEdit>(search, "txtCognome"), QStringLiteral("bianchi"));
        QTest::mouseClick(child<QPushButton>(search, "btnCerca"), Qt::LeftButton);
        QTRY_COMPARE(backgroundTasksRunning(), 0); // the search runs off the window's thread
        QCOMPARE(child<LineList>(search, "lstRecords")->count(), 1);
        QVERIFY(child<LineList>(search, "lstRecords")->lines().first().contains(Cf));
        const QRect r = child<LineList>(search, "lstRecords")
                            ->visualRect(child<LineList>(search, "lstRecords")->model()->index(0, 0));
        doubleClick(child<LineList>(search, "lstRecords")->viewport(), r.center());
        QVERIFY(!search->isVisible());
    };
    QTest::mouseClick(child<ClickableImage>(&request, "btnCodFisc"), Qt::LeftButton);
    QCOMPARE(runner_->classNames, QStringList{QStringLiteral("orv::TfrmTrovaDipendenti")});
    QCOMPARE(child<QLineEdit>(&request, "txtTipologia")->text(), Cf);

    // The day's summary, printed.
    choose(child<QComboBox>(&request, "txtGiornoInizio"), QStringLiteral("07"));
    choose(child<QComboBox>(&request, "txtMeseInizio"), QStringLiteral("Marzo"));
    choose(child<QComboBox>(&request, "txtGiornoFine"), QStringLiteral("07"));
    choose(child<QComboBox>(&request, "txtMeseFine"), QStringLiteral("Marzo"));
    // Each activity is padded to 50 characters, so the columns of the listing line up whatever the
    // activity's length.
    const QStringList dayLines{
        QStringLiteral("DATA: 07/03/2025  ORE: 08:02:30  INGRESSO  Mensa: No  ") +
            QStringLiteral("Magazzino").leftJustified(50) + QStringLiteral("  Note: "),
        QStringLiteral("DATA: 07/03/2025  ORE: 17:31:05  USCITA    Mensa: Sì  ") +
            QStringLiteral("Consegne a domicilio").leftJustified(50) +
            QStringLiteral("  Note: Ritiro resi & <urgenze>"),
    };
    printer_->pdfPath = scratch_->path() + QStringLiteral("/riepilogo.pdf");
    // The one queued answer is "yes" to the question asked before printing the summary.
    dialogs_->answers = {true};
    runner_->classNames.clear();
    // The view reads the year in the background, so the script waits for it before comparing the
    // lines and the total of 2 operations.
    runner_->script = [&](QDialog* d) {
        auto* view = as<TfrmRiepilogo>(d);
        QVERIFY(view);
        QTRY_COMPARE(backgroundTasksRunning(), 0); // the year is read off the window's thread
        QCOMPARE(view->lines(), dayLines);
        QCOMPARE(child<QLabel>(view, "lblTotCosti")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(view, "lblIntervallo")->text(), QStringLiteral("Dal   07/03/2025   al   07/03/2025"));
        QCOMPARE(child<QLabel>(view, "titTipologia")->text(),
                 QStringLiteral("BIANCHI GIULIA (codice fiscale: ") + Cf + u')');
        QTest::mouseClick(child<QPushButton>(view, "btnStampa"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(view, "btnEsci"), Qt::LeftButton);
    };
    QTest::mouseClick(child<QPushButton>(&request, "btnVisualizza"), Qt::LeftButton);
    QCOMPARE(runner_->classNames, QStringList{QStringLiteral("orv::TfrmRiepilogo")});
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("Si vuole stampare il presente riepilogo?")});
    // The recording printer lives for the whole test, so the morning's card is still the first
    // entry and the listing is the last one.
    QCOMPARE(printer_->printed.size(), 2); // the morning's card, then the listing
    const report::PreparedReport& listing = printer_->printed.last();
    QCOMPARE(
        listing.linesOf(QStringLiteral("txtTitolo")),
        QStringList{QStringLiteral("Riepilogo presenze del dipendente BIANCHI GIULIA (codice fiscale: ") + Cf + u')'});
    // The printed listing repeats the screen lines, then adds a separator, the interval and the
    // total.
    const QStringList printedLines =
        dayLines + QStringList{QStringLiteral("- - - - - - - - - - - - - - - -"),
                               QStringLiteral("INTERVALLO SELEZIONATO:    Dal   07/03/2025   al   07/03/2025"),
                               QStringLiteral("TOTALE OPERAZIONI:  2")};
    QCOMPARE(listing.linesOf(QStringLiteral("txtRiepilogo")), printedLines);
    const QString paper = pdfText(printer_->pdfPath);
    QVERIFY2(paper.contains(QStringLiteral("ORE: 17:31:05")), qPrintable(paper));
    // pdfText collapses runs of blanks, so the two blanks after the colon become one here, and the
    // 50-character padding of the activity collapses too.
    QVERIFY2(paper.contains(QStringLiteral("TOTALE OPERAZIONI: 2")), qPrintable(paper));
    QVERIFY2(paper.contains(QStringLiteral("Mensa: Sì Consegne a domicilio Note: Ritiro resi & <urgenze>")),
             qPrintable(paper));
    printer_->pdfPath.clear();

    // The year's attendance to the spreadsheet.
    dialogs_->clear();
    // The export asks two questions, and each gets "yes"; the message count is checked right
    // after.
    dialogs_->answers = {true, true};
    runner_->classNames.clear();
    runner_->script = [](QDialog* d) {
        auto* exporter = as<TfrmExpPresenze>(d);
        QVERIFY(exporter);
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QCOMPARE(exporter->cell(0, 1), QStringLiteral("BIANCHI GIULIA"));
        QCOMPARE(exporter->cell(1, 3), QStringLiteral("USCITA"));
        QTest::mouseClick(child<ClickableImage>(exporter, "cmdEsporta"), Qt::LeftButton);
        QTRY_COMPARE(backgroundTasksRunning(), 0);
        QTest::mouseClick(child<ClickableImage>(exporter, "cmdEsci"), Qt::LeftButton);
    };
    QTest::mouseClick(child<ClickableImage>(&request, "cmdEsporta"), Qt::LeftButton);
    QCOMPARE(runner_->classNames, QStringList{QStringLiteral("orv::TfrmExpPresenze")});
    QCOMPARE(dialogs_->shown.size(), 2);
    const QString presenze = file(QStringLiteral("Presenze.xls"));
    // Once written, the export is opened through the recording opener with its path in double
    // quotes.
    QCOMPARE(opener_->targets, QStringList{u'"' + presenze + u'"'});
    const std::vector<QStringList> attendanceRows{
        {QStringLiteral("BIANCHI GIULIA"), Cf, QStringLiteral("INGRESSO"), QStringLiteral("07/03/2025"),
         QStringLiteral("08:02:30"), QStringLiteral("No"), QStringLiteral("Magazzino"), QString()},
        {QStringLiteral("BIANCHI GIULIA"), Cf, QStringLiteral("USCITA"), QStringLiteral("07/03/2025"),
         QStringLiteral("17:31:05"), QStringLiteral("Sì"), QStringLiteral("Consegne a domicilio"),
         QStringLiteral("Ritiro resi & <urgenze>")},
    };
    // The file is compared byte for byte with the document built from the sheet name, the column
    // list and the two expected rows.
    QCOMPARE(readFile(presenze),
             spreadsheetDocument(QString::fromLatin1(AttendanceExportSheet), AttendanceExportColumns, attendanceRows));

    // Back to the menu, to the cards, and the archive to the spreadsheet.
    QTest::mouseClick(child<QPushButton>(&request, "btnEsci"), Qt::LeftButton);
    QVERIFY(menu.isVisible() && !request.isVisible());
    QTest::mouseClick(child<ClickableImage>(&menu, "imgDipendenti"), Qt::LeftButton);
    TfrmAnagrafica& card = *run.forms.frmAnagrafica;
    QVERIFY(card.isVisible());
    dialogs_->clear();
    // Same two answers, and the opener's targets are cleared, so only the archive export's path is
    // recorded.
    dialogs_->answers = {true, true};
    opener_->targets.clear();
    runner_->classNames.clear();
    runner_->script = [](QDialog* d) {
        auto* exporter = as<TfrmExpDipendenti>(d);
        QVERIFY(exporter);
        QTRY_COMPARE(backgroundTasksRunning(), 0); // the grid is read off the window's thread
        QTest::mouseClick(child<ClickableImage>(exporter, "cmdEsporta"), Qt::LeftButton);
        QTRY_COMPARE(backgroundTasksRunning(), 0); // and written off it
        QTest::mouseClick(child<ClickableImage>(exporter, "cmdEsci"), Qt::LeftButton);
    };
    QTest::mouseClick(child<ClickableImage>(&card, "cmdEsporta"), Qt::LeftButton);
    QCOMPARE(runner_->classNames, QStringList{QStringLiteral("orv::TfrmExpDipendenti")});
    QCOMPARE(dialogs_->shown.size(), 2);
    const QString dipendenti = file(QStringLiteral("Dipendenti.xls"));
    QCOMPARE(opener_->targets, QStringList{u'"' + dipendenti + u'"'});
    // Giulia's row takes the values in the export's column order; empty fields stay as empty
    // cells.
    QStringList giuliaRow{QStringLiteral("BIANCHI GIULIA"),
                          Cf,
                          QStringLiteral("01/08/1985"),
                          QStringLiteral("MILANO"),
                          QString(),
                          QStringLiteral("Via Giuseppe Verdi 12"),
                          QStringLiteral("FORLÌ"),
                          QStringLiteral("333 4567890"),
                          QStringLiteral("333 4567890"),
                          QStringLiteral("giulia.bianchi@example.it"),
                          QStringLiteral("Diploma di ragioneria"),
                          QStringLiteral("IT60X0542811101000000123456"),
                          QStringLiteral("BIANCHI GIULIA"),
                          QStringLiteral("Bonifico mensile"),
                          QStringLiteral("Logistica"),
                          QStringLiteral("Magazzino & consegne"),
                          QStringLiteral("Turni <sabato>, patente B"),
                          QStringLiteral("Carta d'identità"),
                          QStringLiteral("CA12345BC"),
                          QStringLiteral("15/06/2030"),
                          QStringLiteral("Tempo determinato"),
                          QStringLiteral("1.450,00 € netti al mese"),
                          QStringLiteral("01/03/2025"),
                          QStringLiteral("28/02/2026"),
                          Password};
    // Rossi's row has all 25 columns, filled only where his card has data: name, code, contact at
    // index 7, hiring and expiry dates at 22 and 23, password at 24, in the same places as in
    // Giulia's row.
    QStringList rossiRow(25);
    rossiRow[0] = QStringLiteral("ROSSI MARIO");
    rossiRow[1] = QStringLiteral("RSSMRA80A01H501U");
    rossiRow[7] = QStringLiteral("06 1234567");
    rossiRow[22] = QStringLiteral("01/01/2024");
    rossiRow[23] = QStringLiteral("31/12/2026");
    rossiRow[24] = RossiPassword;
    const QByteArray xls = readFile(dipendenti);
    const std::vector<QStringList> employeeRows{giuliaRow, rossiRow};
    QCOMPARE(xls, spreadsheetDocument(QString::fromLatin1(EmployeeExportSheet), EmployeeExportColumns, employeeRows));
    QVERIFY(xls.contains("1.450,00 \x80 netti al mese")); // the euro sign in the file's code page

    // The day's files are as the clock-in left them.
    QCOMPARE(readFile(file(QStringLiteral("Dipendenti.pro"))), bytesOf(expectedGiulia()) + bytesOf(expectedRossi()));
    QCOMPARE(readFile(file(AttendanceFile)), bytesOf(Entrata) + bytesOf(Uscita));

    // Closing the menu ends the program.
    QTest::mouseClick(child<ClickableImage>(&card, "cmdEsci"), Qt::LeftButton);
    QVERIFY(menu.isVisible());
    QTest::mouseClick(child<ClickableImage>(&menu, "imgEsci"), Qt::LeftButton);
    QVERIFY(run.forms.terminated());
}

QTEST_MAIN(TestDayInTheLife)
#include "tst_dayinthelife.moc"
