/*
 * Helpers shared by the hours windows: they build read-only, single-selection tables from a column
 * list, fill them, grow rows whose text wraps, search rows for a key and export a Table to a CSV
 * or XLSX file the user picks. makeHoursTable sets the columns through setHoursColumns.
 * setHoursRows fills cells aligned per column, and fitRowsToText then sizes each row against those
 * same design widths. findInHoursTable joins each row's cells into one line and searches the lines
 * through findHoursRow, with lastKey kept by the caller from one search to the next.
 */
#include "HoursWidgets.h"

#include "SummaryRules.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Fonts.h"
#include "platform/Misc.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace orv {

QTableWidget* makeHoursTable(QWidget* parent, const QString& name, const QRect& place,
                             const QList<HoursColumn>& columns)
{
    auto* t = new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(name);
    t->setGeometry(place);
    t->setFont(appFont(QStringLiteral("Verdana"), 10));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false); // arrows move in the table, Tab leaves it for the next control
    t->setAlternatingRowColors(true);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setFont(appFont(QStringLiteral("Verdana"), 10, true));
    t->horizontalHeader()->setStretchLastSection(true);
    // The one-line row height is the font height plus 8 pixels. fitRowsToText uses this default as
    // its one-line baseline.
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(t->font()).height() + 8);
    setHoursColumns(t, columns);
    return t;
}

void setHoursColumns(QTableWidget* table, const QList<HoursColumn>& columns)
{
    // The count is set before the headers, so a shorter column list drops the extra columns and
    // their header items.
    table->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf16(columns[c].title)));
        table->setColumnWidth(c, columns[c].width);
    }
}

void setHoursRows(QTableWidget* table, const QList<HoursColumn>& columns, const QList<QStringList>& rows)
{
    // clearContents deletes the old items but keeps the header items.
    table->clearContents();
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size() && c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(columns[c].right ? (Qt::AlignRight | Qt::AlignVCenter)
                                                    : (Qt::AlignLeft | Qt::AlignVCenter));
            table->setItem(r, c, item);
        }
}

void fitRowsToText(QTableWidget* table, const QList<HoursColumn>& columns)
{
    // The design widths: the last column only grows from its own. The cell keeps
    // a few pixels of margin on each side.
    constexpr int Margins = 8;
    // A wrapped row keeps the same padding as a one-line row. Example: with a one-line height of
    // 24, a font height of 16 and two wrapped lines of 32, the row becomes 32 + 24 - 16 = 40.
    const int single = table->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < table->rowCount(); ++r) {
        int height = single;
        for (int c = 0; c < table->columnCount() && c < columns.size(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            // Missing or empty cells never make a row taller than one line.
            if (!item || item->text().isEmpty())
                continue;
            const QFontMetrics fm(item->data(Qt::FontRole).isValid() ? item->font() : table->font());
            const int width = columns[c].width - Margins;
            if (fm.horizontalAdvance(item->text()) <= width)
                continue;
            // The 10000-pixel height is only a bound that keeps boundingRect from clipping the
            // wrapped text.
            const QRect wrapped = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, item->text());
            height = std::max(height, wrapped.height() + single - fm.height());
        }
        // Also back to one line: a row refilled after a correction may need less room.
        if (table->rowHeight(r) != height)
            table->setRowHeight(r, height);
    }
}

QStringList hoursRowTexts(const QTableWidget* table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        out << cells.join(QStringLiteral("  "));
    }
    return out;
}

int findHoursRow(const QStringList& rows, int selected, const QString& key, QString& lastKey)
{
    // Each row is converted to Cp1252 bytes because findNextLine reads byte views. The vector must
    // outlive the call, since the lambda returns views into it.
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(rows.size()));
    for (const QString& row : rows)
        bytes.push_back(toCp1252(row));
    return int(findNextLine(
        qsizetype(bytes.size()), [&](qsizetype i, char*) { return QByteArrayView(bytes[size_t(i)]); }, selected, key,
        lastKey));
}

void findInHoursTable(QWidget* window, QTableWidget* table, const QString& key, QString& lastKey)
{
    if (table->rowCount() == 0) {
        message(window, QString::fromUtf16(SummaryText::RicercaNonApplicabile));
        return;
    }
    int selected = table->currentRow();
    // With no current row, the search starts at row 0 and that row is selected.
    if (selected < 0) {
        selected = 0;
        table->selectRow(0);
    }
    const int found = findHoursRow(hoursRowTexts(table), selected, key, lastKey);
    // A negative result leaves the selection where it was.
    if (found >= 0) {
        table->selectRow(found);
        table->scrollToItem(table->item(found, 0));
    }
}

void exportHours(QWidget* parent, const Table& table, const QString& fileName, bool xlsx)
{
    // An empty table gets a warning before any file dialog opens.
    if (table.rows.empty()) {
        warning(parent, QString::fromUtf16(HoursText::ElencoVuoto));
        return;
    }
    const QString path = getSaveFileName(
        parent, xlsx ? QStringLiteral("Esporta in Excel") : QStringLiteral("Esporta in CSV"),
        ProgramFolder::path() + fileName,
        xlsx ? QStringLiteral("Cartella di lavoro Excel (*.xlsx)") : QStringLiteral("File CSV (*.csv)"));
    // An empty path means the user cancelled the file dialog, so nothing is written.
    if (path.isEmpty())
        return;
    const Status st = xlsx ? writeTableXlsx(path, table) : writeTableCsv(path, table);
    if (!st) {
        error(parent, QString::fromUtf16(HoursText::EsportazioneFallita));
        return;
    }
    // The path in the message is shown with native separators. Answering yes opens the written
    // file.
    if (confirm(parent, QString::fromUtf16(HoursText::EsportazioneRiuscita).arg(QDir::toNativeSeparators(path))))
        TMisc::Open(u'"' + path + u'"');
}

} // namespace orv
