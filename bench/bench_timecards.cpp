// Worked hours: one employee's year and ten years, and the monthly summaries of
// 1,000 employees and of a 200,000-card archive, on the reference data set,
// each against reading the same files raw; and a year of 100,000 operations as
// a stress figure.
#include "BenchData.h"
#include "ReferenceData.h"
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

// At the sizes our users have, from the reference data set (ReferenceData.h):
// each against reading the same files raw, opened and closed, in the same run.

// The files `code`'s years `from`..`to` keep (attendance and corrections), read raw.
qint64 readYears(const QString& folder, const QString& code, int from, int to)
{
    qint64 bytes = 0;
    for (int y = from; y <= to; ++y)
        for (const char* ext : {".rpd", ".cor"})
            if (const QString path = folder + code + QStringLiteral("_%1").arg(y) + QLatin1String(ext);
                QFile::exists(path))
                bytes += bench::rawRead(path);
    return bytes;
}

// One employee's year with its corrections (about 1,000 operations and 52
// corrections), read and paired with the breakdown, as the timecard window shows it.
void BM_TimecardYear(benchmark::State& state)
{
    const QString folder = bench::ref::tenYears();
    const QString cf = bench::ref::code(bench::ref::TimecardEmployee);
    for (auto _ : state) {
        orv::TimecardResult r =
            orv::readTimecard(folder, cf, QDate(2025, 1, 1), QDate(2025, 12, 31), bench::ref::now());
        if (!r.status || r.card.days.size() != 365 || r.card.totals.minutes.worked == 0)
            state.SkipWithError("timecard");
        benchmark::DoNotOptimize(r.card.totals.minutes.worked);
    }
}
BENCHMARK(BM_TimecardYear)->Unit(benchmark::kMicrosecond);

// The floor: that year's files, and the year before's, which the walk reads
// for the night that ends on 1 January.
void BM_RawReadTimecardYear(benchmark::State& state)
{
    const QString folder = bench::ref::tenYears();
    const QString cf = bench::ref::code(bench::ref::TimecardEmployee);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = readYears(folder, cf, 2024, 2025);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadTimecardYear)->Unit(benchmark::kMicrosecond);

// The same employee's ten years as one interval.
void BM_TimecardTenYears(benchmark::State& state)
{
    const QString folder = bench::ref::tenYears();
    const QString cf = bench::ref::code(bench::ref::TimecardEmployee);
    const QDate first(bench::ref::FirstYear, 1, 1), last(bench::ref::LastYear, 12, 31);
    for (auto _ : state) {
        orv::TimecardResult r = orv::readTimecard(folder, cf, first, last, bench::ref::now());
        if (!r.status || r.card.days.size() != size_t(first.daysTo(last) + 1))
            state.SkipWithError("timecard");
        benchmark::DoNotOptimize(r.card.totals.minutes.worked);
    }
}
BENCHMARK(BM_TimecardTenYears)->Unit(benchmark::kMillisecond);

void BM_RawReadTimecardTenYears(benchmark::State& state)
{
    const QString folder = bench::ref::tenYears();
    const QString cf = bench::ref::code(bench::ref::TimecardEmployee);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = readYears(folder, cf, bench::ref::FirstYear, bench::ref::LastYear);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadTimecardTenYears)->Unit(benchmark::kMillisecond);

// The floor of a monthly summary: the card archive and the 2025 files of every
// `every`-th card, read raw.
qint64 readMonthly(const QString& folder, int n, int every)
{
    qint64 bytes = bench::rawRead(folder + QLatin1String(orv::EmployeeArchive::FileName));
    for (int i = 0; i < n; i += every)
        bytes += readYears(folder, bench::ref::code(i), 2025, 2025);
    return bytes;
}

// March 2025 for 1,000 employees with a year each.
void BM_MonthlyAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = bench::ref::oneYear();
    for (auto _ : state) {
        orv::MonthlyResult r = orv::buildMonthlySummary(folder, 2025, 3, bench::ref::now());
        if (!r.status || r.rows.size() != size_t(n) || r.rows.front().totals.minutes.worked == 0)
            state.SkipWithError("monthly");
        benchmark::DoNotOptimize(r.rows.data());
    }
}
BENCHMARK(BM_MonthlyAll)->Arg(bench::ref::OneYearEmployees)->Unit(benchmark::kMillisecond);

void BM_RawReadMonthlyAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = bench::ref::oneYear();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = readMonthly(folder, n, 1);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadMonthlyAll)->Arg(bench::ref::OneYearEmployees)->Unit(benchmark::kMillisecond);

// 200,000 cards, mostly former employees; 2,000 with a year of attendance. The
// summary lists those and the contracts in force.
void BM_MonthlyCards(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = bench::ref::cards();
    const size_t listed = size_t(n / bench::ref::CardsEvery + (n + 398) / 400 + ((n - 1) % 400 != 1));
    for (auto _ : state) {
        orv::MonthlyResult r = orv::buildMonthlySummary(folder, 2025, 3, bench::ref::now());
        if (!r.status || r.rows.size() != listed || r.total.minutes.worked == 0)
            state.SkipWithError("monthly cards");
        benchmark::DoNotOptimize(r.rows.data());
    }
}
BENCHMARK(BM_MonthlyCards)->Arg(bench::ref::Cards)->Unit(benchmark::kMillisecond);

void BM_RawReadMonthlyCards(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = bench::ref::cards();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = readMonthly(folder, n, bench::ref::CardsEvery);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadMonthlyCards)->Arg(bench::ref::Cards)->Unit(benchmark::kMillisecond);

} // namespace
