/*
 * Backs the registry's result lists with a flat string model shown by a list view that creates it
 * as its child. All edits go through the model, so the view hears of every insert, removal and
 * reset. The view reroutes presses below the entries and the Return and Enter keys into its own
 * signals, and reads and sets the selection through its selection model.
 */
#include "LineList.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace orv {

QVariant LineListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end answer nothing, whatever role is asked for.
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return lines_[index.row()];
    case Qt::FontRole:
        return font_;
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::SizeHintRole:
        return itemSize_;
    default:
        return {};
    }
}

void LineListModel::setLines(QStringList lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void LineListModel::append(const QString& line)
{
    const int row = int(lines_.size());
    // Appends at the end: the new row equals the old count, so 3 lines give row 3.
    beginInsertRows({}, row, row);
    lines_.append(line);
    endInsertRows();
}

void LineListModel::removeAt(int row)
{
    // Out-of-range rows are ignored, so a -1 from selectedRow does nothing.
    if (row < 0 || row >= lines_.size())
        return;
    beginRemoveRows({}, row, row);
    lines_.removeAt(row);
    endRemoveRows();
}

void LineListModel::setLook(const QFont& font, int itemWidth)
{
    // The size hint changes for every row at once, so the whole model is reset.
    beginResetModel();
    font_ = font;
    // The height is the font's line height plus 2; a 17-pixel line height gives 19.
    itemSize_ = QSize(itemWidth, QFontMetrics(font).height() + 2);
    endResetModel();
}

LineList::LineList(const QString& name, const QFont& font, int itemWidth, QWidget* parent)
    : QListView(parent), model_(new LineListModel(this))
{
    setObjectName(name);
    model_->setLook(font, itemWidth);
    setFont(font);
    setModel(model_);
    setUniformItemSizes(true); // no per-line measuring, whatever the count
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

void LineList::setLines(QStringList lines) { model_->setLines(std::move(lines)); }

void LineList::mousePressEvent(QMouseEvent* event)
{
    // A press below the entries keeps the selection: it is the first half of
    // the double click that opens the selected entry.
    if (!indexAt(event->position().toPoint()).isValid()) {
        // Focus still moves to the list, so Return and Enter reach keyPressEvent afterwards.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void LineList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The entry with the keyboard's frame counts as chosen even before an
        // arrow has selected it: reached by Tab, a single entry cannot be moved onto.
        if (selectedRow() < 0 && currentIndex().isValid())
            selectRow(currentIndex().row());
        // Without a selection, the key goes on to the base view's own handling.
        if (selectedRow() >= 0) {
            event->accept();
            emit entryChosen();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void LineList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    // Emitted after the view has handled the click, and for no button but the left one.
    if (event->button() == Qt::LeftButton)
        emit doubleClickedAnywhere();
}

int LineList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    // Single selection leaves at most one index, so the first one is the entry.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void LineList::selectRow(int row)
{
    // A -1, or any row past the end, clears the selection and leaves the scroll position as it is.
    if (row < 0 || row >= count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row);
    // ClearAndSelect makes the row both the current index and the only selected row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

} // namespace orv
