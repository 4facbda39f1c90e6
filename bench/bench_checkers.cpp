// One check per iteration on a typical value of each kind; the checks run
// once per click, so these only guard against an accidental slow path.
#include "checkers/CheckCF.h"
#include "checkers/CheckCarta.h"
#include "checkers/CheckIBAN.h"
#include "checkers/CheckPIVA.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

void BM_CheckPIVAAndOffice(benchmark::State& state)
{
    const QString number = QStringLiteral("12345671205");
    for (auto _ : state) {
        bool ok = orv::CheckPIVA(number);
        QString office = orv::UfficioIva(orv::MidStr(number, 8, 3));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(office.constData());
    }
}
BENCHMARK(BM_CheckPIVAAndOffice);

void BM_CheckCF(benchmark::State& state)
{
    const QString code = QStringLiteral("RSSMRA85T10A562S");
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::CheckCF(code));
}
BENCHMARK(BM_CheckCF);

void BM_CheckCarta(benchmark::State& state)
{
    const QString number = QStringLiteral("4000-0000-0000-0002");
    for (auto _ : state) {
        orv::CardVerdict v = orv::CheckCarta(number);
        benchmark::DoNotOptimize(v.brand.constData());
    }
}
BENCHMARK(BM_CheckCarta);

void BM_CheckIBAN(benchmark::State& state)
{
    const QString iban = QStringLiteral("IT77A0123456789000000000001");
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::CheckIBAN(iban));
}
BENCHMARK(BM_CheckIBAN);

} // namespace
