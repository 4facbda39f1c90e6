// The employee search at scale, against BM_RawRead of the same archive, and
// the archive export clicks (.xls and .xlsx) against writing as many bytes durably.
#include "BenchData.h"

#include "archives/EmployeeArchive.h"
#include "registry/EmployeeSearch.h"
#include "registry/ExportGrid.h"

#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>
#ifdef ORVALIS_BENCH_LIBXLSXWRITER
#include <xlsxwriter.h>
#endif

#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>
#include <zlib.h>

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

// The sheet's XML of that workbook, unpacked once: what the floor below deflates.
const QByteArray& sheetXml(int n)
{
    static std::map<int, QByteArray> sheets;
    QByteArray& xml = sheets[n];
    if (xml.isEmpty()) {
        const QString doc = bench::folder() + QStringLiteral("Dipendenti_sheet.xlsx");
        if (!orv::writeEmployeeExportXlsx(doc, exportGrid(n)))
            std::abort();
        QFile f(doc);
        f.open(QIODevice::ReadOnly);
        const QByteArray zip = f.readAll();
        // Our parts in order, each behind its local header with its sizes filled in.
        for (qsizetype at = 0;
             at + 30 <= zip.size() && qFromLittleEndian<quint32>(zip.constData() + at) == 0x04034b50;) {
            const auto u16 = [&](qsizetype o) {
                return qsizetype(qFromLittleEndian<quint16>(zip.constData() + at + o));
            };
            const auto u32 = [&](qsizetype o) {
                return qsizetype(qFromLittleEndian<quint32>(zip.constData() + at + o));
            };
            const qsizetype data = at + 30 + u16(26) + u16(28);
            if (zip.mid(at + 30, u16(26)) == "xl/worksheets/sheet1.xml") {
                xml.resize(u32(22));
                z_stream z{};
                inflateInit2(&z, -15);
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
                z.avail_in = uInt(u32(18));
                z.next_out = reinterpret_cast<Bytef*>(xml.data());
                z.avail_out = uInt(xml.size());
                if (inflate(&z, Z_FINISH) != Z_STREAM_END)
                    std::abort();
                inflateEnd(&z);
                break;
            }
            at = data + u32(18);
        }
        if (xml.isEmpty())
            std::abort();
    }
    return xml;
}

// The floor of the XLSX export: the same sheet's bytes deflated in memory with
// the same library and level, a megabyte at a time as the writer hands them
// over, and the result written, synced and renamed.
void BM_DeflateEmployeeXlsx(benchmark::State& state)
{
    const QByteArray& xml = sheetXml(int(state.range(0)));
    const QByteArray target = QFile::encodeName(bench::folder() + QStringLiteral("deflated.xlsx"));
    const QByteArray temp = target + ".tmp";
    std::vector<char> out(256 << 10);
    qint64 written = 0;
    for (auto _ : state) {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(temp.constData(), "wb"), &std::fclose);
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        written = 0;
        for (qsizetype at = 0; at < xml.size();) {
            const qsizetype n = std::min<qsizetype>(xml.size() - at, 1 << 20);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.constData() + at));
            z.avail_in = uInt(n);
            at += n;
            const int flush = at == xml.size() ? Z_FINISH : Z_NO_FLUSH;
            do {
                z.next_out = reinterpret_cast<Bytef*>(out.data());
                z.avail_out = uInt(out.size());
                deflate(&z, flush);
                const size_t have = out.size() - z.avail_out;
                std::fwrite(out.data(), 1, have, f.get());
                written += qint64(have);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        std::fflush(f.get());
        ::fsync(::fileno(f.get()));
        f.reset();
        std::rename(temp.constData(), target.constData());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
    state.counters["deflated"] = double(written);
}
BENCHMARK(BM_DeflateEmployeeXlsx)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef ORVALIS_BENCH_LIBXLSXWRITER
// The same workbook as libxlsxwriter writes it (shared strings, its own
// compression): the size the streamed file is held to. Only here: the program
// writes every workbook through its own streaming writer.
void BM_LibxlsxwriterEmployeeXlsx(benchmark::State& state)
{
    const auto& grid = exportGrid(int(state.range(0)));
    const QString out = bench::folder() + QStringLiteral("Dipendenti_libxlsxwriter.xlsx");
    const QString ours = bench::folder() + QStringLiteral("Dipendenti.xlsx");
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(QFile::encodeName(out).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int c = 0; c < grid.columnCount(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c),
                                   grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8().constData(),
                                   nullptr);
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c) {
                const QByteArray text = grid.data(grid.index(r, c), Qt::DisplayRole).toString().toUtf8();
                if (!text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), text.constData(), nullptr);
            }
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("write");
    }
    if (!QFile::exists(ours) && !orv::writeEmployeeExportXlsx(ours, grid))
        state.SkipWithError("write");
    state.counters["bytes"] = double(QFile(out).size());
    state.counters["ours/libxlsxwriter"] = double(QFile(ours).size()) / double(QFile(out).size());
}
BENCHMARK(BM_LibxlsxwriterEmployeeXlsx)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace
