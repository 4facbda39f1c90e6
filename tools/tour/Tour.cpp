// orvalis_tour OUTDIR: the pictures of the README. Lays down a sample program
// folder in a temporary place (a handful of cards, a week of attendance, an
// activity list), opens the real windows on it and saves each one as a PNG:
// login, main menu, card screen, clock-in, summary view and the printed card.
// Dialogs, modal runs and printing go through the test seams, so nothing
// waits for a user and nothing reaches a printer.
#include "BuildSettings.h"
#include "archives/ActivityList.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "attendance/Accesso.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/report/ReportPrinter.h"
#include "registry/Anagrafica.h"
#include "shell/Avvio.h"
#include "shell/Forms.h"
#include "shell/Password.h"
#include "shell/StartUp.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/OreLavorate.h"
#include "summaries/PresentiOra.h"
#include "summaries/Riepilogo.h"
#include "summaries/RiepilogoMensile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace orv;

// The windows keep their controls to themselves: the tour finds them by name.
template <class T>
T* child(const QObject* window, const char* name)
{
    // findChild searches all descendants by objectName. qFatal stops the tour at once when a
    // control has been renamed, instead of going on with a null pointer.
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control \"%s\"", name);
    return found;
}

namespace {

// Saturday 15 March 2025, mid-morning: the week just ended is on file.
const QDateTime Now(QDate(2025, 3, 15), QTime(9, 41, 0));

// One sample employee, in the order of the People initialisers. Every member points at a UTF-16
// literal with static storage, so the pointers stay valid for the whole run.
struct Person {
    const char16_t* cognome;
    const char16_t* nome;
    const char16_t* codFisc;
    const char16_t* sesso;
    const char16_t* dataNasc;
    const char16_t* comuneNasc;
    const char16_t* provNasc;
    const char16_t* indirizzo;
    const char16_t* cap;
    const char16_t* comuneRes;
    const char16_t* provRes;
    const char16_t* telCel;
    const char16_t* email;
    const char16_t* qualifiche;
    const char16_t* iban;
    const char16_t* ufficio;
    const char16_t* mansioni;
    const char16_t* contratto;
    const char16_t* compensi;
    const char16_t* assunzione;
    const char16_t* scadenza;
    // The password is read twice: as the card's password, and by card, which takes its last five
    // characters for the document number.
    const char16_t* password;
    const char16_t* note;
    const char16_t* stato;
    const char16_t* familiari;
    const char16_t* telCasa;
};

// clang-format off
const Person People[] = {
    {u"BIANCHI", u"GIULIA", u"BNCGLI85M41F205B", u"F", u"01/08/1985", u"MILANO", u"MI", u"Via Giuseppe Verdi 12",
     u"47121", u"FORLÌ", u"FC", u"333 4567890", u"giulia.bianchi@example.it", u"Diploma di ragioneria",
     u"IT60X0542811101000000123456", u"Logistica", u"Responsabile di magazzino", u"Tempo indeterminato",
     u"1.650,00 € netti mensili", u"01/03/2019", u"31/12/2030", u"20190301083012",
     u"Patente C; disponibile per i turni del sabato", u"Nubile", u"Nessuno", u"0543 876543"},
    {u"ROSSI", u"MARIO", u"RSSMRA80A01H501U", u"M", u"01/01/1980", u"ROMA", u"RM", u"Viale Trastevere 48",
     u"00153", u"ROMA", u"RM", u"347 1122334", u"mario.rossi@example.it", u"Laurea in economia",
     u"IT02L1234512345123456789012", u"Amministrazione", u"Contabilità e paghe", u"Tempo indeterminato",
     u"1.900,00 € netti mensili", u"15/09/2016", u"31/12/2030", u"20160915091544", u"", u"Coniugato", u"Moglie e due figli", u"06 5812345"},
    {u"VERDI", u"LUCA", u"VRDLCU78C12L219O", u"M", u"12/03/1978", u"TORINO", u"TO", u"Corso Francia 201",
     u"10138", u"TORINO", u"TO", u"340 9876543", u"luca.verdi@example.it", u"Perito meccanico",
     u"IT40S0542811101000000654321", u"Officina", u"Manutenzione mezzi", u"Tempo determinato",
     u"1.480,00 € netti mensili", u"01/02/2024", u"31/01/2026", u"20240201080530", u"", u"Celibe", u"", u""},
    {u"ESPOSITO", u"FRANCESCA", u"ESPFNC82T43F839V", u"F", u"03/12/1982", u"NAPOLI", u"NA", u"Via Toledo 156",
     u"80134", u"NAPOLI", u"NA", u"328 5566778", u"francesca.esposito@example.it", u"Diploma linguistico",
     u"IT75Y0306909606100000063842", u"Vendite", u"Assistenza clienti", u"Part-time 30 ore",
     u"1.150,00 € netti mensili", u"10/01/2022", u"09/01/2026", u"20220110101205", u"Part-time verticale", u"Coniugata", u"Un figlio", u"081 5523344"},
    {u"COLOMBO", u"ANDREA", u"CLMNDR75B14D612X", u"M", u"14/02/1975", u"FIRENZE", u"FI", u"Via dei Serragli 7",
     u"50124", u"FIRENZE", u"FI", u"335 2233445", u"andrea.colombo@example.it", u"Patente CE e CQC",
     u"IT12A0200802435000104567890", u"Trasporti", u"Autista consegne", u"Tempo indeterminato",
     u"1.720,00 € netti mensili", u"03/05/2010", u"31/12/2030", u"20100503075948", u"", u"Coniugato", u"Moglie", u"055 2298765"},
    {u"FERRARI", u"SARA", u"FRRSRA90D55A944O", u"F", u"15/04/1990", u"BOLOGNA", u"BO", u"Via dell'Indipendenza 30",
     u"40121", u"BOLOGNA", u"BO", u"366 7788990", u"sara.ferrari@example.it", u"Laurea in scienze della comunicazione",
     u"IT33P0538712900000001122334", u"Marketing", u"Comunicazione e social", u"Apprendistato",
     u"1.250,00 € netti mensili", u"01/09/2023", u"31/08/2026", u"20230901090000", u"", u"Nubile", u"", u""},
};
// clang-format on

const QStringList Activities{
    QStringLiteral("Magazzino"),          QStringLiteral("Consegne a domicilio"), QStringLiteral("Attività d'ufficio"),
    QStringLiteral("Assistenza clienti"), QStringLiteral("Manutenzione mezzi"),   QStringLiteral("Inventario"),
    QStringLiteral("Formazione interna"),
};

// Copies a Person into an EmployeeRecord field by field. Recapito and TelCel both get telCel.
// Bank, payment method, document type and document dates are the same for every card, and a few
// fields are built from others.
EmployeeRecord card(const Person& p)
{
    EmployeeRecord r;
    // Wraps each char16_t literal in a QStringView, so every plain field goes through the same set
    // call.
    auto set = [&](Emp::Field f, const char16_t* v) { r.set(f, QStringView(v)); };
    set(Emp::Cognome, p.cognome);
    set(Emp::Nome, p.nome);
    set(Emp::CodFisc, p.codFisc);
    set(Emp::Sesso, p.sesso);
    set(Emp::DataNasc, p.dataNasc);
    set(Emp::ComuneNasc, p.comuneNasc);
    set(Emp::ProvNasc, p.provNasc);
    set(Emp::Indirizzo, p.indirizzo);
    set(Emp::Cap, p.cap);
    set(Emp::ComuneRes, p.comuneRes);
    set(Emp::ProvRes, p.provRes);
    set(Emp::Stato, p.stato);
    set(Emp::Familiari, p.familiari);
    set(Emp::TelCasa, p.telCasa);
    set(Emp::Recapito, p.telCel);
    set(Emp::TelCel, p.telCel);
    set(Emp::Email, p.email);
    set(Emp::Qualifiche, p.qualifiche);
    set(Emp::Iban, p.iban);
    // The account holder is the surname and the first name joined by a space, for example "BIANCHI
    // GIULIA".
    r.set(Emp::Intestatario, QString::fromUtf16(p.cognome) + u' ' + QString::fromUtf16(p.nome));
    set(Emp::Banca, u"Banca Popolare");
    set(Emp::Pagamento, u"Bonifico bancario");
    set(Emp::Ufficio, p.ufficio);
    set(Emp::Mansioni, p.mansioni);
    set(Emp::Note, p.note);
    set(Emp::TipoDoc, u"Carta d'identità");
    // right(5) takes the last five characters of the password, for example "20190301083012" gives
    // "CA83012BC".
    r.set(Emp::NumDoc, QStringLiteral("CA%1BC").arg(QString::fromUtf16(p.password).right(5)));
    // The issuing authority is "Comune di " followed by the town of residence, for example "Comune
    // di FORLÌ".
    r.set(Emp::EnteRil, QStringLiteral("Comune di ") + QString::fromUtf16(p.comuneRes));
    set(Emp::DataRil, u"12/06/2021");
    set(Emp::DataSca, u"12/06/2031");
    set(Emp::Contratto, p.contratto);
    set(Emp::Compensi, p.compensi);
    set(Emp::Assunzione, p.assunzione);
    set(Emp::Scadenza, p.scadenza);
    set(Emp::Password, p.password);
    return r;
}

// A working week for one employee: entry in the morning, a lunch break on
// some days, exit in the afternoon; the minutes vary a little from day to day.
bool writeWeek(const QString& folder, const Person& p, int who)
{
    // Each employee's attendance for 2025 is stored under their tax code; if the archive cannot be
    // opened, the function returns false before writing anything.
    AttendanceArchive archive(folder, QStringView(p.codFisc), u"2025");
    if (!archive.open().ok())
        return false;
    // Once an append fails, ok stays false and the && stops any further append from being
    // attempted, but the loop still runs to its end.
    bool ok = true;
    auto add = [&](const QDate& d, const QTime& t, const char16_t* op, const char16_t* mensa, const QString& act,
                   const QString& note) {
        AttendanceRecord r;
        r.set(Att::Cognome, QStringView(p.cognome));
        r.set(Att::Nome, QStringView(p.nome));
        r.set(Att::CodFisc, QStringView(p.codFisc));
        r.set(Att::Recapito, QStringView(p.telCel));
        r.set(Att::Assunzione, QStringView(p.assunzione));
        r.set(Att::Scadenza, QStringView(p.scadenza));
        r.set(Att::Operazione, QStringView(op));
        r.set(Att::Mensa, QStringView(mensa));
        r.set(Att::Attivita, act);
        r.set(Att::Note, note);
        // The date and time are turned into text by formatDate and formatTime.
        r.set(Att::Data, formatDate(d));
        r.set(Att::Ore, formatTime(t));
        ok = ok && archive.append(r).ok();
    };
    // 10 March 2025 is a Monday, so the loop writes Monday 10 to Friday 14 March, the week that
    // ends the day before Now.
    const QDate monday(2025, 3, 10);
    for (int day = 0; day < 5; ++day) {
        const QDate d = monday.addDays(day);
        // jitter lies in 0..12. For example, who 1 on day 2 gives (7 + 22) % 13 = 3, so the entry
        // time is 07:52 plus 180 + 34 seconds, which is 07:55:34.
        const int jitter = (who * 7 + day * 11) % 13;
        // The activity turns through the seven list entries by person and by day, so neighbouring
        // employees show different activities on the same day.
        const QString act = Activities[(who + day) % Activities.size()];
        add(d, QTime(7, 52).addSecs(jitter * 60 + day * 17), u"INGRESSO", u"No", act,
            day == 2 && who == 0 ? QStringLiteral("Arrivo merce dal fornitore") : QString());
        // A lunch break comes only when day + who is even, so each week mixes days with two
        // operations and days with four.
        if ((day + who) % 2 == 0) {
            add(d, QTime(12, 30).addSecs(jitter * 30), u"USCITA", u"Sì", act, QString());
            add(d, QTime(13, 28).addSecs(jitter * 20), u"INGRESSO", u"Sì", act, QString());
        }
        // The exit is 17:01 plus jitter × 70 + 5 seconds; for example, a jitter of 3 gives
        // 17:04:35.
        add(d, QTime(17, 1).addSecs(jitter * 70 + 5), u"USCITA", u"No", act,
            day == 4 && who == 0 ? QStringLiteral("Chiusura inventario settimanale") : QString());
    }
    return ok;
}

// The week before, for the timecard: Giulia Bianchi forgets an exit on
// Wednesday, Andrea Colombo drives the night shift, Mario Rossi works days.
void writeEarlyMarch(const QString& folder)
{
    // person is an index into People and day is the day of March 2025; the time is stored exactly
    // as written, seconds included.
    struct Op {
        int person, day;
        const char* time;
        const char16_t* op;
        const char16_t* mensa;
    };
    // Index 0 is BIANCHI, 1 ROSSI and 4 COLOMBO. COLOMBO's entries near 22:00 are followed by
    // exits near 06:00 on the next day, so his shifts cross midnight. BIANCHI's 5 March has an
    // entry with no exit.
    const Op ops[] = {
        {0, 3, "07:58:12", u"INGRESSO", u"No"}, {0, 3, "12:31:40", u"USCITA", u"Sì"},
        {0, 3, "13:29:05", u"INGRESSO", u"Sì"}, {0, 3, "17:02:33", u"USCITA", u"No"},
        {0, 4, "08:01:09", u"INGRESSO", u"No"}, {0, 4, "17:00:51", u"USCITA", u"No"},
        {0, 5, "07:55:30", u"INGRESSO", u"No"}, // the exit is forgotten
        {0, 6, "08:03:44", u"INGRESSO", u"No"}, {0, 6, "12:30:02", u"USCITA", u"Sì"},
        {0, 6, "13:31:18", u"INGRESSO", u"Sì"}, {0, 6, "17:05:00", u"USCITA", u"No"},
        {0, 7, "07:59:59", u"INGRESSO", u"No"}, {0, 7, "14:00:10", u"USCITA", u"No"},
        {4, 3, "21:57:00", u"INGRESSO", u"No"}, {4, 4, "06:02:00", u"USCITA", u"No"},
        {4, 4, "21:58:30", u"INGRESSO", u"No"}, {4, 5, "06:01:10", u"USCITA", u"No"},
        {4, 5, "22:00:05", u"INGRESSO", u"No"}, {4, 6, "06:00:40", u"USCITA", u"No"},
        {1, 3, "08:30:00", u"INGRESSO", u"No"}, {1, 3, "17:30:00", u"USCITA", u"No"},
        {1, 4, "08:30:00", u"INGRESSO", u"No"}, {1, 4, "17:30:00", u"USCITA", u"No"},
    };
    // Each operation opens the archive of its own person, so the records land in each archive in
    // list order. The first failed open or append ends the whole function, and no result is
    // returned.
    for (const Op& o : ops) {
        const Person& p = People[o.person];
        AttendanceArchive archive(folder, QStringView(p.codFisc), u"2025");
        if (!archive.open().ok())
            return;
        AttendanceRecord r;
        r.set(Att::Cognome, QStringView(p.cognome));
        r.set(Att::Nome, QStringView(p.nome));
        r.set(Att::CodFisc, QStringView(p.codFisc));
        r.set(Att::Operazione, QStringView(o.op));
        r.set(Att::Mensa, QStringView(o.mensa));
        r.set(Att::Attivita, Activities[o.person % Activities.size()]);
        // The days run from 3 to 7 March 2025; unlike writeWeek, the time below is taken as the
        // literal text.
        r.set(Att::Data, formatDate(QDate(2025, 3, o.day)));
        r.set(Att::Ore, QString::fromLatin1(o.time));
        if (!archive.append(r).ok())
            return;
    }
}

// Lays down the folder in a fixed order: the password file holding the upper-cased first-access
// password, the activity list, the six cards, then the attendance of early March and of the week
// of 10 March. folder ends in a slash, so file names are appended to it directly.
bool makeSampleFolder(const QString& folder)
{
    if (!PasswordStore::writePassword(folder + QString::fromLatin1(PasswordStore::FileName),
                                      asciiUpper(build::firstPassword())))
        return false;
    if (!ActivityList::save(folder + QString::fromLatin1(ActivityList::FileName), Activities))
        return false;
    EmployeeArchive archive(folder);
    if (!archive.open().ok())
        return false;
    for (const Person& p : People)
        if (!archive.append(card(p)).ok())
            return false;
    // The employee archive is closed before any attendance archive is written.
    archive.close();
    writeEarlyMarch(folder);
    // who is the person's index in People, which feeds writeWeek's jitter and activity choice.
    int who = 0;
    for (const Person& p : People)
        if (!writeWeek(folder, p, who++))
            return false;
    return true;
}

// Lets the windows lay themselves out and paint.
void settle(int ms = 150)
{
    // Processes events, in slices of up to 20 ms, until at least ms milliseconds have passed, so
    // layout, painting and queued events are done before the next step.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The program's big windows open maximised; for the pictures they are shown
// at their design size, which is what a maximised window centres.
void atDesignSize(QWidget* w, const QSize& size)
{
    // The window state is cleared first, so the resize and the move apply to a normal window and
    // not a maximised one.
    w->setWindowState(Qt::WindowNoState);
    w->resize(size);
    w->move(0, 0);
    settle();
}

// Brings the window to the front and activates it, so focus shows in the picture, then lets it
// repaint before grabbing. Each file is reported on stderr as saved or FAILED, and the result goes
// back to main to be gathered.
bool save(QWidget* w, const QString& path)
{
    w->raise();
    w->activateWindow();
    settle();
    // grab renders the widget itself, so other windows on the screen do not appear in the picture.
    const bool ok = w->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A usage error exits with 2; every other failure in main exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvalis_tour OUTDIR\n");
        return 2;
    }
    // out gets a trailing slash, so picture names are appended to it directly.
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';

    QTemporaryDir tmp;
    const QString folder = tmp.path() + u'/';
    // The override is set before the sample folder is written and before startUp, so the windows
    // read and write the temporary folder.
    ProgramFolder::setOverride(folder);
    if (!tmp.isValid() || !makeSampleFolder(folder)) {
        std::fprintf(stderr, "cannot lay down the sample folder\n");
        return 1;
    }

    // These objects are declared before any window is created. Later steps read what printer and
    // dialogs collected, and set runner.script before each button that opens a dialog.
    FixedClock clock(Now);
    ScriptedDialogs dialogs; // no message box waits for a click
    RecordingOpener opener;  // nothing is opened
    ScriptedModalRunner runner;
    report::RecordingPrinter printer;
    bool ok = true;

    // startUp fills forms with the program's windows; the tour reaches each one through it.
    Forms forms;
    startUp(forms);

    // The login, with the first-access word typed (masked).
    TfrmPassword& login = *forms.frmPassword;
    login.move(0, 0);
    // The password is typed so that the picture shows the masked field, and OK is enabled by hand,
    // since only text was set.
    child<QLineEdit>(&login, "txtPassword")->setText(build::firstPassword());
    child<QPushButton>(&login, "cmdOK")->setEnabled(true);
    ok &= save(&login, out + QStringLiteral("login.png"));
    // Every later step goes through the main menu, so the tour stops if the login did not show it.
    login.cmdOKClick();
    if (!forms.frmAvvio->isVisible()) {
        std::fprintf(stderr, "the login did not open the menu\n");
        return 1;
    }

    TfrmAvvio& menu = *forms.frmAvvio;
    atDesignSize(&menu, {TfrmAvvio::ClientWidth, TfrmAvvio::ClientHeight});
    ok &= save(&menu, out + QStringLiteral("menu.png"));

    // The card screen on the first card.
    menu.imgDipendentiClick();
    TfrmAnagrafica& cards = *forms.frmAnagrafica;
    atDesignSize(&cards, {TfrmAnagrafica::ClientWidth, TfrmAnagrafica::ClientHeight});
    // loadPosition(1) shows the first card before the picture is taken.
    cards.loadPosition(1);
    child<QLineEdit>(&cards, "txtCognome")->setFocus();
    ok &= save(&cards, out + QStringLiteral("anagrafica.png"));

    // Its printout.
    cards.cmdStampaClick();
    // The printer only records jobs; the first page of the first job is rendered at a scale of 4.0
    // and saved as a picture.
    if (printer.printed.isEmpty() || printer.printed.first().pages.isEmpty()) {
        std::fprintf(stderr, "the card was not printed\n");
        ok = false;
    } else {
        const QImage sheet = report::renderImage(printer.printed.first().pages.first(), 4.0);
        const bool saved = sheet.save(out + QStringLiteral("scheda.png"));
        std::fprintf(stderr, "%s %sscheda.png\n", saved ? "saved" : "FAILED", qPrintable(out));
        ok &= saved;
    }
    // The card screen is closed before the menu opens the next window.
    cards.cmdEsciClick();

    // The clock-in, an employee typing the password.
    menu.imgRilevazioneClick();
    TfrmAccesso& terminal = *forms.frmAccesso;
    atDesignSize(&terminal, TfrmAccesso::DesignSize);
    // The typed text is the first ten characters of BIANCHI's password.
    child<QLineEdit>(&terminal, "txtPassword")->setText(QStringLiteral("2019030108"));
    child<QLineEdit>(&terminal, "txtPassword")->setFocus();
    ok &= save(&terminal, out + QStringLiteral("accesso.png"));
    // The terminal is hidden and the menu shown again, so the next window opens from the menu.
    terminal.hide();
    menu.show();

    // The summary of the first employee's week.
    menu.imgRiepilogoClick();
    TfrmMenuRiepilogo& request = *forms.frmMenuRiepilogo;
    atDesignSize(&request, TfrmMenuRiepilogo::DesignSize);
    // The first employee's tax code is typed into txtTipologia, for BIANCHI's summary.
    child<QLineEdit>(&request, "txtTipologia")->setText(QString::fromUtf16(People[0].codFisc));
    // findText returns -1 for a missing item, and setCurrentIndex(-1) leaves the combo box with no
    // selection.
    auto choose = [](QComboBox* c, const QString& item) { c->setCurrentIndex(c->findText(item)); };
    // 10 to 14 March is the week that writeWeek wrote.
    choose(child<QComboBox>(&request, "txtGiornoInizio"), QStringLiteral("10"));
    choose(child<QComboBox>(&request, "txtMeseInizio"), QStringLiteral("Marzo"));
    choose(child<QComboBox>(&request, "txtGiornoFine"), QStringLiteral("14"));
    choose(child<QComboBox>(&request, "txtMeseFine"), QStringLiteral("Marzo"));
    bool shown = false;
    // The runner passes each dialog to script instead of running it modally; the cast ignores any
    // other dialog. The picture is saved inside the callback, so shown tells main whether it
    // worked.
    runner.script = [&](QDialog* d) {
        auto* view = qobject_cast<TfrmRiepilogo*>(d);
        if (!view)
            return;
        atDesignSize(view, TfrmRiepilogo::DesignSize);
        child<QLineEdit>(view, "txtTrova")->setText(QStringLiteral("inventario"));
        // The search runs before the grab, so the picture shows the matches for "inventario".
        view->btnTrovaClick();
        shown = save(view, out + QStringLiteral("riepilogo.png"));
    };
    request.btnVisualizzaClick();
    ok &= shown;

    // The month's timecard of the same employee: the window, its printout and both exports.
    choose(child<QComboBox>(&request, "txtGiornoInizio"), QStringLiteral("01"));
    choose(child<QComboBox>(&request, "txtGiornoFine"), QStringLiteral("31"));
    ScriptedFileDialog files;
    // The answers are given out in order: the XLSX export below asks first and the CSV export
    // second.
    files.answers = {out + QStringLiteral("Cartellino.xlsx"), out + QStringLiteral("Cartellino.csv")};
    shown = false;
    runner.script = [&](QDialog* d) {
        auto* view = qobject_cast<TfrmOreLavorate*>(d);
        if (!view)
            return;
        atDesignSize(view, TfrmOreLavorate::DesignSize);
        // Scrolls the days table until row 12 is in view before the picture is taken.
        child<QTableWidget>(view, "grdGiorni")->scrollToItem(child<QTableWidget>(view, "grdGiorni")->item(12, 0));
        child<QLineEdit>(view, "txtTrova")->setText(QStringLiteral("mancante"));
        view->btnTrovaClick();
        shown = save(view, out + QStringLiteral("orelavorate.png"));
        // The card printout is cleared, so the check after the callback sees only the timecard
        // job.
        printer.printed.clear();
        view->btnStampaClick();
        view->btnEsportaXlsxClick();
        view->btnEsportaCsvClick();
    };
    request.btnOreLavorateClick();
    ok &= shown;
    // This check runs after btnOreLavorateClick returns: there must be exactly one recorded job,
    // with exactly one page.
    if (printer.printed.size() != 1 || printer.printed.first().pages.size() != 1) {
        std::fprintf(stderr, "the timecard was not printed on one page\n");
        ok = false;
    } else {
        const QImage sheet = report::renderImage(printer.printed.first().pages.first(), 4.0);
        const bool saved = sheet.save(out + QStringLiteral("cartellino.png"));
        std::fprintf(stderr, "%s %scartellino.png\n", saved ? "saved" : "FAILED", qPrintable(out));
        // The recorded job is also written as a PDF; ok stays true only if both the picture and
        // the PDF were saved.
        ok &= saved && report::renderPdf(printer.printed.first(), out + QStringLiteral("cartellino.pdf"));
    }
    // The request screen with its buttons, the month of every employee and who is at work now: not in
    // the README, taken so that every summaries window can be looked at.
    ok &= save(&request, out + QStringLiteral("menuriepilogo.png"));
    // One script handles both windows, since each button opens its own dialog; any other dialog is
    // passed over. The results go straight into ok.
    runner.script = [&](QDialog* d) {
        if (auto* m = qobject_cast<TfrmRiepilogoMensile*>(d)) {
            atDesignSize(m, TfrmRiepilogoMensile::DesignSize);
            ok &= save(m, out + QStringLiteral("mensile.png"));
        } else if (auto* p = qobject_cast<TfrmPresentiOra*>(d)) {
            atDesignSize(p, TfrmPresentiOra::DesignSize);
            ok &= save(p, out + QStringLiteral("presenti.png"));
        }
    };
    request.btnRiepilogoMensileClick();
    request.btnPresentiOraClick();

    // The texts of the message boxes recorded along the way are printed to stderr for reading;
    // they do not change the exit code.
    if (!dialogs.shown.isEmpty())
        for (const QString& t : dialogs.texts())
            std::fprintf(stderr, "dialog: %s\n", qPrintable(t));
    // Exits with 0 only if every checked picture, printout and PDF step succeeded.
    return ok ? 0 : 1;
}
