#include "ReferenceData.h"

#include "BenchData.h"
#include "archives/AttendanceRecord.h"
#include "archives/CorrectionFile.h"
#include "archives/EmployeeArchive.h"
#include "archives/EmployeeRecord.h"
#include "archives/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#ifndef ORVALIS_BENCH_DATA
#define ORVALIS_BENCH_DATA "bench-data"
#endif

namespace bench::ref {

namespace {

// Bumped whenever what is generated changes: the old folders are then left alone.
constexpr char Version[] = "v1";

// splitmix64: the same numbers on every compiler, unlike the standard distributions.
struct Random {
    quint64 s;
    explicit Random(quint64 seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    quint64 next()
    {
        quint64 z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
};

const char* const Activities[] = {
    "Magazzino",          "Ufficio amministrativo", "Consegne a domicilio", "Manutenzione impianti",
    "Assistenza clienti", "Pulizia locali"};

struct Op {
    QDate day;
    int seconds; // of the day
    bool entry;
    bool meal;
};

// One employee's year as the terminals append it, and the places of the
// badges a correction will want: the days whose exit was forgotten, the
// duplicate badges.
struct Year {
    std::vector<Op> ops;
    std::vector<QDate> forgotten;
    std::vector<qint64> duplicates;
};

Year makeYear(int employee, int year)
{
    Random rnd(quint64(employee) * 100003 + quint64(year));
    Year y;
    const bool night = employee % 10 == 0;
    const QDate first(year, 1, 1), last(year, 12, 31);
    int forgetDay = -1, duplicateDay = -1;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const int dow = d.dayOfWeek();
        if (d.day() == 1) // a forgotten exit a month, on a day of its first three weeks
            forgetDay = 1 + rnd.below(21);
        if (dow == 1) // a duplicate badge a week
            duplicateDay = 1 + rnd.below(5);
        if (dow > 5)
            continue;
        const int jitter = rnd.below(900) - 450;
        std::vector<Op> day;
        if (night) {
            // 22:00 to 06:00 the next morning, a half-hour break at 02:00.
            const QDate next = d.addDays(1);
            day = {{d, 22 * 3600 + jitter, true, false},
                   {next, 2 * 3600 + rnd.below(600), false, true},
                   {next, 2 * 3600 + 1800 + rnd.below(600), true, false},
                   {next, 6 * 3600 + rnd.below(900), false, false}};
            if (next.year() != year)
                day.resize(1); // the morning is in next year's file
        } else {
            day = {{d, 8 * 3600 + jitter, true, false},
                   {d, 12 * 3600 + 1800 + rnd.below(600), false, true},
                   {d, 13 * 3600 + 1800 + rnd.below(600), true, false},
                   {d, 17 * 3600 + rnd.below(1800), false, false}};
        }
        if (d.day() == forgetDay && day.size() == 4) {
            day.pop_back();
            y.forgotten.push_back(d);
        }
        const bool twice = dow == duplicateDay;
        if (twice) {
            Op again = day.front();
            again.seconds += 20 + rnd.below(30);
            day.insert(day.begin() + 1, again);
            y.duplicates.push_back(qint64(y.ops.size()) + 1);
        }
        if (rnd.below(20) == 0 && !twice && day.size() >= 3) {
            // Two terminals: the lunch badges on the second, whose clock runs five minutes
            // ahead and whose records reach the file after the evening's.
            Op out = day[day.size() - 3], in = day[day.size() - 2];
            out.seconds += 300;
            in.seconds += 300;
            day.erase(day.end() - 3, day.end() - 1);
            day.push_back(out);
            day.push_back(in);
        }
        y.ops.insert(y.ops.end(), day.begin(), day.end());
    }
    return y;
}

orv::AttendanceRecord templateOf(const orv::EmployeeRecord& card)
{
    using namespace orv;
    AttendanceRecord r;
    r.set(Att::Cognome, card.get(Emp::Cognome));
    r.set(Att::Nome, card.get(Emp::Nome));
    r.set(Att::CodFisc, card.get(Emp::CodFisc));
    r.set(Att::Recapito, card.get(Emp::Recapito));
    r.set(Att::Assunzione, card.get(Emp::Assunzione));
    r.set(Att::Scadenza, card.get(Emp::Scadenza));
    return r;
}

orv::EmployeeRecord cardOf(int i, bool current)
{
    orv::EmployeeRecord card = bench::makeCard(i);
    card.set(orv::Emp::CodFisc, code(i));
    card.set(orv::Emp::Assunzione, current ? u"01/01/2010" : u"01/01/2005");
    card.set(orv::Emp::Scadenza, current ? u"31/12/2030" : u"31/12/2009");
    return card;
}

void check(bool ok, const QString& what)
{
    if (!ok) {
        std::fprintf(stderr, "reference data: %s\n", qPrintable(what));
        std::abort(); // a benchmark over half a data set would measure nothing
    }
}

// The year's attendance file, and (when `corrections`) its corrections file,
// written by the program's own corrections writer. That writer syncs each
// record: it writes into `scratch` (a memory file system when there is one)
// and the file is copied into place.
void writeYear(const QString& folder, const QString& scratch, const orv::EmployeeRecord& card, int employee, int year,
               bool corrections)
{
    using namespace orv;
    const Year y = makeYear(employee, year);
    AttendanceRecord r = templateOf(card);
    QByteArray bytes;
    bytes.reserve(qsizetype(y.ops.size()) * AttendanceRecord::Size);
    int i = 0;
    for (const Op& op : y.ops) {
        r.set(Att::Operazione, op.entry ? u"INGRESSO" : u"USCITA");
        r.set(Att::Mensa, op.meal ? u"Sì" : u"No");
        r.set(Att::Attivita, QString::fromUtf8(Activities[(employee + i++ / 4) % std::size(Activities)]));
        r.set(Att::Data, formatDate(op.day));
        r.set(Att::Ore, formatTime(QTime::fromMSecsSinceStartOfDay(op.seconds * 1000)));
        bytes.append(r.data(), AttendanceRecord::Size);
    }
    const QString cf = code(employee);
    QFile f(folder + cf + QStringLiteral("_%1.rpd").arg(year));
    check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), f.fileName());
    f.close();
    if (!corrections)
        return;

    QString scratchPath, path;
    check(CorrectionFile::fileName(scratch, cf, year, scratchPath).ok() &&
              CorrectionFile::fileName(folder, cf, year, path).ok(),
          cf);
    QFile::remove(scratchPath);
    Random rnd(quint64(employee) * 7919 + quint64(year));
    size_t forgotten = 0, duplicate = 0;
    int week = 0;
    for (QDate monday = QDate(year, 1, 1).addDays((8 - QDate(year, 1, 1).dayOfWeek()) % 7); monday.year() == year;
         monday = monday.addDays(7), ++week) {
        Correction c;
        c.made = QDateTime(monday.addDays(7), QTime(9, 0));
        c.who = QStringLiteral("admin@ufficio");
        c.day = monday.addDays(rnd.below(5));
        if (week % 2 == 0) {
            c.kind = CorrectionKind::Absence;
            c.code = 1 + rnd.below(3);
            c.minutes = 480;
            c.reason = QStringLiteral("Giustificativo consegnato in ufficio");
        } else if (forgotten < y.forgotten.size() && y.forgotten[forgotten] < monday.addDays(7)) {
            c.kind = CorrectionKind::AddOperation;
            c.day = y.forgotten[forgotten++];
            c.entry = false;
            c.minuteOfDay = 17 * 60;
            c.reason = QStringLiteral("Uscita non timbrata");
        } else if (duplicate < y.duplicates.size()) {
            const qint64 pos = y.duplicates[duplicate++];
            c.kind = CorrectionKind::CancelOperation;
            c.day = y.ops[size_t(pos)].day;
            c.position = pos;
            c.operationHash =
                CorrectionFile::operationHash(bytes.constData() + pos * AttendanceRecord::Size, AttendanceRecord::Size);
            c.reason = QStringLiteral("Timbratura doppia");
        } else {
            c.kind = CorrectionKind::Absence;
            c.code = 3;
            c.minutes = 120;
            c.reason = QStringLiteral("Permesso");
        }
        check(CorrectionFile::append(scratchPath, c).ok(), scratchPath);
    }
    QFile::remove(path);
    check(QFile::copy(scratchPath, path), path);
    QFile::remove(scratchPath);
}

QTemporaryDir& scratchDir()
{
    static QTemporaryDir dir(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/orvalis-bench-XXXXXX"));
    return dir;
}

// `make(folder)` fills a new folder that takes the name only once whole, so an
// interrupted run never leaves half a data set to be reused.
template <class Make>
QString cached(const char* name, Make make)
{
    const QString root = QStringLiteral(ORVALIS_BENCH_DATA "/") + QLatin1String(Version) + u'/';
    const QString dir = root + QLatin1String(name) + u'/';
    if (QFileInfo::exists(dir + QLatin1String(orv::EmployeeArchive::FileName)))
        return dir;
    const QString part = root + QLatin1String(name) + QStringLiteral(".part/");
    QDir(part).removeRecursively();
    check(QDir().mkpath(part), part);
    std::fprintf(stderr, "reference data: making %s (once)\n", qPrintable(dir));
    make(part, scratchDir().path() + u'/');
    check(QDir().rename(part, dir), dir);
    return dir;
}

void writeCards(const QString& folder, int n, int every)
{
    QFile archive(folder + QLatin1String(orv::EmployeeArchive::FileName));
    check(archive.open(QIODevice::WriteOnly), archive.fileName());
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        // Those with attendance, one in 400 more and the last (the clock-in's worst
        // look-up) in force; the rest former employees.
        const orv::EmployeeRecord card = cardOf(i, i % every == 0 || i % 400 == 1 || i == n - 1);
        bytes.append(card.data(), orv::EmployeeRecord::Size);
        if (bytes.size() >= (8 << 20) || i == n - 1) {
            check(archive.write(bytes) == bytes.size(), archive.fileName());
            bytes.clear();
        }
    }
}

} // namespace

QString code(int i) { return QStringLiteral("RSSMR%1H501U").arg(i, 6, 10, QLatin1Char('0')); }

QString tenYears()
{
    static const QString dir = cached("ten-years", [](const QString& folder, const QString& scratch) {
        writeCards(folder, TenYearsEmployees, 1);
        for (int i = 0; i < TenYearsEmployees; ++i)
            for (int year = FirstYear; year <= LastYear; ++year)
                writeYear(folder, scratch, cardOf(i, true), i, year, true);
    });
    return dir;
}

QString oneYear()
{
    static const QString dir = cached("one-year", [](const QString& folder, const QString& scratch) {
        writeCards(folder, OneYearEmployees, 1);
        for (int i = 0; i < OneYearEmployees; ++i)
            writeYear(folder, scratch, cardOf(i, true), i, LastYear, true);
    });
    return dir;
}

QString cards()
{
    static const QString dir = cached("cards", [](const QString& folder, const QString& scratch) {
        writeCards(folder, Cards, CardsEvery);
        for (int i = 0; i < Cards; i += CardsEvery)
            writeYear(folder, scratch, cardOf(i, true), i, LastYear, false);
    });
    return dir;
}

} // namespace bench::ref
