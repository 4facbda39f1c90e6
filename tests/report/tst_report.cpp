// orvalis-report as a payroll office uses it: from a shell, on a real folder,
// writing the very bytes the windows' exports write.
#include "Controls.h"
#include "FileBytes.h"
#include "SummaryFixture.h"
#include "TestFolder.h"
#include "archives/AttendanceArchive.h"
#include "archives/ProgramFolder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "report/ReportCommand.h"
#include "shell/Forms.h"
#include "summaries/MenuRiepilogo.h"
#include "summaries/OreLavorate.h"
#include "summaries/RiepilogoMensile.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>

using namespace orv;

namespace {

using orvtest::CF;

using orvtest::bytesOf;

// Each operation is "date time kind" with an optional fourth word that defaults to "No". The
// archive is opened for the year given by the date's last four characters, so "04/03/2024" opens
// the 2024 archive.
void record(const QStringList& ops)
{
    for (const QString& text : ops) {
        const QStringList p = text.split(u' ');
        AttendanceArchive a(ProgramFolder::path(), CF, p[0].right(4));
        QVERIFY(a.open());
        QVERIFY(a.append(orvtest::operation(p[0], p[1], p[2], p.value(3, QStringLiteral("No")), u"Magazzino"_qs)));
    }
}

// code stays -1 unless the process exited normally, so a crash never passes as a success code.
struct Ran {
    int code = -1;
    QByteArray out, err;
};

// The installed command, as a shell starts it.
Ran shell(const QStringList& args)
{
    // Starts the binary at the path fixed by ORVALIS_REPORT and waits up to 60 seconds for it.
    QProcess p;
    p.start(QStringLiteral(ORVALIS_REPORT), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// findText returns -1 for an item that is not there, which leaves the combo with no selection.
void choose(QComboBox* c, const QString& item) { c->setCurrentIndex(c->findText(item)); }

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void badArguments_data();
    void badArguments();
    void writesTheWindowsBytes_data();
    void writesTheWindowsBytes();
    void fromAShell();
    void needsNoDisplay();

private:
    orvtest::ProgramFolderFixture* dir_ = nullptr;
};

void TestReport::init()
{
    // Each test gets a new program folder holding the ROSSI card and the operations below.
    dir_ = new orvtest::ProgramFolderFixture;
    orvtest::rossiCard(dir_->path());
    // Closed days only: a window and the command asked at different moments see the same month.
    record({"04/03/2024 08:00:00 INGRESSO", "04/03/2024 12:30:00 USCITA Sì", "04/03/2024 13:30:00 INGRESSO Sì",
            "04/03/2024 17:00:00 USCITA", "05/03/2024 22:00:00 INGRESSO", "06/03/2024 06:00:00 USCITA",
            "07/03/2024 08:00:00 INGRESSO", "08/03/2024 08:05:00 INGRESSO", "08/03/2024 16:05:00 USCITA",
            "31/03/2024 22:00:00 INGRESSO", "01/04/2024 06:00:00 USCITA"});
}

void TestReport::cleanup()
{
    delete dir_;
    // The next test's init creates a new folder.
    dir_ = nullptr;
}

void TestReport::badArguments_data()
{
    // Each row gives the arguments and a phrase that the reported problem must contain.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << QStringList{} << u"Manca il comando."_qs;
    QTest::newRow("unknown command") << QStringList{u"stampa"_qs} << u"Comando non riconosciuto: stampa"_qs;
    QTest::newRow("option of another command")
        << QStringList{u"riepilogo-mensile"_qs, u"--cf"_qs, CF} << u"Argomento non riconosciuto"_qs;
    QTest::newRow("timecard without dates")
        << QStringList{u"cartellino"_qs, u"--cf"_qs, CF} << u"cartellino vuole --cf, --dal e --al."_qs;
    QTest::newRow("short code") << QStringList{u"cartellino"_qs, u"--cf=RSSMRA80"_qs, u"--dal=2024-03-01"_qs,
                                               u"--al=2024-03-31"_qs}
                                << u"sedici lettere e cifre"_qs;
    // A code that looks like a path is refused by the same check as a code that is too short.
    QTest::newRow("code naming a path") << QStringList{u"cartellino"_qs, u"--cf=../../etc/passwd0"_qs,
                                                       u"--dal=2024-03-01"_qs, u"--al=2024-03-31"_qs}
                                        << u"sedici lettere e cifre"_qs;
    QTest::newRow("Italian date") << QStringList{u"cartellino"_qs, u"--cf"_qs,      CF, u"--dal"_qs, u"01/03/2024"_qs,
                                                 u"--al"_qs,       u"2024-03-31"_qs}
                                  << u"AAAA-MM-GG"_qs;
    // 30 February is refused with the same format message as a date written the wrong way.
    QTest::newRow("30 February") << QStringList{u"cartellino"_qs, u"--cf"_qs,      CF, u"--dal"_qs, u"2024-02-30"_qs,
                                                u"--al"_qs,       u"2024-03-31"_qs}
                                 << u"AAAA-MM-GG"_qs;
    QTest::newRow("end before start") << QStringList{u"cartellino"_qs, u"--cf"_qs,       CF,
                                                     u"--dal"_qs,      u"2024-03-31"_qs, u"--al"_qs,
                                                     u"2024-03-01"_qs}
                                      << u"precede"_qs;
    // A range of more than ten years is refused.
    QTest::newRow("eleven years") << QStringList{u"cartellino"_qs, u"--cf"_qs,      CF, u"--dal"_qs, u"2010-01-01"_qs,
                                                 u"--al"_qs,       u"2020-12-31"_qs}
                                  << u"dieci anni"_qs;
    QTest::newRow("month 13") << QStringList{u"riepilogo-mensile"_qs, u"--mese"_qs, u"2024-13"_qs} << u"AAAA-MM"_qs;
    QTest::newRow("twice") << QStringList{u"riepilogo-mensile"_qs, u"--mese=2024-03"_qs, u"--mese=2024-04"_qs}
                           << u"una volta sola"_qs;
    // The command refuses PDF output, and its message points to the window instead.
    QTest::newRow("pdf") << QStringList{u"riepilogo-mensile"_qs, u"--mese=2024-03"_qs, u"--formato=pdf"_qs}
                         << u"dalla finestra"_qs;
    QTest::newRow("hour 25") << QStringList{u"presenti"_qs, u"--alle"_qs, u"2024-03-04T25:00"_qs} << u"HH:MM"_qs;
    QTest::newRow("-o without a name") << QStringList{u"presenti"_qs, u"-o"_qs} << u"manca il nome del file"_qs;
}

void TestReport::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    // The same arguments are checked twice: in process through parseArguments, then through the
    // real command.
    QVERIFY(report::parseArguments(args).problem.contains(said));
    const Ran r = shell(args);
    // Argument errors exit with code 2 and print the usage text on standard error, and nothing
    // goes to standard output.
    QCOMPARE(r.code, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(said), r.err.constData());
    QVERIFY(r.err.contains("Uso: orvalis-report"));
    QVERIFY(r.out.isEmpty());
}

void TestReport::writesTheWindowsBytes_data()
{
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("timecard, CSV") << false << false;
    QTest::newRow("timecard, XLSX") << false << true;
    QTest::newRow("monthly, CSV") << true << false;
    QTest::newRow("monthly, XLSX") << true << true;
}

void TestReport::writesTheWindowsBytes()
{
    QFETCH(bool, monthly);
    QFETCH(bool, xlsx);
    const QString ext = xlsx ? u"xlsx"_qs : u"csv"_qs;
    // The file that the window's export writes to.
    const QString fromWindow = dir_->file(u"finestra."_qs + ext);

    // The window works under a fixed clock in May, while the command runs at the real time.
    // Matching bytes therefore show that the export does not depend on the moment it is made.
    FixedClock clock(QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
    ScriptedDialogs dialogs;
    dialogs.answers = {false}; // not opened afterwards
    ScriptedFileDialog files;
    // The scripted file dialog answers the save request with fromWindow.
    files.answers = {fromWindow};
    RecordingOpener opener;
    auto avvio = std::make_unique<QWidget>(); // outlives the window table
    Forms forms;
    forms.adopt(Form::Avvio, avvio.get(), false);
    auto* menu = forms.own(Form::MenuRiepilogo, new TfrmMenuRiepilogo(forms));
    forms.frmMenuRiepilogo = menu;
    menu->show();
    // The menu gets the fiscal code and the period 1 to 31 March 2024.
    child<QLineEdit>(menu, "txtTipologia")->setText(CF);
    child<QLineEdit>(menu, "txtAnno")->setText(u"2024"_qs);
    choose(child<QComboBox>(menu, "txtGiornoInizio"), u"01"_qs);
    choose(child<QComboBox>(menu, "txtMeseInizio"), u"Marzo"_qs);
    choose(child<QComboBox>(menu, "txtGiornoFine"), u"31"_qs);
    choose(child<QComboBox>(menu, "txtMeseFine"), u"Marzo"_qs);
    bool ran = false;
    // Drives whichever report dialog opens. The monthly one needs March chosen and its busy state
    // cleared before exporting, while the timecard one exports straight away.
    ScriptedModalRunner runner([&](QDialog* d) {
        if (auto* w = qobject_cast<TfrmRiepilogoMensile*>(d)) {
            choose(child<QComboBox>(w, "cboMese"), u"Marzo"_qs);
            QTRY_VERIFY(!w->busy());
            QTest::mouseClick(child<QPushButton>(w, xlsx ? "btnEsportaXlsx" : "btnEsportaCsv"), Qt::LeftButton);
            ran = true;
        } else if (auto* t = qobject_cast<TfrmOreLavorate*>(d)) {
            QTest::mouseClick(child<QPushButton>(t, xlsx ? "btnEsportaXlsx" : "btnEsportaCsv"), Qt::LeftButton);
            ran = true;
        }
    });
    QTest::mouseClick(child<QPushButton>(menu, monthly ? "btnRiepilogoMensile" : "btnOreLavorate"), Qt::LeftButton);
    // ran shows that one of the two report dialogs really opened and exported.
    QVERIFY(ran);
    const QByteArray window = bytesOf(fromWindow);
    // More than 100 bytes rules out an empty or nearly empty export.
    QVERIFY(window.size() > 100);

    const QString fromShell = dir_->file(u"comando."_qs + ext);
    QStringList args;
    if (monthly)
        args << u"riepilogo-mensile"_qs << u"--mese"_qs << u"2024-03"_qs;
    else
        args << u"cartellino"_qs << u"--cf"_qs << CF.toLower() << u"--dal"_qs << u"2024-03-01"_qs << u"--al"_qs
             << u"2024-03-31"_qs;
    args << u"--formato"_qs << ext << u"--cartella"_qs << dir_->path() << u"-o"_qs << fromShell;
    const Ran r = shell(args);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    // Putting "-" in place of the -o value sends the same export to standard output.
    args.last() = u"-"_qs; // the same to the standard output
    const QByteArray piped = shell(args).out;
    // A workbook carries no moment of its own: the same request, the same bytes.
    if (xlsx)
        QVERIFY(orvtest::unzipped(fromWindow, u"xl/worksheets/sheet1.xml"_qs).contains("<sheetData>"));
    // The written file and the piped output must both match the window's export byte for byte.
    QCOMPARE(bytesOf(fromShell), window);
    QCOMPARE(piped, window);
}

void TestReport::fromAShell()
{
    // No -o: the window's proposed name, in the folder the command runs in.
    QProcess p;
    // Without -o the file is written to the working directory, so that directory is set to the
    // test folder.
    p.setWorkingDirectory(dir_->path());
    p.start(QStringLiteral(ORVALIS_REPORT),
            {u"cartellino"_qs, u"--cf"_qs, CF, u"--dal"_qs, u"2024-03-01"_qs, u"--al"_qs, u"2024-03-31"_qs,
             u"--formato"_qs, u"csv"_qs, u"--cartella"_qs, dir_->path()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The default name is Cartellino_, then the fiscal code, then the year and month of the
    // period, with a .csv extension.
    const QByteArray csv = bytesOf(dir_->file(u"Cartellino_RSSMRA80A01H501U_2024-03.csv"_qs));
    // The CSV begins with the UTF-8 byte order mark and uses semicolons and day/month/year dates.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.contains("ROSSI MARIO;RSSMRA80A01H501U;04/03/2024;"));

    // Who was at work at 23:00 on 31 March, as it stood then (his exit came the next morning), and nobody the
    // next noon.
    Ran r = shell({u"presenti"_qs, u"--alle"_qs, u"2024-03-31T23:00"_qs, u"--cartella"_qs, dir_->path()});
    QCOMPARE(r.code, 0);
    // At 23:00 only the 22:00 entry of 31 March is still open.
    QCOMPARE(r.out, QByteArray("ROSSI;MARIO;RSSMRA80A01H501U;31/03/2024 22:00\n"));
    r = shell({u"presenti"_qs, u"--alle=2024-04-01T12:00"_qs, u"--cartella"_qs, dir_->path()});
    QCOMPARE(r.code, 0);
    // By the next noon the 06:00 exit has closed that entry, so the output is empty.
    QCOMPARE(r.out, QByteArray());

    // Failures: one Italian line on the standard error, exit 1, nothing written.
    r = shell({u"riepilogo-mensile"_qs, u"--mese=2024-03"_qs, u"--cartella"_qs, dir_->file(u"manca"_qs)});
    // A missing data folder means exit 1 and exactly one line on standard error.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(r.err.startsWith("orvalis-report: la cartella dei dati non esiste: "));
    // A folder with no card archive is not a data folder: told, and left untouched.
    const QString empty = dir_->file(u"vuota"_qs);
    QVERIFY(QDir().mkpath(empty));
    r = shell({u"presenti"_qs, u"--cartella"_qs, empty});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("non contiene l'archivio dei dipendenti (Dipendenti.pro)"), r.err.constData());
    // The empty folder must still hold nothing after the run.
    QVERIFY(QDir(empty).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Settings that cannot be read: one Italian warning, the defaults used, the file written.
    QVERIFY(::mkfifo(QFile::encodeName(dir_->file(u"Impostazioni.txt"_qs)).constData(), 0600) == 0);
    r = shell({u"riepilogo-mensile"_qs, u"--mese=2024-03"_qs, u"--cartella"_qs, dir_->path(), u"-o"_qs, u"-"_qs,
               u"--formato=csv"_qs});
    QCOMPARE(r.code, 0);
    // The warning is UTF-8, with ò written as C3 B2.
    QCOMPARE(r.err, QByteArray("orvalis-report: attenzione: Il file delle impostazioni non si pu\xC3\xB2 leggere: si "
                               "usano i valori predefiniti.\n"));
    QVERIFY(r.out.contains("ROSSI;MARIO;"));
    QFile::remove(dir_->file(u"Impostazioni.txt"_qs));
    // A directory at the output path makes writing fail: exit 1, one line, and the directory is
    // left in place.
    QVERIFY(QDir().mkpath(dir_->file(u"cartella.xlsx"_qs)));
    r = shell({u"riepilogo-mensile"_qs, u"--mese=2024-03"_qs, u"--cartella"_qs, dir_->path(), u"-o"_qs,
               dir_->file(u"cartella.xlsx"_qs)});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("orvalis-report: impossibile scrivere "), r.err.constData());
    QVERIFY(QFileInfo(dir_->file(u"cartella.xlsx"_qs)).isDir());

    r = shell({u"--version"_qs});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith("orvalis-report (Orvalis) "));
    r = shell({u"--help"_qs});
    QCOMPARE(r.code, 0);
    // The help text includes the monthly summary's usage line.
    QVERIFY(r.out.contains("riepilogo-mensile --mese AAAA-MM"));
    // Progress goes only to a terminal: a pipe gets none.
    r = shell({u"riepilogo-mensile"_qs, u"--mese=2024-03"_qs, u"--cartella"_qs, dir_->path(), u"-o"_qs, u"-"_qs,
               u"--formato=csv"_qs});
    // QProcess gives the command pipes and not a terminal, so no progress appears and standard
    // error stays empty.
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
}

void TestReport::needsNoDisplay()
{
    // The command loads no display library, and the payroll rules include none.
    QProcess ldd;
    // ldd lists the shared libraries the binary loads.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(ORVALIS_REPORT)});
    QVERIFY(ldd.waitForFinished());
    const QByteArray libs = ldd.readAllStandardOutput();
    // Finding the Core library confirms that ldd's output was really read.
    QVERIFY(libs.contains("libQt6Core"));
    for (const char* gui : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Svg"})
        QVERIFY2(!libs.contains(gui), gui);
    // The pattern catches includes of the Qt GUI modules, of common GUI class headers, and of the
    // project's platform/, summaries/ and shell/ folders.
    const QRegularExpression display(
        QStringLiteral("#include\\s*[<\"](Qt(Gui|Widgets|PrintSupport|Svg)/|Q(Widget|Color|Painter|Printer|Font|"
                       "Pixmap|Image|Application|GuiApplication)\\b|platform/|summaries/|shell/)"));
    // Walks every file under src/payroll, subfolders included.
    QDirIterator files(QStringLiteral(ORVALIS_SOURCE_DIR "/src/payroll"), QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = QString::fromUtf8(bytesOf(path));
        QVERIFY2(!display.match(text).hasMatch(), qPrintable(path));
        ++seen;
    }
    // At least one file must have been scanned, or the check would prove nothing.
    QVERIFY(seen > 0);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
