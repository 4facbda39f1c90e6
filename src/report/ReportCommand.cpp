/*
 * A command-line front end to the same reports the windows produce. parseArguments turns the words
 * into a Request or a problem text. run then answers help and version, checks that the data folder
 * exists and holds the employee archive, and hands off to timecard, monthly or present. Each of
 * these reads the archive through the payroll code, prints notices to err, builds a Table and
 * writes it to a file or standard output. The exit code is 0 when done, 1 when reading or writing
 * fails, and 2 for bad arguments. Every diagnostic is one line prefixed with the program name.
 */
#include "ReportCommand.h"

#include "archives/EmployeeArchive.h"
#include "archives/PayrollSettings.h"
#include "archives/ProgramFolder.h"
#include "archives/TableFile.h"
#include "archives/Text.h"
#include "payroll/Timecards.h"
#include "payroll/WorkZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

namespace orv::report {

namespace {

// The longest timecard asked in one go: ten years, a day a row.
constexpr qint64 MaxTimecardDays = 3660;

// Encodes as UTF-8 so accented messages reach the terminal intact, and adds the prefix and newline
// so each notice is exactly one line.
void say(std::FILE* err, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fprintf(err, "orvalis-report: %s\n", bytes.constData());
}

// Accepts both "--dal=X" and "--dal X". In the second form it moves `i` past the consumed value,
// so the caller's loop skips it. With args "cartellino --dal X", i = 1 returns "X" and leaves i =
// 2. A trailing option with no value sets `problem` and returns empty.
QString optionValue(const QStringList& args, qsizetype& i, const QString& name, QString& problem)
{
    const QString& a = args[i];
    if (a.startsWith(name + u'='))
        return a.mid(name.size() + 1);
    if (i + 1 >= args.size()) {
        problem = QStringLiteral("Dopo %1 manca il valore.").arg(name);
        return {};
    }
    return args[++i];
}

// The pattern rejects anything but exactly four, two and two digits before Qt parses. A day such
// as 30 February passes the pattern but fails isValid and yields nothing.
std::optional<QDate> isoDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// Now, as the records write it: Rome wall time, whatever the host's zone.
QDateTime romeNow() { return inWorkZone(QDateTime::currentDateTimeUtc()); }

// The same rule the card's save checks apply, so a code given here can name an employee's
// attendance files. Lowercase input must be uppercased first, as parseArguments does.
bool nameableCode(const QString& cf)
{
    if (cf.size() != 16)
        return false;
    for (QChar c : cf)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// The bytes of `table` in the chosen format, through the writers the windows use.
int writeTable(const Table& table, const Request& r, const QString& defaultName, std::FILE* out, std::FILE* err)
{
    // A target of "-" sends the bytes to `out`; any other target is a path, relative to the
    // current folder. With no -o, `defaultName` is used.
    const bool xlsx = r.format == Request::Format::Xlsx;
    const QString target = r.output.value_or(defaultName);
    if (target == QLatin1String("-")) {
        QByteArray bytes;
        if (xlsx) {
            // The workbook is written whole to a file of ours first: the writer replaces files, it does not stream.
            QTemporaryDir tmp;
            const QString path = tmp.filePath(QStringLiteral("report.xlsx"));
            if (!tmp.isValid()) {
                say(err, QStringLiteral("impossibile creare un file temporaneo."));
                return 1;
            }
            if (const Status st = writeTableXlsx(path, table); !st) {
                say(err, QStringLiteral("impossibile scrivere la cartella di lavoro: %1").arg(st.detail));
                return 1;
            }
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                say(err, QStringLiteral("impossibile rileggere la cartella di lavoro scritta."));
                return 1;
            }
            bytes = f.readAll();
        } else {
            bytes = tableCsv(table);
        }
        // A short write or a failed flush, for instance into a closed pipe, counts as a failure
        // and gives exit code 1.
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) != size_t(bytes.size()) ||
            std::fflush(out) != 0) {
            say(err, QStringLiteral("impossibile scrivere sull'uscita standard."));
            return 1;
        }
        return 0;
    }
    // Any format other than Xlsx is written as CSV.
    const Status st = xlsx ? writeTableXlsx(target, table) : writeTableCsv(target, table);
    if (!st) {
        say(err, QStringLiteral("impossibile scrivere %1: %2").arg(QDir::toNativeSeparators(target), st.detail));
        return 1;
    }
    return 0;
}

// A count of 1 gets the singular sentence; 3 gives "attenzione: 3 operazioni non sono state
// incluse…".
QString unreadableWarning(qint64 count)
{
    return count == 1 ? QStringLiteral("attenzione: un'operazione non è stata inclusa perché la sua data o ora non è "
                                       "leggibile.")
                      : QStringLiteral("attenzione: %1 operazioni non sono state incluse perché la loro data o ora non "
                                       "è leggibile.")
                            .arg(count);
}

// The payroll settings as the windows read them; a bad file is told, and the defaults stand in.
PayrollSettings settingsOf(const QString& folder, std::FILE* err)
{
    // A load failure is only reported, and `pay` is returned whatever the status, so a damaged
    // settings file never stops a report.
    PayrollSettings pay;
    if (const Status st = PayrollSettings::load(PayrollSettings::pathIn(folder), pay); !st)
        say(err, QStringLiteral("attenzione: %1").arg(st.detail));
    return pay;
}

// The notices are printed only after a successful read and before the table is written, so they
// come out even when the table goes to standard output.
int timecard(const Request& r, const QString& folder, std::FILE* out, std::FILE* err)
{
    const PayrollSettings pay = settingsOf(folder, err);
    const TimecardResult result = readTimecard(folder, r.codFisc, r.from, r.to, romeNow(), pay);
    if (!result.status) {
        say(err, QStringLiteral("impossibile leggere le presenze di %1: %2").arg(r.codFisc, result.status.detail));
        return 1;
    }
    if (result.unreadable > 0)
        say(err, unreadableWarning(result.unreadable));
    if (result.correctionsAltered)
        say(err, alteredCorrectionsNotice(result.employee));
    if (result.unmatchedCancels > 0)
        say(err, unmatchedCancelsNotice(result.unmatchedCancels));
    // The name the window shows when no card and no operation gives one.
    const QString employee = result.employee.isEmpty() ? QStringLiteral("- - -") : result.employee;
    // Anything but Xlsx takes the csv extension, both in the default file name and in writeTable.
    const QString ext = r.format == Request::Format::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    return writeTable(timecardTable(result, employee, r.codFisc), r, timecardFileName(r.codFisc, r.from, r.to, ext),
                      out, err);
}

// Whether a reading of the whole archive went through; what it left out is told.
template <class Result>
bool archiveRead(const Result& result, std::FILE* err)
{
    // The notices about skipped cards and shared codes do not fail the read; only a bad status
    // does.
    if (!result.status) {
        say(err, QStringLiteral("impossibile leggere l'archivio: %1").arg(result.status.detail));
        return false;
    }
    if (result.skipped > 0)
        say(err, skippedCardsNotice(result.skipped));
    if (!result.shared.empty())
        say(err, sharedCodesNotice(result.shared));
    return true;
}

int monthly(const Request& r, const QString& folder, std::FILE* out, std::FILE* err, bool progress)
{
    const PayrollSettings pay = settingsOf(folder, err);
    MonthlyProgressFn show;
    if (progress)
        show = [err](const MonthlyProgress& p) {
            // The total is raised to at least 1 so an empty archive does not divide by zero.
            // During the card phase, done 3 of total 12 prints "25%".
            const qint64 total = std::max<qint64>(p.total, 1);
            const QByteArray line =
                (p.phase == MonthlyProgress::Phase::Cards
                     ? QStringLiteral("Lettura delle schede: %1%").arg(p.done * 100 / total)
                     : QStringLiteral("Calcolo delle ore: %1 dipendenti su %2").arg(p.done).arg(p.total))
                    .toUtf8();
            // "\r" goes back to the line start and "\033[K" erases what remains, so each update
            // overwrites the previous one on a single terminal line.
            std::fprintf(err, "\r%s\033[K", line.constData());
            return true;
        };
    const MonthlyResult result = buildMonthlySummary(folder, r.year, r.month, romeNow(), pay, show);
    if (progress)
        std::fprintf(err, "\r\033[K");
    if (!archiveRead(result, err))
        return 1;
    if (!result.altered.isEmpty())
        say(err, alteredCorrectionsListNotice(result.altered));
    if (result.unreadable > 0)
        say(err, unreadableWarning(result.unreadable));
    const QString ext = r.format == Request::Format::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    return writeTable(monthlyTable(result, r.year, r.month), r, monthlyFileName(r.year, r.month, ext), out, err);
}

int present(const Request& r, const QString& folder, std::FILE* out, std::FILE* err)
{
    // Without --alle the time is now in Rome; with it, the moment parseArguments built.
    const PresentResult result = presentNow(folder, r.at.value_or(romeNow()));
    if (!archiveRead(result, err))
        return 1;
    Table table;
    table.sheet = QStringLiteral("Presenti");
    table.columns = {{QStringLiteral("Cognome"), 24},
                     {QStringLiteral("Nome"), 20},
                     {QStringLiteral("Codice fiscale"), 18},
                     {QStringLiteral("In servizio dal"), 20}};
    for (const PresentRow& p : result.rows)
        table.rows.push_back({TableCell::fromText(p.cognome), TableCell::fromText(p.nome),
                              TableCell::fromText(p.codFisc),
                              TableCell::fromText(formatDate(p.since.date()) + u' ' +
                                                  p.since.time().toString(QStringLiteral("HH:mm")))});
    // Only the Text format, which is the default for presenti, reaches the terminal listing below.
    // Csv and Xlsx go through writeTable with Presenti.csv or Presenti.xlsx as the default name.
    if (r.format != Request::Format::Text)
        return writeTable(table, r,
                          QStringLiteral("Presenti.") +
                              (r.format == Request::Format::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv")),
                          out, err);
    // On the terminal: one line each, fields apart by ";", for a reader or for cut and awk.
    QString text;
    // No header row is printed, so every line is one person and its four fields split cleanly on
    // ";".
    for (const auto& row : table.rows) {
        QStringList cells;
        for (const TableCell& c : row)
            cells << c.text;
        text += cells.join(u';') + u'\n';
    }
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) != size_t(bytes.size()) || std::fflush(out)) {
        say(err, QStringLiteral("impossibile scrivere sull'uscita standard."));
        return 1;
    }
    return 0;
}

} // namespace

QString usage()
{
    return QStringLiteral("Uso: orvalis-report COMANDO [OPZIONI]\n"
                          "\n"
                          "Comandi:\n"
                          "  cartellino --cf CODICE --dal AAAA-MM-GG --al AAAA-MM-GG\n"
                          "                       il cartellino di un dipendente, giorno per giorno\n"
                          "  riepilogo-mensile --mese AAAA-MM\n"
                          "                       le ore del mese di ogni dipendente\n"
                          "  presenti [--alle AAAA-MM-GGTHH:MM]\n"
                          "                       chi è in servizio ora (o all'ora indicata, ora di Roma)\n"
                          "\n"
                          "Opzioni:\n"
                          "  --formato xlsx|csv   il formato del file (xlsx se non indicato; per presenti\n"
                          "                       un elenco sul terminale se non indicato)\n"
                          "  -o FILE              il file da scrivere; - per l'uscita standard (se non\n"
                          "                       indicato, il nome che propone il programma, nella cartella\n"
                          "                       corrente)\n"
                          "  --cartella CARTELLA  la cartella dei dati (se non indicata, quella del programma)\n"
                          "  --help               mostra questo aiuto\n"
                          "  --version            mostra la versione\n"
                          "\n"
                          "Esce con 0 a lavoro fatto, 1 se non è stato possibile (il motivo su una riga),\n"
                          "2 se gli argomenti non sono validi.");
}

// The first word must be the command or --help, -h or --version. After it, any word that is --help
// or -h turns the request into Help, even after an invalid option. `bad` returns a copy of `p`
// with the problem set, so every failure leaves through it.
Parsed parseArguments(const QStringList& args)
{
    Parsed p;
    Request& r = p.request;
    const auto bad = [&p](const QString& problem) {
        p.problem = problem;
        return p;
    };
    if (args.isEmpty())
        return bad(QStringLiteral("Manca il comando."));
    const QString& command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        r.command = Request::Command::Help;
        return p;
    }
    if (command == QLatin1String("--version")) {
        r.command = Request::Command::Version;
        return p;
    }
    if (command == QLatin1String("cartellino"))
        r.command = Request::Command::Timecard;
    else if (command == QLatin1String("riepilogo-mensile"))
        r.command = Request::Command::Monthly;
    else if (command == QLatin1String("presenti"))
        r.command = Request::Command::Present;
    else
        return bad(QStringLiteral("Comando non riconosciuto: %1").arg(command));
    // presenti starts as Text, and a --formato given later overrides it when the loop is done.
    if (r.command == Request::Command::Present)
        r.format = Request::Format::Text;

    std::optional<QString> cf, dal, al, mese, alle, formato;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r.command = Request::Command::Help;
            return p;
        }
        // Only "--" options are split at "=", so "-o=file" keeps its whole text as its name and is
        // rejected as unrecognised.
        const QString name = a.startsWith(QLatin1String("--")) ? a.section(u'=', 0, 0) : a;
        // Options that belong to another command are found but have forCommand false, so they are
        // reported as not recognised for this command. The -o and --cartella entries point
        // straight into the Request.
        struct Option {
            const char* name;
            std::optional<QString>* value;
            bool forCommand;
        } const options[] = {
            {"--cf", &cf, r.command == Request::Command::Timecard},
            {"--dal", &dal, r.command == Request::Command::Timecard},
            {"--al", &al, r.command == Request::Command::Timecard},
            {"--mese", &mese, r.command == Request::Command::Monthly},
            {"--alle", &alle, r.command == Request::Command::Present},
            {"--formato", &formato, true},
            {"-o", &r.output, true},
            {"--cartella", &r.folder, true},
        };
        const Option* found = nullptr;
        for (const Option& o : options)
            if (name == QLatin1String(o.name))
                found = &o;
        if (!found || !found->forCommand)
            return bad(QStringLiteral("Argomento non riconosciuto per %1: %2").arg(command, a));
        // A second occurrence of any option is refused, because its value has already been set.
        if (*found->value)
            return bad(QStringLiteral("%1 va indicato una volta sola.").arg(name));
        QString problem;
        // -o always takes the next word, so "-o -" selects standard output. An -o at the end, or
        // followed by an empty word, is an error.
        QString value = name == QLatin1String("-o") ? (i + 1 < args.size() ? args[++i] : QString())
                                                    : optionValue(args, i, name, problem);
        if (name == QLatin1String("-o") && value.isEmpty())
            problem = QStringLiteral("Dopo -o manca il nome del file.");
        if (!problem.isEmpty())
            return bad(problem);
        *found->value = value;
    }

    // The format is read after the loop, so --formato may appear anywhere after the command.
    if (formato) {
        if (*formato == QLatin1String("xlsx"))
            r.format = Request::Format::Xlsx;
        else if (*formato == QLatin1String("csv"))
            r.format = Request::Format::Csv;
        else if (*formato == QLatin1String("pdf"))
            // Printing needs the display libraries, which this command does without.
            return bad(QStringLiteral("Il formato pdf si ottiene dalla finestra del programma (Stampa, poi "
                                      "stampa su file PDF); da riga di comando: xlsx o csv."));
        else
            return bad(QStringLiteral("Formato non riconosciuto: %1 (xlsx o csv).").arg(*formato));
    }

    switch (r.command) {
    case Request::Command::Timecard: {
        if (!cf || !dal || !al)
            return bad(QStringLiteral("cartellino vuole --cf, --dal e --al."));
        // The code is trimmed and uppercased before the check, so a lowercase code with
        // surrounding spaces is accepted if it has 16 letters and digits.
        r.codFisc = asciiUpper(trimmed(*cf));
        if (!nameableCode(r.codFisc))
            return bad(QStringLiteral("Il codice fiscale va indicato con sedici lettere e cifre: %1").arg(*cf));
        const auto from = isoDate(*dal), to = isoDate(*al);
        if (!from || !to)
            return bad(QStringLiteral("Le date vanno indicate come AAAA-MM-GG, ad esempio 2026-03-01."));
        if (*to < *from)
            return bad(QStringLiteral("La data finale (--al) precede quella iniziale (--dal)."));
        // from equal to to is zero days, a one-day card. The largest span allowed is 3659 days
        // between the ends, which is 3660 days counted inclusively.
        if (from->daysTo(*to) >= MaxTimecardDays)
            return bad(QStringLiteral("Il cartellino può coprire al più dieci anni."));
        r.from = *from;
        r.to = *to;
        break;
    }
    case Request::Command::Monthly: {
        if (!mese)
            return bad(QStringLiteral("riepilogo-mensile vuole --mese AAAA-MM."));
        // The month is parsed by treating it as the first day of that month, which reuses the
        // day-validity check: month 13 fails, and so does a month given without its leading zero.
        const auto first = isoDate(*mese + QStringLiteral("-01"));
        if (!first || mese->size() != 7)
            return bad(QStringLiteral("Il mese va indicato come AAAA-MM, ad esempio 2026-03."));
        r.year = first->year();
        r.month = first->month();
        break;
    }
    case Request::Command::Present:
        if (alle) {
            static const QRegularExpression shape(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}):(\\d{2})$"));
            const auto m = shape.match(*alle);
            const auto day = m.hasMatch() ? isoDate(m.captured(1)) : std::nullopt;
            // With no match the captures are empty and `day` is already absent, so the error below
            // is returned. Hours above 23 or minutes above 59 make `time` invalid.
            const QTime time(m.captured(2).toInt(), m.captured(3).toInt());
            if (!day || !time.isValid())
                return bad(QStringLiteral("L'ora va indicata come AAAA-MM-GGTHH:MM, ad esempio 2026-03-14T10:00."));
            // The given day and time are read as Rome wall time, as the usage text promises.
            r.at = workZoneTime(*day, time);
        }
        break;
    default:
        break;
    }
    return p;
}

// A portable install keeps its data beside the executable; otherwise the per-user application data
// folder is used.
QString defaultDataFolder()
{
    const QString exe = QCoreApplication::applicationDirPath();
    if (!exe.isEmpty() && isPortableFolder(exe))
        return exe;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

int run(const QStringList& arguments, std::FILE* out, std::FILE* err, bool progress)
{
    const Parsed p = parseArguments(arguments);
    // A parse problem prints the reason and then the whole usage text, and gives exit code 2.
    if (!p.problem.isEmpty()) {
        std::fprintf(err, "orvalis-report: %s\n\n%s\n", p.problem.toUtf8().constData(), usage().toUtf8().constData());
        return 2;
    }
    const Request& r = p.request;
    switch (r.command) {
    case Request::Command::Help:
        std::fprintf(out, "%s\n", usage().toUtf8().constData());
        return 0;
    case Request::Command::Version:
        std::fprintf(out, "orvalis-report (Orvalis) %s\n", ORVALIS_VERSION);
        return 0;
    default:
        break;
    }
    // --cartella, when given, overrides the default folder, and it must already exist as a folder.
    QString folder = r.folder.value_or(defaultDataFolder());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        say(err, QStringLiteral("la cartella dei dati non esiste: %1").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    // The folder is made absolute and ends with "/" because the archive path below, and every
    // helper that receives `folder`, append file names to it directly.
    folder = QFileInfo(folder).absoluteFilePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Opening the card archive would create it: a folder without one is not a data folder, and is left as it is.
    if (!QFileInfo(folder + QLatin1String(EmployeeArchive::FileName)).isFile()) {
        say(err, QStringLiteral("la cartella %1 non contiene l'archivio dei dipendenti (%2).")
                     .arg(QDir::toNativeSeparators(folder), QLatin1String(EmployeeArchive::FileName)));
        return 1;
    }
    switch (r.command) {
    case Request::Command::Timecard:
        return timecard(r, folder, out, err);
    case Request::Command::Monthly:
        return monthly(r, folder, out, err, progress);
    case Request::Command::Present:
        return present(r, folder, out, err);
    default:
        return 2;
    }
}

} // namespace orv::report
