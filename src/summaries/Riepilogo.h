#pragma once
// The summary view: the operations of one employee's year that fall within the
// interval asked for, one fixed-width line each, with search and printout.
// Made afresh by the summary request for every request.
#include "SummaryRules.h"

#include "SummaryWindow.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace orv {
struct SummaryResult;
}

namespace orv {

class ClickableImage;
class SummaryListModel;

class TfrmRiepilogo : public QDialog {
    Q_OBJECT
public:
    TfrmRiepilogo(QWidget* parent, SummaryQuery query);

    static constexpr QSize DesignSize{1180, 720};
    static constexpr int LineWidth = 1400; // every item, so the columns line up

    // The lines of lstRecords and its selected row (-1 for none).
    QStringList lines() const;
    qsizetype lineCount() const;
    int selectedRow() const;
    void selectRow(int row);

    // Shows a built summary: the lines, the employee, the count and the interval.
    void showSummary(SummaryResult result, const QString& start, const QString& end);

public slots:
    void FormShow();
    void btnTrovaClick();
    void btnStampaClick();
    void btnEsciClick() { close(); }
    void imgGuidaClick();

signals:
    // The view is closing: the request hides its "please wait".
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QLabel* lblTipologia = nullptr;
    QLabel* titTipologia = nullptr;
    SearchStrip strip_; // lblRigo01, lblRigo02, txtTrova, btnTrova
    QListView* lstRecords = nullptr;
    QLabel* infIntervallo = nullptr;
    QLabel* lblIntervallo = nullptr;
    QLabel* infTotKmPercorsi = nullptr;
    QLabel* lblTotCosti = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    ClickableImage* imgGuida = nullptr;

    void FormClose();

    SummaryQuery query_;
    // What the heading shows, and the printout repeats.
    struct Heading {
        QString employee;
        QString interval = QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa");
        QString total = QStringLiteral("0,00");
    };
    void showHeading(const Heading& h);
    Heading shown_;
    SummaryListModel* model_ = nullptr;
    bool built_ = false;
};

} // namespace orv
