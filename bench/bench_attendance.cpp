// The clock-in: the password lookup against the raw read of the same archive
// (BM_RawRead), and one appended, synced operation against appending and
// syncing one record's bytes (BM_RawWrite316).
#include "BenchData.h"

#include "attendance/ClockIn.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The lookup that matches the last card of the archive, as the clock-in does it.
void BM_ClockInLookup(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString path = bench::employeeArchive(n);
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    const QString password = bench::makeCard(n - 1).Password();
    for (auto _ : state) {
        const orv::LookupResult r = orv::lookupPassword(folder, password);
        if (r.outcome != orv::LookupOutcome::Found)
            state.SkipWithError("no match");
        benchmark::DoNotOptimize(r.who.cognome.constData());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_ClockInLookup)->Arg(100000)->Unit(benchmark::kMillisecond);

// One save of the entry screen on a file that already holds 10,000 operations:
// form the name, open, lock, append one record, close. A private copy of the
// file is used so the shared one keeps its size; it grows by one record per
// iteration, which does not change the cost of an append.
void BM_AttendanceAppend(benchmark::State& state)
{
    const QString folder = bench::folder() + QStringLiteral("append/");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("RSSMRA80A01H501U_2025.rpd");
    QFile::remove(file);
    QFile::copy(bench::attendancePath(10000), file);

    orv::Operation op;
    op.who = {QStringLiteral("Rossi"),       QStringLiteral("Mario"),      QStringLiteral("RSSMRA80A01H501U"),
              QStringLiteral("333 1234567"), QStringLiteral("01/02/2020"), QStringLiteral("31/12/2027")};
    op.operazione = QStringLiteral("INGRESSO");
    op.mensa = QStringLiteral("No");
    op.attivita = QStringLiteral("Magazzino");
    op.note = QStringLiteral("Rientro anticipato");
    op.when = orv::stampOf(QDateTime(QDate(2025, 6, 3), QTime(8, 1, 2)));
    for (auto _ : state) {
        if (orv::saveOperation(folder, op) != orv::SaveOutcome::Saved)
            state.SkipWithError("append");
    }
    QFile::remove(file);
}
BENCHMARK(BM_AttendanceAppend)->Unit(benchmark::kMicrosecond);

// The floor of the append: 316 bytes added to the end of a file and synced,
// with the bare system calls, as a clock-in must be before it is confirmed.
void BM_RawWrite316(benchmark::State& state)
{
    const QByteArray file = QFile::encodeName(bench::folder() + QStringLiteral("raw316.bin"));
    const QByteArray record(316, 'x');
    ::unlink(file.constData());
    QFile::copy(bench::attendancePath(10000), QFile::decodeName(file));
    for (auto _ : state) {
        const int fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0 || ::write(fd, record.constData(), size_t(record.size())) != record.size() || ::fdatasync(fd) != 0)
            state.SkipWithError("write");
        ::close(fd);
    }
    ::unlink(file.constData());
}
BENCHMARK(BM_RawWrite316)->Unit(benchmark::kMicrosecond);

} // namespace
