// The attendance summaries at 100,000 operations: the summary over a whole
// year (every line built) against reading the file raw, and the export click
// against writing the same number of bytes raw.
#include "BenchData.h"
#include "archives/AttendanceArchive.h"
#include "summaries/SummaryRules.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString CF = QStringLiteral("RSSMRA80A01H501U");

void BM_Summary(benchmark::State& state)
{
    const QString folder = bench::attendanceFolder(int(state.range(0)));
    for (auto _ : state) {
        orv::SummaryResult r = orv::buildSummary(folder, CF, u"2025", u"01/01/2025", u"31/12/2025");
        if (!r.status || r.lines.size() != state.range(0))
            state.SkipWithError("summary");
        benchmark::DoNotOptimize(r.lines.at(0).data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(bench::attendancePath(int(state.range(0)))).size());
}
BENCHMARK(BM_Summary)->Arg(100000)->Unit(benchmark::kMillisecond);

// Filling the export window's grid from the file (when the window opens).
void BM_AttendanceGrid(benchmark::State& state)
{
    const QString folder = bench::attendanceFolder(int(state.range(0)));
    orv::AttendanceGrid grid;
    for (auto _ : state) {
        if (!orv::loadAttendanceGrid(folder, CF, u"2025", grid))
            state.SkipWithError("read");
        benchmark::DoNotOptimize(grid.records.data());
    }
}
BENCHMARK(BM_AttendanceGrid)->Arg(100000)->Unit(benchmark::kMillisecond);

const orv::AttendanceGrid& grid(int n)
{
    static orv::AttendanceGrid g;
    if (g.records.empty() && !orv::loadAttendanceGrid(bench::attendanceFolder(n), CF, u"2025", g))
        g = {};
    return g;
}

// The export click: the grid to "Presenze.xls".
void BM_AttendanceExport(benchmark::State& state)
{
    const auto& g = grid(int(state.range(0)));
    const QString out = bench::folder() + QStringLiteral("Presenze.xls");
    for (auto _ : state)
        if (!orv::writeAttendanceExport(out, g))
            state.SkipWithError("write");
    state.SetBytesProcessed(state.iterations() * QFile(out).size());
}
BENCHMARK(BM_AttendanceExport)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor for the export: as many bytes as it writes, written raw.
void BM_RawWriteAttendanceExport(benchmark::State& state)
{
    const QString doc = bench::folder() + QStringLiteral("Presenze_size.xls");
    if (!QFile::exists(doc) && !orv::writeAttendanceExport(doc, grid(int(state.range(0)))))
        state.SkipWithError("write");
    const qint64 bytes = QFile(doc).size();
    const QString out = bench::folder() + QStringLiteral("raw_presenze.bin");
    for (auto _ : state)
        bench::rawWrite(out, bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawWriteAttendanceExport)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
