/*
 * Decides at start-up which folder holds the data, and gets that folder ready. parseArguments
 * reads the options. answerCommandLine uses it to answer --help, --version or a bad option before
 * any window exists. chooseDataFolder uses it to pick, in order of priority, a --cartella folder,
 * the portable executable folder or the per-user folder, without changing anything. openDataFolder
 * then acts on that choice: for a given or per-user folder it may create the folder and lay down
 * the first-access password store. It then sets the folder as the ProgramFolder override and tells
 * the help texts where the data are.
 */
#include "DataFolder.h"

#include "BuildSettings.h"
#include "HelpTopics.h"
#include "StartUp.h"
#include "archives/PasswordStore.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace orv {

namespace {

// Accepted both as its own argument followed by the folder and as a prefix "--cartella=" carrying
// the folder in the same argument.
const QString kOption = QStringLiteral("--cartella");

// The folder comes in without a trailing '/', so exactly one separator is put before the store's
// file name.
QString storeIn(const QString& folder) { return folder + u'/' + QString::fromLatin1(PasswordStore::FileName); }

// A refusal carries no folder, only the message the user will see.
DataFolderChoice refused(const QString& problem) { return {DataFolderChoice::Refused, {}, problem}; }

DataFolderChoice refusedFolder(const QString& folder, const QString& why)
{
    // The folder is shown with native separators, and the reason goes on its own line after it.
    return refused(QStringLiteral("La cartella dei dati indicata con --cartella non si può usare:\n%1\n%2")
                       .arg(QDir::toNativeSeparators(folder), why));
}

// The folder named after --cartella, if it is one the program can work in.
DataFolderChoice givenFolder(const QString& name)
{
    // Reached with an empty value from "--cartella=" or with a value made only of spaces; both are
    // refused here rather than in parseArguments.
    if (name.trimmed().isEmpty())
        return refused(QStringLiteral("Dopo --cartella manca il nome della cartella dei dati."));
    // A relative name is resolved against the current working directory, and cleanPath drops "."
    // and ".." parts and any trailing '/'; for example "dati/../arch/" started from /home/u
    // becomes /home/u/arch.
    const QString folder = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    const QFileInfo info(folder);
    // Something that exists but is not a directory can never be used.
    if (info.exists() && !info.isDir())
        return refusedFolder(folder, QStringLiteral("è un file, non una cartella."));
    // An existing directory is accepted only if it can be written; it is not created or changed
    // here.
    if (info.exists())
        return info.isWritable() ? DataFolderChoice{DataFolderChoice::Given, folder, {}}
                                 : refusedFolder(folder, QStringLiteral("non è permesso scrivervi."));
    // A missing folder is accepted only if its direct parent exists and is writable, because
    // prepare creates a given folder with mkdir, which makes a single level.
    const QFileInfo parent(QFileInfo(folder).absolutePath());
    if (!parent.isDir())
        return refusedFolder(folder, QStringLiteral("non esiste, e non esiste nemmeno la cartella che la contiene."));
    if (!parent.isWritable())
        return refusedFolder(folder, QStringLiteral("non esiste, e non è permesso crearla."));
    return {DataFolderChoice::Given, folder, {}};
}

// Strips every trailing '/' but keeps a lone "/": "/home/u/app//" becomes "/home/u/app", while "/"
// stays "/".
QString withoutSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// Prints the text on stderr and shows it in a box; it returns false so that callers can write
// "return fail(...)".
bool fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    installQtTranslations(); // the box comes before the login
    error(nullptr, text);
    return false;
}

// Creates the folder when absent and lays down the first-access store when the
// folder has none. `laidDown` tells whether the store is new.
bool prepare(const DataFolderChoice& choice, bool& laidDown)
{
    // Cleared first, so that any failure path leaves it false.
    laidDown = false;
    // Remembered so that a failed store write removes only a folder that this call created.
    const bool existed = QFileInfo(choice.folder).isDir();
    if (!existed) {
        // A per-user folder may lack intermediate directories, so mkpath builds the whole chain. A
        // given folder's parent was already checked by givenFolder, so mkdir makes only the last
        // level.
        const bool made =
            choice.kind == DataFolderChoice::PerUser ? QDir().mkpath(choice.folder) : QDir().mkdir(choice.folder);
        if (!made)
            return fail(QStringLiteral("Impossibile creare la cartella dei dati:\n%1")
                            .arg(QDir::toNativeSeparators(choice.folder)));
    }
    const QString store = storeIn(choice.folder);
    // An existing store is never overwritten, so a password already changed survives every later
    // start.
    if (QFileInfo::exists(store))
        return true;
    // The first password is written in upper case and trimmed.
    const QString first = trimmed(asciiUpper(build::firstPassword()));
    if (const Status st = PasswordStore::writePassword(store, first); !st) {
        // rmdir removes only an empty directory, and only the last level; parents that mkpath
        // created stay in place.
        if (!existed)
            QDir().rmdir(choice.folder);
        return fail(QStringLiteral("Impossibile preparare l'archivio della password nella cartella dei dati:\n%1")
                        .arg(QDir::toNativeSeparators(store)));
    }
    // True only when a new store was written, which is what openDataFolder uses to spot a first
    // start.
    laidDown = true;
    return true;
}

} // namespace

// An empty perUserFolder gives the portable wording. Otherwise the per-user path is printed on its
// own line, indented to sit under the option's description.
QString commandLineUsage(const QString& perUserFolder)
{
    const QString usual = perUserFolder.isEmpty()
                              ? QStringLiteral("nella cartella del programma")
                              : QStringLiteral("nella cartella dei dati dell'utente,\n                       %1")
                                    .arg(QDir::toNativeSeparators(perUserFolder));
    return QStringLiteral("Uso: orvalis [--cartella CARTELLA] [--terminale]\n"
                          "  --cartella CARTELLA  tiene i dati in CARTELLA (creata se manca) invece che\n"
                          "                       %1\n"
                          "  --terminale          solo la registrazione delle presenze, a tutto schermo;\n"
                          "                       chiuderla chiede la password dell'amministratore\n"
                          "  --help               mostra questo aiuto\n"
                          "  --version            mostra la versione")
        .arg(usual);
}

QString commandLineUsageHere()
{
    // No application object yet: the executable's folder comes from the system.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
    // A portable executable folder gets the wording without a per-user path.
    if (!folder.isEmpty() && isPortableFolder(folder))
        return commandLineUsage();
    return commandLineUsage(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Scans from left to right over the arguments that follow the program name. --help, -h and
// --version return at once, but only if no earlier argument was already bad: ["--foo", "--help"]
// gives Bad, while ["--help", "--foo"] gives Help. --terminale may be repeated without harm.
Arguments parseArguments(const QStringList& arguments)
{
    Arguments out;
    // The problem alone; callers append the usage text.
    const auto bad = [](const QString& problem) { return Arguments{Arguments::Bad, {}, problem}; };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return {Arguments::Help, {}, {}};
        if (a == QLatin1String("--version"))
            return {Arguments::Version, {}, {}};
        if (a == QLatin1String("--terminale")) {
            out.terminal = true;
            continue;
        }
        QString value;
        if (a == kOption) {
            // The next argument is taken as the folder whatever it looks like, so "--cartella
            // --help" names a folder called "--help".
            if (i + 1 >= arguments.size())
                return bad(QStringLiteral("Dopo --cartella manca il nome della cartella dei dati."));
            value = arguments[++i];
        } else if (a.startsWith(kOption + u'=')) {
            // Skips the option and the '=': "--cartella=/srv/dati" gives "/srv/dati".
            value = a.mid(kOption.size() + 1);
        } else {
            return bad(QStringLiteral("Argomento non riconosciuto: %1").arg(a));
        }
        // A second --cartella is refused even if it names the same folder.
        if (out.folder)
            return bad(QStringLiteral("La cartella dei dati va indicata una volta sola."));
        out.folder = value;
    }
    return out;
}

// The exit code when the program must stop (0 for help or version, 2 for a bad option), or nullopt
// to go on. --terminale and --cartella do not stop the program here.
std::optional<int> answerCommandLine(const QStringList& arguments)
{
    const Arguments a = parseArguments(arguments);
    switch (a.kind) {
    case Arguments::Run:
        return std::nullopt;
    case Arguments::Help:
        std::printf("%s\n", qPrintable(commandLineUsageHere()));
        return 0;
    case Arguments::Version:
        std::printf("Orvalis %s\n", qPrintable(build::version()));
        return 0;
    case Arguments::Bad:
        std::fprintf(stderr, "%s\n\n%s\n", qPrintable(a.problem), qPrintable(commandLineUsageHere()));
        return 2;
    }
    return 2;
}

DataFolderChoice chooseDataFolder(const QStringList& arguments, const QString& executableFolder, bool portable,
                                  const QString& perUserFolder)
{
    const Arguments args = parseArguments(arguments);
    // Help and version are answered here as Usage, so that openDataFolder prints the usage and
    // stops.
    if (args.kind == Arguments::Help || args.kind == Arguments::Version)
        return {DataFolderChoice::Usage, {}, {}};
    if (args.kind == Arguments::Bad)
        return refused(args.problem + QStringLiteral("\n\n") + commandLineUsage(portable ? QString() : perUserFolder));
    const std::optional<QString>& given = args.folder;
    if (given)
        return givenFolder(*given);
    if (portable)
        return {DataFolderChoice::Executable, withoutSlash(executableFolder), {}};
    // With no writable program folder and no per-user location, there is nowhere to put the data.
    if (perUserFolder.isEmpty())
        return refused(QStringLiteral("Non si trova una cartella in cui tenere i dati: la cartella del programma "
                                      "non permette di scrivere. Avviare Orvalis con --cartella CARTELLA."));
    return {DataFolderChoice::PerUser, withoutSlash(perUserFolder), {}};
}

std::optional<int> openDataFolder(const QStringList& arguments)
{
    const QString executableFolder = InstallFolder::path();
    // mid(1) drops the program name, which chooseDataFolder does not expect.
    const DataFolderChoice choice =
        chooseDataFolder(arguments.mid(1), executableFolder, isPortableFolder(executableFolder),
                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    switch (choice.kind) {
    case DataFolderChoice::Usage:
        std::printf("%s\n", qPrintable(commandLineUsageHere()));
        return 0;
    case DataFolderChoice::Refused:
        // A refusal exits with 2, the same code as a bad option; the user has already seen why.
        fail(choice.problem);
        return 2;
    case DataFolderChoice::Executable:
        // The override gets its trailing '/' back, while the help texts get the folder without it,
        // in native separators.
        ProgramFolder::setOverride(choice.folder + u'/');
        setHelpDataFolder(QDir::toNativeSeparators(choice.folder), true);
        return std::nullopt;
    case DataFolderChoice::Given:
    case DataFolderChoice::PerUser:
        break;
    }
    bool laidDown = false;
    // Exits with 1 when the folder or the store cannot be made; fail has already told the user.
    if (!prepare(choice, laidDown))
        return 1;
    // Set only after prepare has succeeded, so the override always names a folder that exists and
    // holds a store.
    ProgramFolder::setOverride(choice.folder + u'/');
    setHelpDataFolder(QDir::toNativeSeparators(choice.folder), false);
    // A per-user folder is news to the user only the first time: the store
    // laid down now marks that time.
    if (choice.kind == DataFolderChoice::PerUser && laidDown) {
        installQtTranslations(); // the box comes before the login
        information(nullptr, QStringLiteral("Orvalis è installato nella cartella\n%1\n"
                                            "che non tiene dati: i dati di questo utente stanno nella cartella\n%2\n\n"
                                            "Per tenerli altrove, ad esempio in una cartella condivisa da più "
                                            "postazioni, avviare Orvalis con --cartella CARTELLA.")
                                 .arg(QDir::toNativeSeparators(withoutSlash(executableFolder)),
                                      QDir::toNativeSeparators(choice.folder)));
    }
    return std::nullopt;
}

} // namespace orv
