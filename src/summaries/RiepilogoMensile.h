/*
 * Declares the monthly hours dialog. Its reading runs on a thread tracked by job_ and worker_, and
 * the finished result stays in result_ for printing and export.
 */
#pragma once
// Every card of the archive with its worked hours for one month of the
// request's year, by surname and name; printable and exportable.
#include "payroll/Timecards.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;

namespace orv {

class ClickableImage;

class TfrmRiepilogoMensile : public QDialog {
    Q_OBJECT
public:
    TfrmRiepilogoMensile(QWidget* parent, int year, int month);
    ~TfrmRiepilogoMensile() override;

    // The constructor lays every widget out within this size; the grid's width follows from its
    // width.
    static constexpr QSize DesignSize{1180, 720};

    const MonthlyResult& summary() const { return result_; }
    // True from the start of a reading until finished() or the destructor has ended its thread.
    bool busy() const { return worker_ != nullptr; }
    int month() const;
    QStringList printLines() const;
    QString printTitle() const;

public slots:
    void FormShow();
    void cboMeseChange();
    void btnAnnullaClick();
    void btnStampaClick();
    void btnEsportaXlsxClick() { exportTo(true); }
    void btnEsportaCsvClick() { exportTo(false); }
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Progress, stop flag and result shared between the dialog and its worker thread; defined with
    // the dialog's code.
    struct Job;
    QLabel* lblInfo = nullptr;
    QLabel* titMese = nullptr;
    QLabel* lblAnno = nullptr;
    QComboBox* cboMese = nullptr;
    QTableWidget* grdDipendenti = nullptr;
    QLabel* infTotale = nullptr;
    QLabel* lblTotale = nullptr;
    QPushButton* btnEsportaXlsx = nullptr;
    QPushButton* btnEsportaCsv = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    ClickableImage* imgGuida = nullptr;

    void build();
    void finished(const std::shared_ptr<Job>& job);
    void showProgress();
    void exportTo(bool xlsx);

    QLabel* lblProgresso = nullptr;
    QPushButton* btnAnnulla = nullptr;
    // The year is fixed when the dialog is created; only the month can change.
    int year_;
    MonthlyResult result_;
    bool built_ = false;
    // Cleared by the first successful reading; it gates the settings warning and the list notices.
    bool firstRun_ = true;
    // job_ names the current reading, and finished() ignores any other Job. It is reset when the
    // reading ends.
    std::shared_ptr<Job> job_;
    QThread* worker_ = nullptr;
    QTimer* progressTimer_;
    // Held for the whole of a reading, so the busy cursor shows until finished().
    std::unique_ptr<class BusyCursor> busy_;
};

} // namespace orv
