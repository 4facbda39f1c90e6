// Worked hours: a whole year's timecard of 100,000 operations against reading
// the same file raw, and the monthly summary of 1,000 employees (the archive
// scan included) against reading the archive and their files raw.
#include "BenchData.h"
#include "archives/AttendanceArchive.h"
#include "archives/CorrectionFile.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"
#include "payroll/Timecards.h"
#include "payroll/WorkedHours.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QDateTime Now(QDate(2026, 1, 15), QTime(9, 0));

// One correction a day beside the year's file, in turn an exit added, an
// absence and the day's first operation cancelled: made once, with the data.
void correctEveryDay(const QString& folder, int n)
{
    QString path;
    if (!orv::CorrectionFile::fileName(folder, u"RSSMRA80A01H501U", 2025, path) ||
        orv::CorrectionFile::read(path).entries.size() == 365)
        return;
    QFile::remove(path);
    QFile rpd(bench::attendancePath(n));
    rpd.open(QIODevice::ReadOnly);
    const QByteArray ops = rpd.readAll();
    for (int day = 0; day < 365; ++day) {
        orv::Correction c;
        c.made = QDateTime(QDate(2026, 1, 10), QTime(9, 0));
        c.day = QDate(2025, 1, 1).addDays(day);
        c.who = QStringLiteral("admin@ufficio");
        c.reason = QStringLiteral("Correzione di prova numero %1 per il cartellino").arg(day + 1);
        const qint64 first = qint64(day) * 274; // as makeOperation places a day's operations
        c.kind = day % 3 == 0                                ? orv::CorrectionKind::AddOperation
                 : day % 3 == 1 || first >= ops.size() / 316 ? orv::CorrectionKind::Absence
                                                             : orv::CorrectionKind::CancelOperation;
        c.entry = false;
        c.minuteOfDay = 23 * 60 + 30;
        c.code = 3;
        c.minutes = 120;
        c.position = first;
        if (c.kind == orv::CorrectionKind::CancelOperation)
            c.operationHash = orv::CorrectionFile::operationHash(ops.constData() + first * 316, 316);
        (void)orv::CorrectionFile::append(path, c);
    }
}

// Reading and pairing a year's file as terminals append it (days in time
// order, one in twenty from two terminals), with one correction a day.
void BM_Timecard(benchmark::State& state)
{
    const QString folder = bench::attendanceFolder(int(state.range(0)));
    correctEveryDay(folder, int(state.range(0)));
    for (auto _ : state) {
        orv::TimecardResult r =
            orv::readTimecard(folder, u"RSSMRA80A01H501U", QDate(2025, 1, 1), QDate(2025, 12, 31), Now);
        if (!r.status || r.card.days.size() != 365)
            state.SkipWithError("timecard");
        benchmark::DoNotOptimize(r.card.totals.minutes.worked);
    }
    state.SetBytesProcessed(state.iterations() * QFile(bench::attendancePath(int(state.range(0)))).size());
}
BENCHMARK(BM_Timecard)->Arg(100000)->Unit(benchmark::kMillisecond);

// The pairing alone, on the same year's operations already in memory.
void BM_Pairing(benchmark::State& state)
{
    std::vector<orv::ClockOp> ops;
    for (int i = 0; i < state.range(0); ++i) {
        const orv::AttendanceRecord r = bench::makeOperation(i);
        orv::ClockOp op;
        op.at = orv::clockSeconds(orv::parseDate(r.Data()), QTime::fromString(r.Ore()).msecsSinceStartOfDay() / 1000);
        op.kind = r.Operazione() == u"INGRESSO" ? orv::ClockKind::Entry : orv::ClockKind::Exit;
        op.meal = r.Mensa() == u"Sì";
        ops.push_back(op);
    }
    for (auto _ : state) {
        orv::Timecard card = orv::pairWorkedHours(ops, QDate(2025, 1, 1), QDate(2025, 12, 31), orv::realSeconds(Now));
        benchmark::DoNotOptimize(card.totals.minutes.worked);
    }
}
BENCHMARK(BM_Pairing)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int OpsEach = 500;

QString monthlyCode(int i) { return QStringLiteral("RSSMRA%1H501U").arg(i, 5, 10, QLatin1Char('0')); }

// The 2025 attendance file of card i: an entry and an exit on 250 working days spread over the year.
void writeYear(const QString& dir, int i)
{
    QByteArray ops;
    for (int j = 0; j < OpsEach; ++j) {
        orv::AttendanceRecord op = bench::makeOperation(j);
        op.set(orv::Att::CodFisc, monthlyCode(i));
        const QDate day = QDate(2025, 1, 2).addDays((j / 2) * 363 / (OpsEach / 2));
        op.set(orv::Att::Data, orv::formatDate(day));
        op.set(orv::Att::Operazione, j % 2 ? u"USCITA" : u"INGRESSO");
        op.set(orv::Att::Ore, j % 2 ? QStringLiteral("17:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))
                                    : QStringLiteral("08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
        ops.append(op.data(), orv::AttendanceRecord::Size);
    }
    QFile f(dir + monthlyCode(i) + QStringLiteral("_2025.rpd"));
    f.open(QIODevice::WriteOnly);
    f.write(ops);
}

// n cards; every `every`-th has a 2025 file of 500 operations and a contract
// in force, one in 400 more a contract in force and no attendance yet, the
// rest contracts long ended (an archive that keeps its former employees).
QString monthlyFolder(int n, int every = 1)
{
    const QString dir = bench::folder() + QStringLiteral("monthly%1_%2/").arg(n).arg(every);
    if (QFile::exists(dir + QLatin1String(orv::EmployeeArchive::FileName)))
        return dir;
    QDir().mkpath(dir);
    QFile archive(dir + QStringLiteral("Dipendenti.tmp"));
    archive.open(QIODevice::WriteOnly);
    QByteArray cards;
    for (int i = 0; i < n; ++i) {
        orv::EmployeeRecord card = bench::makeCard(i);
        card.set(orv::Emp::CodFisc, monthlyCode(i));
        if (every > 1) {
            const bool current = i % every == 0 || i % 400 == 1;
            card.set(orv::Emp::Assunzione, current ? u"01/01/2020" : u"01/01/2010");
            card.set(orv::Emp::Scadenza, current ? u"31/12/2030" : u"31/12/2019");
        }
        cards.append(card.data(), orv::EmployeeRecord::Size);
        if (cards.size() >= (8 << 20)) {
            archive.write(cards);
            cards.clear();
        }
        if (i % every == 0)
            writeYear(dir, i);
    }
    archive.write(cards);
    archive.close();
    QFile::rename(archive.fileName(), dir + QLatin1String(orv::EmployeeArchive::FileName));
    return dir;
}

// The floor: the archive and the attendance files, read raw.
qint64 readRaw(const QString& folder, int n, int every)
{
    qint64 bytes = bench::rawRead(folder + QLatin1String(orv::EmployeeArchive::FileName));
    for (int i = 0; i < n; i += every)
        bytes += bench::rawRead(folder + monthlyCode(i) + QStringLiteral("_2025.rpd"));
    return bytes;
}

void BM_MonthlyAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = monthlyFolder(n);
    for (auto _ : state) {
        orv::MonthlyResult r = orv::buildMonthlySummary(folder, 2025, 3, Now);
        if (!r.status || r.rows.size() != size_t(n) || r.rows.front().totals.minutes.worked == 0)
            state.SkipWithError("monthly");
        benchmark::DoNotOptimize(r.rows.data());
    }
}
BENCHMARK(BM_MonthlyAll)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor: the archive and every employee's file, read raw.
void BM_RawReadMonthlyAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = monthlyFolder(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = readRaw(folder, n, 1);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadMonthlyAll)->Arg(1000)->Unit(benchmark::kMillisecond);

// A large archive of mostly former employees: 200,000 cards, one in a hundred
// with a year of attendance. The summary lists those and the contracts in force.
constexpr int CardsEvery = 100;

void BM_MonthlyCards(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = monthlyFolder(n, CardsEvery);
    const size_t listed = size_t(n / CardsEvery + (n + 398) / 400);
    for (auto _ : state) {
        orv::MonthlyResult r = orv::buildMonthlySummary(folder, 2025, 3, Now);
        if (!r.status || r.rows.size() != listed || r.total.minutes.worked == 0)
            state.SkipWithError("monthly cards");
        benchmark::DoNotOptimize(r.rows.data());
    }
}
BENCHMARK(BM_MonthlyCards)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_RawReadMonthlyCards(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = monthlyFolder(n, CardsEvery);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = readRaw(folder, n, CardsEvery);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadMonthlyCards)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
