#include "TableFile.h"

#include "AtomicFile.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>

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
    case TableCell::Kind::Text: return csvText(c.text);
    case TableCell::Kind::Integer: return QString::number(c.value);
    case TableCell::Kind::Duration: return hoursMinutes(c.value);
    case TableCell::Kind::Decimal: return QString::number(c.decimal, 'f', 2).replace(u'.', u',');
    }
    return {};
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
    AtomicReplace file(path);
    if (Status st = file.open(); !st)
        return st;
    const QByteArray temp = QFile::encodeName(file.tempPath());
    const QByteArray tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    // The library's own scratch files go beside the file, not to a shared /tmp.
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(temp.constData(), &options);
    if (!book)
        return {IoError::CannotCreate, QStringLiteral("workbook")};
    const QByteArray sheetName = table.sheet.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* duration = workbook_add_format(book);
    format_set_num_format(duration, "[h]:mm");
    lxw_format* decimal = workbook_add_format(book);
    format_set_num_format(decimal, "0.00");

    lxw_error failed = LXW_NO_ERROR;
    const auto check = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR)
            failed = e;
    };
    if (!sheet)
        failed = LXW_ERROR_MEMORY_MALLOC_FAILED; // an invalid sheet name never gets here: the names are ours
    for (size_t c = 0; sheet && c < table.columns.size(); ++c) {
        const auto col = lxw_col_t(c);
        check(worksheet_set_column(sheet, col, col, table.columns[c].width, nullptr));
        check(worksheet_write_string(sheet, 0, col, table.columns[c].title.toUtf8().constData(), bold));
    }
    if (sheet)
        worksheet_freeze_panes(sheet, 1, 0);
    for (size_t r = 0; sheet && r < table.rows.size(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            const TableCell& cell = table.rows[r][c];
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            case TableCell::Kind::Text:
                // Always a string cell: "=1+1" and "00123" stay as typed.
                check(cell.text.isEmpty() ? worksheet_write_blank(sheet, row, col, text)
                                          : worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(),
                                                                   text));
                break;
            case TableCell::Kind::Integer:
                check(worksheet_write_number(sheet, row, col, double(cell.value), nullptr));
                break;
            case TableCell::Kind::Duration:
                check(worksheet_write_number(sheet, row, col, double(wholeMinutes(cell.value)) / 1440.0, duration));
                break;
            case TableCell::Kind::Decimal:
                check(worksheet_write_number(sheet, row, col, cell.decimal, decimal));
                break;
            }
        }
    }
    const lxw_error closed = workbook_close(book); // frees the workbook whatever happens
    if (failed != LXW_NO_ERROR)
        return {IoError::CannotWrite, QString::fromLatin1(lxw_strerror(failed))};
    if (closed != LXW_NO_ERROR)
        return {IoError::CannotWrite, QString::fromLatin1(lxw_strerror(closed))};
    return file.commit();
}

} // namespace orv
