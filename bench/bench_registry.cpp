// The employee search at scale, against BM_RawRead of the same archive, and
// the archive export clicks (.xls and .xlsx) against writing as many bytes durably.
#include "BenchData.h"

#include "archives/EmployeeArchive.h"
#include "registry/EmployeeSearch.h"
#include "registry/ExportGrid.h"

#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

namespace {

QString archiveFolder(int n)
{
    const QString path = bench::employeeArchive(n);
    return path.left(path.lastIndexOf(u'/') + 1);
}

// One surname criterion that about 1% of the cards match; lines built for the matches.
void BM_Search(benchmark::State& state)
{
    const QString folder = archiveFolder(int(state.range(0)));
    QStringList criteria(orv::SearchFieldCount);
    criteria[0] = QStringLiteral("rossi");
    const orv::EmployeeSearch search(criteria);
    qsizetype found = 0;
    for (auto _ : state) {
        QStringList lines;
        if (!orv::searchArchive(folder, search, lines))
            state.SkipWithError("search");
        found = lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_Search)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// No criteria: every card listed, every line built, the list sorted.
void BM_SearchAll(benchmark::State& state)
{
    const QString folder = archiveFolder(int(state.range(0)));
    const orv::EmployeeSearch search(QStringList(orv::SearchFieldCount));
    for (auto _ : state) {
        QStringList lines;
        if (!orv::searchArchive(folder, search, lines))
            state.SkipWithError("search");
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_SearchAll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The export window's grid, filled from the archive as the window does when it opens.
const orv::ExportGridModel& exportGrid(int n)
{
    static std::map<int, std::unique_ptr<orv::ExportGridModel>> grids;
    auto& g = grids[n];
    if (!g) {
        g = std::make_unique<orv::ExportGridModel>();
        std::vector<orv::ExportGridModel::PackedRow> rows;
        orv::EmployeeArchive a(archiveFolder(n));
        const bool read = a.open() && a.scan([&](const orv::EmployeeView& card, qint64) {
            rows.push_back(orv::ExportGridModel::packCard(card));
            return true;
        });
        if (!read)
            std::abort(); // a benchmark over a missing archive would measure nothing
        g->setCards(std::move(rows));
    }
    return *g;
}

// The export click: the grid's rows to "Dipendenti.xls".
void BM_SpreadsheetWrite(benchmark::State& state)
{
    const auto& grid = exportGrid(int(state.range(0)));
    const QString out = bench::folder() + QStringLiteral("Dipendenti.xls");
    for (auto _ : state)
        if (!orv::writeEmployeeExport(out, grid))
            state.SkipWithError("write");
    state.SetBytesProcessed(state.iterations() * QFile(out).size());
}
BENCHMARK(BM_SpreadsheetWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of the export: as many bytes as it writes, written and replaced durably.
void BM_RawWrite(benchmark::State& state)
{
    const QString doc = bench::folder() + QStringLiteral("Dipendenti_size.xls");
    if (!QFile::exists(doc) && !orv::writeEmployeeExport(doc, exportGrid(int(state.range(0)))))
        state.SkipWithError("write");
    const qint64 bytes = QFile(doc).size();
    const QString out = bench::folder() + QStringLiteral("raw.bin");
    for (auto _ : state)
        bench::rawWrite(out, bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

// The XLSX export: the grid's rows to "Dipendenti.xlsx", compressed as the format requires.
void BM_EmployeeXlsx(benchmark::State& state)
{
    const auto& grid = exportGrid(int(state.range(0)));
    const QString out = bench::folder() + QStringLiteral("Dipendenti.xlsx");
    for (auto _ : state)
        if (!orv::writeEmployeeExportXlsx(out, grid))
            state.SkipWithError("write");
    state.SetBytesProcessed(state.iterations() * QFile(out).size());
}
BENCHMARK(BM_EmployeeXlsx)->Arg(100000)->Unit(benchmark::kMillisecond);

// Its floor: the same workbook's bytes written, synced and renamed.
void BM_RawWriteEmployeeXlsx(benchmark::State& state)
{
    const QString doc = bench::folder() + QStringLiteral("Dipendenti_size.xlsx");
    if (!QFile::exists(doc) && !orv::writeEmployeeExportXlsx(doc, exportGrid(int(state.range(0)))))
        state.SkipWithError("write");
    const qint64 bytes = QFile(doc).size();
    const QString out = bench::folder() + QStringLiteral("raw.xlsx");
    for (auto _ : state)
        bench::rawWrite(out, bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawWriteEmployeeXlsx)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
