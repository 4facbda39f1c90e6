#include "TableFile.h"

#include "AtomicFile.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace orv {

namespace {

qint64 wholeMinutes(qint64 seconds) { return seconds < 0 ? 0 : seconds / 60; }

QString hoursMinutes(qint64 seconds)
{
    const qint64 m = wholeMinutes(seconds);
    return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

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
        return hoursMinutes(c.value);
    case TableCell::Kind::Decimal:
        return QString::number(c.decimal, 'f', 2).replace(u'.', u',');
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

Status writeTableXlsx(const QString& path, const Table& table)
{
    const Xlsx& x = xlsx();
    if (!x.loaded)
        return {IoError::CannotWrite, QStringLiteral(ORVALIS_XLSXWRITER_SONAME " could not be loaded")};
    AtomicReplace file(path);
    if (Status st = file.open(); !st)
        return st;
    const QByteArray temp = QFile::encodeName(file.descriptorPath());
    const QByteArray tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    // The library's own scratch files go beside the file, not to a shared /tmp.
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = x.workbook_new_opt(temp.constData(), &options);
    if (!book)
        return {IoError::CannotCreate, QStringLiteral("workbook")};
    const QByteArray sheetName = table.sheet.toUtf8();
    lxw_worksheet* sheet = x.workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    lxw_format* bold = x.workbook_add_format(book);
    x.format_set_bold(bold);
    lxw_format* text = x.workbook_add_format(book);
    x.format_set_num_format(text, "@");
    lxw_format* duration = x.workbook_add_format(book);
    x.format_set_num_format(duration, "[h]:mm");
    lxw_format* decimal = x.workbook_add_format(book);
    x.format_set_num_format(decimal, "0.00");

    lxw_error failed = LXW_NO_ERROR;
    const auto check = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR)
            failed = e;
    };
    if (!sheet)
        failed = LXW_ERROR_MEMORY_MALLOC_FAILED; // an invalid sheet name never gets here: the names are ours
    for (size_t c = 0; sheet && c < table.columns.size(); ++c) {
        const auto col = lxw_col_t(c);
        check(x.worksheet_set_column(sheet, col, col, table.columns[c].width, nullptr));
        check(x.worksheet_write_string(sheet, 0, col, table.columns[c].title.toUtf8().constData(), bold));
    }
    if (sheet)
        x.worksheet_freeze_panes(sheet, 1, 0);
    for (size_t r = 0; sheet && r < table.rows.size(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            const TableCell& cell = table.rows[r][c];
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            case TableCell::Kind::Text:
                // Always a string cell: "=1+1" and "00123" stay as typed.
                check(cell.text.isEmpty()
                          ? x.worksheet_write_blank(sheet, row, col, text)
                          : x.worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), text));
                break;
            case TableCell::Kind::Integer:
                check(x.worksheet_write_number(sheet, row, col, double(cell.value), nullptr));
                break;
            case TableCell::Kind::Duration:
                check(x.worksheet_write_number(sheet, row, col, double(wholeMinutes(cell.value)) / 1440.0, duration));
                break;
            case TableCell::Kind::Decimal:
                check(x.worksheet_write_number(sheet, row, col, cell.decimal, decimal));
                break;
            }
        }
    }
    const lxw_error closed = x.workbook_close(book); // frees the workbook whatever happens
    if (failed != LXW_NO_ERROR)
        return {IoError::CannotWrite, QString::fromLatin1(x.lxw_strerror(failed))};
    if (closed != LXW_NO_ERROR)
        return {IoError::CannotWrite, QString::fromLatin1(x.lxw_strerror(closed))};
    return file.commit();
}

} // namespace orv
