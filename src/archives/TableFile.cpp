#include "TableFile.h"

#include "AtomicFile.h"
#include "Minutes.h"
#include "XlsxStream.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace orv {

namespace {

qint64 wholeMinutes(qint64 seconds) { return seconds < 0 ? 0 : seconds / 60; }

QString csvText(const QString& text)
{
    QString t = text;
    // A spreadsheet would run these as formulas.
    if (!t.isEmpty() && (t[0] == u'=' || t[0] == u'+' || t[0] == u'-' || t[0] == u'@'))
        t.prepend(u'\'');
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

QString csvCell(const TableCell& c)
{
    switch (c.kind) {
    case TableCell::Kind::Text:
        return csvText(c.text);
    case TableCell::Kind::Integer:
        return QString::number(c.value);
    case TableCell::Kind::Duration:
        return durationText(wholeMinutes(c.value));
    case TableCell::Kind::Decimal:
        return QString::number(c.decimal, 'f', 2).replace(u'.', u',');
    case TableCell::Kind::Date:
        return QDate::fromJulianDay(c.value).toString(QStringLiteral("dd/MM/yyyy"));
    case TableCell::Kind::Time:
        return QTime(0, 0).addSecs(int(c.value)).toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

// The functions of libxlsxwriter this writer calls, looked up when the first XLSX export runs
// (the library is not linked: see src/archives/CMakeLists.txt).
// clang-format off
#define ORV_XLSX_FUNCTIONS(X)                                                                                          \
    X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close) X(format_set_bold)          \
    X(format_set_num_format) X(worksheet_set_column) X(worksheet_freeze_panes) X(worksheet_write_string)              \
    X(worksheet_write_blank) X(worksheet_write_number) X(lxw_strerror)
// clang-format on

struct Xlsx {
#define ORV_XLSX_MEMBER(f) decltype(&::f) f = nullptr;
    ORV_XLSX_FUNCTIONS(ORV_XLSX_MEMBER)
#undef ORV_XLSX_MEMBER
    bool loaded = false;
};

const Xlsx& xlsx()
{
    static const Xlsx lib = [] {
        Xlsx x;
        void* handle = dlopen(ORVALIS_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return x;
        bool all = true;
#define ORV_XLSX_LOAD(f)                                                                                               \
    x.f = reinterpret_cast<decltype(&::f)>(dlsym(handle, #f));                                                         \
    all = all && x.f;
        ORV_XLSX_FUNCTIONS(ORV_XLSX_LOAD)
#undef ORV_XLSX_LOAD
        x.loaded = all;
        return x;
    }();
    return lib;
}

} // namespace

QByteArray tableCsv(const Table& table)
{
    QString out;
    const auto row = [&out](const QStringList& cells) {
        out += cells.join(u';');
        out += QStringLiteral("\r\n");
    };
    QStringList head;
    for (const TableColumn& c : table.columns)
        head << csvText(c.title);
    row(head);
    for (const auto& r : table.rows) {
        QStringList cells;
        for (const TableCell& c : r)
            cells << csvCell(c);
        row(cells);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

Status writeTableCsv(const QString& path, const Table& table) { return replaceFile(path, tableCsv(table)); }

struct XlsxTableWriter::Impl {
    explicit Impl(const QString& path) : file(path) {}
    std::unique_ptr<XlsxSheetStream> stream; // Rows::Many; the rest is libxlsxwriter's, for Rows::Few
    const Xlsx* lib = nullptr;
    AtomicReplace file;
    QByteArray name; // the temporary, as the library opens it
    QByteArray tmpdir;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format *bold = nullptr, *text = nullptr, *duration = nullptr, *decimal = nullptr, *date = nullptr,
               *time = nullptr;
    lxw_row_t row = 0;
    Status status; // the first failure; nothing is written after it

    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && status)
            status = {IoError::CannotWrite, QString::fromLatin1(lib->lxw_strerror(e))};
    }
};

XlsxTableWriter::XlsxTableWriter(const QString& path, const QString& sheetName, std::span<const TableColumn> columns,
                                 Rows rows)
    : d(std::make_unique<Impl>(path))
{
    if (rows == Rows::Many) {
        d->stream = std::make_unique<XlsxSheetStream>(path, sheetName, columns);
        return;
    }
    d->lib = &xlsx();
    if (!d->lib->loaded) {
        d->status = {IoError::CannotWrite, QStringLiteral(ORVALIS_XLSXWRITER_SONAME " could not be loaded")};
        return;
    }
    d->status = d->file.open();
    if (!d->status)
        return;
    const Xlsx& x = *d->lib;
    d->name = QFile::encodeName(d->file.descriptorPath());
    d->tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    // The library's own scratch files go beside the file, not to a shared /tmp.
    lxw_workbook_options options{};
    options.tmpdir = d->tmpdir.data();
    d->book = x.workbook_new_opt(d->name.constData(), &options);
    if (!d->book) {
        d->status = {IoError::CannotCreate, QStringLiteral("workbook")};
        return;
    }
    const QByteArray sheet = sheetName.toUtf8();
    d->sheet = x.workbook_add_worksheet(d->book, sheet.isEmpty() ? nullptr : sheet.constData());
    d->bold = x.workbook_add_format(d->book);
    x.format_set_bold(d->bold);
    d->text = x.workbook_add_format(d->book);
    x.format_set_num_format(d->text, "@");
    d->duration = x.workbook_add_format(d->book);
    x.format_set_num_format(d->duration, "[h]:mm");
    d->decimal = x.workbook_add_format(d->book);
    x.format_set_num_format(d->decimal, "0.00");
    d->date = x.workbook_add_format(d->book);
    x.format_set_num_format(d->date, "dd/mm/yyyy");
    d->time = x.workbook_add_format(d->book);
    x.format_set_num_format(d->time, "hh:mm:ss");
    if (!d->sheet) {
        d->status = {IoError::CannotWrite, QStringLiteral("worksheet")}; // the names are ours: never invalid
        return;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto col = lxw_col_t(c);
        d->check(x.worksheet_set_column(d->sheet, col, col, columns[c].width, nullptr));
        d->check(x.worksheet_write_string(d->sheet, 0, col, columns[c].title.toUtf8().constData(), d->bold));
    }
    x.worksheet_freeze_panes(d->sheet, 1, 0);
    d->row = 1;
}

XlsxTableWriter::~XlsxTableWriter()
{
    if (d->book)
        d->lib->workbook_close(d->book); // frees it; the uncommitted temporary goes with `file`
}

void XlsxTableWriter::addRow(std::span<const TableCell> cells)
{
    if (d->stream) {
        d->stream->addRow(cells);
        return;
    }
    if (!d->status || !d->sheet)
        return;
    const Xlsx& x = *d->lib;
    const lxw_row_t row = d->row++;
    // Excel counts days from 30 December 1899.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    for (size_t c = 0; c < cells.size(); ++c) {
        const TableCell& cell = cells[c];
        const auto col = lxw_col_t(c);
        switch (cell.kind) {
        case TableCell::Kind::Text:
            // Always a string cell: "=1+1" and "00123" stay as typed.
            d->check(cell.text.isEmpty()
                         ? x.worksheet_write_blank(d->sheet, row, col, d->text)
                         : x.worksheet_write_string(d->sheet, row, col, cell.text.toUtf8().constData(), d->text));
            break;
        case TableCell::Kind::Integer:
            d->check(x.worksheet_write_number(d->sheet, row, col, double(cell.value), nullptr));
            break;
        case TableCell::Kind::Duration:
            d->check(
                x.worksheet_write_number(d->sheet, row, col, double(wholeMinutes(cell.value)) / 1440.0, d->duration));
            break;
        case TableCell::Kind::Decimal:
            d->check(x.worksheet_write_number(d->sheet, row, col, cell.decimal, d->decimal));
            break;
        case TableCell::Kind::Date:
            d->check(x.worksheet_write_number(d->sheet, row, col, double(cell.value - epoch), d->date));
            break;
        case TableCell::Kind::Time:
            d->check(x.worksheet_write_number(d->sheet, row, col, double(cell.value) / 86400.0, d->time));
            break;
        }
    }
}

Status XlsxTableWriter::finish()
{
    if (d->stream)
        return d->stream->finish();
    if (!d->book)
        return d->status;
    const lxw_error closed = d->lib->workbook_close(d->book); // frees the workbook whatever happens
    d->book = nullptr;
    if (!d->status)
        return d->status;
    if (closed != LXW_NO_ERROR)
        return {IoError::CannotWrite, QString::fromLatin1(d->lib->lxw_strerror(closed))};
    return d->file.commit();
}

Status writeTableXlsx(const QString& path, const Table& table)
{
    XlsxTableWriter w(path, table.sheet, table.columns, XlsxTableWriter::Rows::Few);
    for (const auto& r : table.rows)
        w.addRow(r);
    return w.finish();
}

} // namespace orv
