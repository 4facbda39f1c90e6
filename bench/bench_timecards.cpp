// Worked hours: a whole year's timecard of 100,000 operations against reading
// the same file raw, and the monthly summary of 1,000 employees (the archive
// scan included) against reading the archive and their files raw.
#include "BenchData.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"
#include "summaries/Timecards.h"
#include "summaries/WorkedHours.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QDateTime Now(QDate(2026, 1, 15), QTime(9, 0));

// Reading and pairing a year's file as terminals append it (days in time order, one in twenty from two terminals).
void BM_Timecard(benchmark::State& state)
{
    const QString folder = bench::attendanceFolder(int(state.range(0)));
    for (auto _ : state) {
        orv::TimecardResult r =
            orv::readTimecard(folder, u"RSSMRA80A01H501U", QDate(2025, 1, 1), QDate(2025, 12, 31), Now);
        if (!r.status || r.card.days.size() != 365)
            state.SkipWithError("timecard");
        benchmark::DoNotOptimize(r.card.totals.worked);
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
        orv::Timecard card = orv::pairWorkedHours(ops, QDate(2025, 1, 1), QDate(2025, 12, 31), orv::clockSeconds(Now));
        benchmark::DoNotOptimize(card.totals.worked);
    }
}
BENCHMARK(BM_Pairing)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int OpsEach = 500;

QString monthlyCode(int i) { return QStringLiteral("RSSMRA%1H501U").arg(i, 5, 10, QLatin1Char('0')); }

// n cards, each with a 2025 file of 500 operations: an entry and an exit on
// 250 working days spread over the year.
QString monthlyFolder(int n)
{
    const QString dir = bench::folder() + QStringLiteral("monthly%1/").arg(n);
    if (QFile::exists(dir + QLatin1String(orv::EmployeeArchive::FileName)))
        return dir;
    QDir().mkpath(dir);
    QByteArray cards;
    for (int i = 0; i < n; ++i) {
        orv::EmployeeRecord card = bench::makeCard(i);
        card.set(orv::Emp::CodFisc, monthlyCode(i));
        cards.append(card.data(), orv::EmployeeRecord::Size);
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
    QFile f(dir + QLatin1String(orv::EmployeeArchive::FileName));
    f.open(QIODevice::WriteOnly);
    f.write(cards);
    return dir;
}

void BM_MonthlyAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = monthlyFolder(n);
    for (auto _ : state) {
        orv::MonthlyResult r = orv::buildMonthlySummary(folder, 2025, 3, Now);
        if (!r.status || r.rows.size() != size_t(n) || r.rows.front().totals.worked == 0)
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
    QStringList paths{folder + QLatin1String(orv::EmployeeArchive::FileName)};
    for (int i = 0; i < n; ++i)
        paths << folder + monthlyCode(i) + QStringLiteral("_2025.rpd");
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& p : paths)
            bytes += bench::rawRead(p);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawReadMonthlyAll)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
