// Archive floors and the archive benchmarks. Every ratio is read against the
// raw-I/O floor of the same bytes in the same run.
#include "BenchData.h"

#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Peak resident memory since the last reset, in KiB (Linux: clear_refs 5 resets VmHWM).
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
long statusKib(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string k;
    long v = 0;
    while (f >> k) {
        if (k == key) {
            f >> v;
            return v;
        }
        f.ignore(1 << 12, '\n');
    }
    return 0;
}

void BM_RawRead(benchmark::State& state)
{
    const QString path = bench::employeeArchive(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::rawRead(path));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_RawRead)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Opening the archive and looking for a password that no card holds.
void BM_EmployeeScan(benchmark::State& state)
{
    const QString path = bench::employeeArchive(int(state.range(0)));
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    const QByteArray key("19991231235959");
    long growth = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKib("VmRSS:");
        orv::EmployeeArchive a(folder);
        if (!a.open())
            state.SkipWithError("open");
        qint64 found = -1;
        if (!a.scan([&](const orv::EmployeeView& v, qint64 pos) {
                if (v.bytes(orv::Emp::Password) == key)
                    found = pos;
                return true;
            }))
            state.SkipWithError("scan");
        a.close();
        benchmark::DoNotOptimize(found);
        growth = std::max(growth, statusKib("VmHWM:") - before);
    }
    state.counters["peak_growth_KiB"] = double(growth);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_EmployeeScan)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RawReadAttendance(benchmark::State& state)
{
    const QString path = bench::attendancePath(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::rawRead(path));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_RawReadAttendance)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AttendanceReadAll(benchmark::State& state)
{
    const QString folder = bench::attendanceFolder(int(state.range(0)));
    std::vector<orv::AttendanceRecord> all; // a window reuses its buffer from one summary to the next
    for (auto _ : state) {
        orv::AttendanceArchive a(folder, u"RSSMRA80A01H501U", u"2025");
        if (!a.open())
            state.SkipWithError("open");
        if (!a.readAll(all))
            state.SkipWithError("read");
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_AttendanceReadAll)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
