// Where the data go: the portable folder, --cartella, the per-user folder of
// a system install; and that a folder the program cannot use changes nothing.
#include "Controls.h"
#include "archives/EmployeeArchive.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "shell/Avvio.h"
#include "shell/DataFolder.h"
#include "shell/Forms.h"
#include "shell/Password.h"
#include "shell/StartUp.h"

#include <QDirIterator>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace orv;

namespace {

// Every path under `root` with its size and modification time.
QStringList snapshot(const QString& root)
{
    QStringList seen;
    // Hidden and System entries are listed as well, so a dotfile or special file left behind by
    // the code under test still changes the snapshot; NoDotAndDotDot keeps the two self and parent
    // entries out.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // One line per entry: path, size and modification time in milliseconds. A file rewritten
        // in place differs from the earlier snapshot only if its size or time changed.
        seen << QStringLiteral("%1 %2 %3").arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    }
    // Sorted because the iteration order is not fixed, so two listings of an unchanged tree
    // compare equal.
    seen.sort();
    return seen;
}

// Creates an empty file, or empties an existing one; the QFile closes it when it goes out of
// scope.
void touch(const QString& path)
{
    QFile f(path);
    // QVERIFY in a helper only returns from touch, so the calling test carries on after recording
    // the failure.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// A scratch home (HOME and XDG_DATA_HOME point into it) and a stand-in for the
// executable's folder.
struct Scratch {
    // Removed with everything in it when the Scratch is destroyed, after the destructor body has
    // cleared both overrides.
    QTemporaryDir dir;
    // Tests read what was put on screen through its shown list: each entry has a kind and a text.
    ScriptedDialogs dialogs;
    Scratch()
    {
        // HOME and XDG_DATA_HOME are set before any folder is chosen, so the per-user folder falls
        // inside the scratch folder and the tester's real home stays untouched.
        qputenv("HOME", (dir.path() + QStringLiteral("/home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/home/.local/share")).toLocal8Bit());
        // The executable's folder exists but holds no store file, which is the state of a system
        // install.
        QDir().mkpath(exe());
        // The install folder is given with a trailing slash, the form the chosen folders are
        // compared in below.
        InstallFolder::setOverride(exe() + u'/');
        // Cleared so each test starts with no data folder chosen. The destructor clears it again,
        // so a later test sees ProgramFolder::path() fall back to the application's own folder.
        ProgramFolder::setOverride(QString());
    }
    ~Scratch()
    {
        InstallFolder::setOverride(QString());
        ProgramFolder::setOverride(QString());
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QString exe() const { return path(QStringLiteral("programma")); }
    // The per-user folder the tests expect: XDG_DATA_HOME followed by the application name set in
    // initTestCase.
    QString perUser() const { return path(QStringLiteral("home/.local/share/Orvalis")); }
};

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    // Set once before any test, because perUser() expects the per-user folder to carry this name.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Orvalis")); }
    void choice_data();
    void choice();
    void portableFolder();
    void systemInstallUsesThePerUserFolderAndSaysSoOnce();
    void cartellaOnAnEmptyFolderHoldsEverything();
    void unusableCartellaTouchesNothing_data();
    void unusableCartellaTouchesNothing();
    void storeThatCannotBeWrittenLeavesNothing();
    void commandLineWithoutADisplay_data();
    void commandLineWithoutADisplay();
    void screenAskedFor_data();
    void screenAskedFor();
};

void TestDataFolder::choice_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder"); // relative to the scratch folder; the problem's gist when refused

    // The enum values are kept as ints so they fit a QTest column, and are compared against
    // int(c.kind).
    const int exe = DataFolderChoice::Executable, given = DataFolderChoice::Given, user = DataFolderChoice::PerUser,
              no = DataFolderChoice::Refused;
    // clang-format off
    QTest::newRow("portable folder") << QStringList() << true << exe << "programma";
    // No arguments and no usable portable folder: the per-user folder passed in as ".../utente/"
    // is chosen and is expected without its trailing slash.
    QTest::newRow("read-only or storeless folder") << QStringList() << false << user << "utente";
    QTest::newRow("given, existing") << QStringList{"--cartella", "dati"} << false << given << "dati";
    QTest::newRow("given wins over portable") << QStringList{"--cartella", "dati"} << true << given << "dati";
    // With the = form the trailing slash is dropped: "dati/" becomes dir + "/dati".
    QTest::newRow("given with =") << QStringList{"--cartella=dati/"} << true << given << "dati";
    QTest::newRow("given, blanks and %") << QStringList{"--cartella", "Ufficio 100%"} << true << given
                                         << "Ufficio 100%";
    // A folder that does not exist yet is accepted when its parent exists; the final snapshot
    // check shows that choosing it does not create it.
    QTest::newRow("given, to be created") << QStringList{"--cartella", "nuova"} << true << given << "nuova";
    QTest::newRow("given, a file") << QStringList{"--cartella", "un file"} << true << no << "è un file";
    QTest::newRow("given, missing parent") << QStringList{"--cartella", "manca/nuova"} << true << no
                                           << "non esiste nemmeno";
    QTest::newRow("no name") << QStringList{"--cartella"} << true << no << "manca il nome";
    QTest::newRow("blank name") << QStringList{"--cartella", " "} << true << no << "manca il nome";
    // A second --cartella is refused, even though each of the two names would be accepted on its
    // own.
    QTest::newRow("twice") << QStringList{"--cartella", "dati", "--cartella=nuova"} << true << no << "una volta sola";
    QTest::newRow("terminal, folder given") << QStringList{"--terminale", "--cartella", "dati"} << false << given
                                            << "dati";
    // An unknown option is refused, and its exact spelling appears in the problem text.
    QTest::newRow("typo") << QStringList{"--cartela", "dati"} << true << no << "non riconosciuto: --cartela";
    QTest::newRow("stray word") << QStringList{"dati"} << true << no << "non riconosciuto: dati";
    // Usage rows check only the kind, so the folder column is left empty.
    QTest::newRow("help") << QStringList{"--help"} << true << int(DataFolderChoice::Usage) << "";
    // clang-format on
}

void TestDataFolder::choice()
{
    QFETCH(QStringList, args);
    QFETCH(bool, portable);
    QFETCH(int, kind);
    QFETCH(QString, folder);
    // The fixture has an existing folder, a folder whose name has a blank and %, and a plain file.
    // "programma" and "utente" are never created.
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/dati"));
    QDir().mkpath(dir.path() + QStringLiteral("/Ufficio 100%"));
    touch(dir.path() + QStringLiteral("/un file"));
    const QStringList before = snapshot(dir.path());
    // Relative names are taken from the working folder.
    const QString cwd = QDir::currentPath();
    // Relative --cartella names resolve against the working folder, so the scratch folder is made
    // current before the choice is made.
    QVERIFY(QDir::setCurrent(dir.path()));
    const DataFolderChoice c =
        chooseDataFolder(args, dir.path() + QStringLiteral("/programma/"), portable, dir.path() + "/utente/");
    // The working folder is restored before any comparison, because a failing QCOMPARE returns
    // early and would leave it changed for later tests.
    QDir::setCurrent(cwd);
    QCOMPARE(int(c.kind), kind);
    // For refused rows, the folder column holds a piece of the problem text, matched without
    // regard to case.
    if (kind == DataFolderChoice::Refused)
        QVERIFY2(c.problem.contains(folder, Qt::CaseInsensitive), qPrintable(c.problem));
    else if (kind != DataFolderChoice::Usage)
        QCOMPARE(c.folder, dir.path() + u'/' + folder);
    QCOMPARE(snapshot(dir.path()), before); // choosing touches nothing
}

void TestDataFolder::portableFolder()
{
    QTemporaryDir dir;
    QVERIFY(!isPortableFolder(dir.path() + u'/')); // no store: a bare executable or a system install
    // The file that PasswordStore reads as the store; its presence alone makes a writable folder
    // portable.
    touch(dir.path() + QStringLiteral("/unins000.dll"));
    QVERIFY(isPortableFolder(dir.path() + u'/'));
    if (::geteuid() == 0)
        return; // permission bits do not stop root; the choice rows cover the read-only case
    // With its write permission removed, the folder stops counting as portable even though the
    // store file is still there.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(!isPortableFolder(dir.path() + u'/'));
    // Write permission is given back so that QTemporaryDir can delete the folder when it goes out
    // of scope.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDataFolder::systemInstallUsesThePerUserFolderAndSaysSoOnce()
{
    Scratch s;
    touch(s.exe() + QStringLiteral("/Guida.pdf")); // installed like the package does: no store
    const QStringList exeBefore = snapshot(s.exe());

    // std::nullopt means the start goes on; the other tests get a number back when the program
    // must stop (2 for a refused folder, 1 for a store that cannot be written).
    QCOMPARE(openDataFolder({QStringLiteral("orvalis")}), std::nullopt);
    // The executable's folder has no store, so the per-user folder is chosen.
    QCOMPARE(ProgramFolder::path(), s.perUser() + u'/');
    QString stored;
    // The first start lays down the first-access store in the new folder, and it reads back as the
    // expected word.
    QVERIFY(PasswordStore::readPassword(ProgramFolder::file(QStringLiteral("unins000.dll")), stored).ok());
    QCOMPARE(stored, QStringLiteral("ORVALIS"));
    // Exactly one information box, naming the per-user folder and the --cartella option.
    QCOMPARE(s.dialogs.shown.size(), 1);
    QCOMPARE(s.dialogs.shown[0].kind, DialogKind::Information);
    QVERIFY(s.dialogs.shown[0].text.contains(s.perUser()));
    QVERIFY(s.dialogs.shown[0].text.contains(QStringLiteral("--cartella")));
    // The box comes before the login: its buttons are in Italian all the same.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm")))
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));

    // The next start finds the folder ready and says nothing.
    s.dialogs.clear();
    // The override is cleared so the second call chooses afresh, as a new start of the program
    // would.
    ProgramFolder::setOverride(QString());
    QCOMPARE(openDataFolder({QStringLiteral("orvalis")}), std::nullopt);
    QCOMPARE(ProgramFolder::path(), s.perUser() + u'/');
    QVERIFY(s.dialogs.shown.isEmpty());
    // Neither start wrote anything into the executable's folder.
    QCOMPARE(snapshot(s.exe()), exeBefore);

    // A portable folder (store present, writable) keeps its data beside the executable.
    touch(s.exe() + QStringLiteral("/unins000.dll"));
    // The first argument differs in case from the earlier calls; the outcome does not depend on
    // it.
    QCOMPARE(openDataFolder({QStringLiteral("Orvalis")}), std::nullopt);
    QCOMPARE(ProgramFolder::path(), s.exe() + u'/');
    QVERIFY(s.dialogs.shown.isEmpty());
}

void TestDataFolder::cartellaOnAnEmptyFolderHoldsEverything()
{
    Scratch s;
    const QString data = s.path(QStringLiteral("condivisa/Orvalis dati"));
    QVERIFY(QDir().mkpath(data));
    // The test binary's real folder is watched too, so a write that misses the scratch folder
    // would still be caught.
    const QString realExe = QCoreApplication::applicationDirPath();
    const QStringList exeBefore = snapshot(s.exe()), realExeBefore = snapshot(realExe);

    // An empty folder given with --cartella is taken as is: no dialog, and the store is created
    // there straight away.
    QCOMPARE(openDataFolder({QStringLiteral("orvalis"), QStringLiteral("--cartella"), data}), std::nullopt);
    QCOMPARE(ProgramFolder::path(), data + u'/');
    QVERIFY(s.dialogs.shown.isEmpty());
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/unins000.dll")));

    // First use: the first-access word unlocks, and the archive is made there.
    {
        // The first real use runs inside a block, so Forms and the archive are destroyed before
        // the files are checked below.
        Forms forms;
        startUp(forms);
        // The first-access word typed on the login window unlocks it and brings up the menu.
        QTest::keyClicks(child<QLineEdit>(forms.frmPassword, "txtPassword"), QStringLiteral("orvalis"));
        QTest::mouseClick(child<QPushButton>(forms.frmPassword, "cmdOK"), Qt::LeftButton);
        QVERIFY(forms.frmAvvio->isVisible());
        EmployeeArchive archive;
        // Opening the employee archive creates its file in the given folder.
        QVERIFY(archive.open().ok());
    }
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/Dipendenti.pro")));
    QVERIFY(s.dialogs.shown.isEmpty());
    QCOMPARE(snapshot(s.exe()), exeBefore);
    QCOMPARE(snapshot(realExe), realExeBefore);
    // The per-user folder is never created when a folder is given.
    QVERIFY(!QFileInfo::exists(s.perUser()));
}

void TestDataFolder::unusableCartellaTouchesNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("gist");
    // "@" is replaced by the scratch path at run time, because that path is not known while the
    // rows are built.
    QTest::newRow("a file") << QStringList{"--cartella", "@/un file"} << "è un file";
    QTest::newRow("missing parent") << QStringList{"--cartella", "@/manca/dati"} << "non esiste nemmeno";
    QTest::newRow("no name") << QStringList{"--cartella"} << "manca il nome";
}

void TestDataFolder::unusableCartellaTouchesNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, gist);
    Scratch s;
    touch(s.path(QStringLiteral("un file")));
    args.replaceInStrings(QStringLiteral("@"), s.dir.path());
    // The program name goes first, as in a real argument list.
    args.prepend(QStringLiteral("orvalis"));
    const QStringList before = snapshot(s.dir.path()), realExeBefore = snapshot(QCoreApplication::applicationDirPath());

    // A refused folder stops the start with status 2 and one error box carrying the problem's
    // gist.
    QCOMPARE(openDataFolder(args), std::optional<int>(2));
    QCOMPARE(s.dialogs.shown.size(), 1);
    QCOMPARE(s.dialogs.shown[0].kind, DialogKind::Error);
    QVERIFY2(s.dialogs.shown[0].text.contains(gist, Qt::CaseInsensitive), qPrintable(s.dialogs.shown[0].text));
    // Nothing was created anywhere, not even the parent of the refused path.
    QCOMPARE(snapshot(s.dir.path()), before);
    QCOMPARE(snapshot(QCoreApplication::applicationDirPath()), realExeBefore);
    // ProgramFolder still falls back to the application's folder, so no folder was set by the
    // refused start.
    QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath() + u'/');
}

void TestDataFolder::storeThatCannotBeWrittenLeavesNothing()
{
    // A full disk while the first-access store is laid down: the user is told, the
    // folder made for it is taken away again, and the program does not start.
    Scratch s;
    const QString data = s.path(QStringLiteral("nuova"));
    const QStringList before = snapshot(s.dir.path());
    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of killing the
    // test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // A file size limit of zero makes every write that would grow a file fail, much as a full disk
    // would.
    full.rlim_cur = 0;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &full) == 0);
    const std::optional<int> code = openDataFolder({QStringLiteral("orvalis"), QStringLiteral("--cartella"), data});
    // The limit and the signal handler are restored before any comparison, because a failing
    // QCOMPARE returns early and would leave later tests unable to write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    // A store that cannot be written ends the start with status 1.
    QCOMPARE(code, std::optional<int>(1));
    QCOMPARE(s.dialogs.shown.size(), 1);
    QCOMPARE(s.dialogs.shown[0].kind, DialogKind::Error);
    QVERIFY2(s.dialogs.shown[0].text.contains(QStringLiteral("archivio della password")),
             qPrintable(s.dialogs.shown[0].text));
    // The "nuova" folder made for the store was removed again, so the scratch tree matches its
    // earlier snapshot.
    QCOMPARE(snapshot(s.dir.path()), before);
    QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath() + u'/');
}

void TestDataFolder::commandLineWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");     // the start of what goes to stdout
    QTest::addColumn<QString>("err");     // the start of what goes to stderr; all of it when the start fails (1)
    QTest::addColumn<QString>("display"); // DISPLAY, when set
    // The first line of the usage text; the help rows check only that stdout starts with it.
    const QString usage = QStringLiteral("Uso: orvalis [--cartella CARTELLA] [--terminale]\n");
    const QString noScreen = QStringLiteral("Orvalis: nessuno schermo disponibile (DISPLAY non impostato).\n");
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << ""
                          << "";
    QTest::newRow("short help") << QStringList{"-h"} << 0 << usage << ""
                                << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Orvalis 1.0.0\n"
                             << ""
                             << "";
    // A refused argument prints its message, a blank line and then the usage on stderr, and exits
    // with status 2.
    QTest::newRow("unknown option") << QStringList{"--cartela", "dati"} << 2 << ""
                                    << "Argomento non riconosciuto: --cartela\n\n" + usage << "";
    QTest::newRow("missing folder") << QStringList{"--cartella"} << 2 << ""
                                    << "Dopo --cartella manca il nome della cartella dei dati.\n\n" + usage << "";
    // A start for the windows: one Italian line and status 1, never Qt's abort.
    QTest::newRow("start, no display") << QStringList{} << 1 << "" << noScreen << "";
    QTest::newRow("start with a folder, no display") << QStringList{"--cartella", "dati"} << 1 << "" << noScreen << "";
    // ":97" names a display that nobody serves, so opening it fails.
    QTest::newRow("start, display not there") << QStringList{} << 1 << ""
                                              << "Orvalis: impossibile aprire lo schermo (DISPLAY=:97).\n"
                                              << ":97";
}

// No display at all: these must answer on the terminal and leave, never reach for a window.
void TestDataFolder::commandLineWithoutADisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, display);
    // A fresh HOME that must still be empty after the run.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every variable that could point at a screen or a platform plugin is removed, so only the
    // display column decides.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(v);
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/dati");
    p.setProcessEnvironment(env);
    p.start(ORVALIS_PROGRAM, args);
    // A start that hangs waiting for a screen fails here after 20 seconds instead of blocking the
    // suite.
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    // An empty column means the stream must be empty; otherwise only its start is checked.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
    // When the start fails, stderr must be exactly the one line, with nothing from Qt after it.
    if (exitCode == 1)
        QCOMPARE(stdErr, err);
    // The usage names where this installation keeps its data.
    if (args.value(0) == "--help")
        QVERIFY2(stdOut.contains(home.path() + "/dati/Orvalis") || stdOut.contains("nella cartella del programma"),
                 qPrintable(stdOut));
    QVERIFY(QDir(home.path()).isEmpty()); // nothing was created
}

namespace {
// Kept at namespace scope because fakeVariable is a plain function and cannot capture; each row
// refills it.
QHash<QByteArray, QString> fakeEnvironment;
QString fakeVariable(const char* name) { return fakeEnvironment.value(name); }
} // namespace

void TestDataFolder::screenAskedFor_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("refused");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << true;
    // A DISPLAY that is set but empty counts as no screen.
    QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY="} << QStringList{} << true;
    QTest::newRow("X display") << QStringList{"DISPLAY=:0"} << QStringList{} << false;
    QTest::newRow("Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-1"} << QStringList{} << false;
    // A Wayland session with no WAYLAND_DISPLAY still counts as a screen, relying on the default
    // socket.
    QTest::newRow("Wayland session, default socket")
        << QStringList{"XDG_SESSION_TYPE=wayland"} << QStringList{} << false;
    QTest::newRow("X session without a display") << QStringList{"XDG_SESSION_TYPE=x11"} << QStringList{} << true;
    QTest::newRow("platform named") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{} << false;
    // Qt's -platform argument names a platform just as QT_QPA_PLATFORM does.
    QTest::newRow("platform argument") << QStringList{} << QStringList{"-platform", "offscreen"} << false;
}

void TestDataFolder::screenAskedFor()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, args);
    QFETCH(bool, refused);
    // Cleared first, because all the rows share the one table.
    fakeEnvironment.clear();
    for (const QString& v : variables)
        fakeEnvironment.insert(v.section(u'=', 0, 0).toLatin1(), v.section(u'=', 1));
    const QString said = missingDisplay(args, fakeVariable);
    // An empty answer means a screen is available; otherwise the answer is the one line that gets
    // printed.
    QCOMPARE(said.isEmpty(), !refused);
    if (refused)
        QCOMPARE(said, u"Orvalis: nessuno schermo disponibile (DISPLAY non impostato)."_qs);
}

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
