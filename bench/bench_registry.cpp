// The employee search at scale, against BM_RawRead of the same archive.
#include "BenchData.h"

#include "registry/EmployeeSearch.h"

#include <QStringList>
#include <benchmark/benchmark.h>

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

} // namespace
