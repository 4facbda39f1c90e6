#pragma once
// The result lists of the registry tools: a list view over a plain model, so a
// list of 100,000 lines is filled with one reset instead of one insert per
// line. Every entry is drawn in the list's own font, black, and is `itemWidth`
// units wide, so long lines scroll sideways.
#include <QAbstractListModel>
#include <QFont>
#include <QListView>
#include <QStringList>

namespace orv {

class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LineListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

    const QStringList& lines() const { return lines_; }
    void setLines(QStringList lines);
    void append(const QString& line);
    void removeAt(int row);
    void setLook(const QFont& font, int itemWidth);

private:
    QStringList lines_;
    QFont font_;
    QSize itemSize_;
};

class LineList : public QListView {
    Q_OBJECT
public:
    LineList(const QString& name, const QFont& font, int itemWidth, QWidget* parent = nullptr);

    const QStringList& lines() const { return model_->lines(); }
    int count() const { return int(model_->lines().size()); }
    void setLines(QStringList lines);
    void append(const QString& line) { model_->append(line); }
    void removeAt(int row) { model_->removeAt(row); }
    void clear() { setLines({}); }

    // The selected entry, or -1.
    int selectedRow() const;
    // Selects one entry (or none with -1) and scrolls to it.
    void selectRow(int row);

signals:
    // A left double click anywhere in the list: on an entry or on the empty
    // part below the entries (the window then works on the selection, if any).
    void doubleClickedAnywhere();
    // Enter or Return on the list with an entry selected: the keyboard's double click.
    void entryChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LineListModel* model_ = nullptr;
};

} // namespace orv
