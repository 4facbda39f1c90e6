#pragma once
// Who is at work at this moment, for the evacuation list: every employee whose
// last operation of today is an entry, with its time, by surname; printable
// with the date and time in the title.
#include "payroll/Timecards.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace orv {

class ClickableImage;

class TfrmPresentiOra : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPresentiOra(QWidget* parent);

    static constexpr QSize DesignSize{1180, 720};

    const PresentResult& present() const { return result_; }
    QString printTitle() const;
    QStringList printLines() const;

public slots:
    void FormShow(); // reads off the window's thread; the list is filled when it is done
    void btnAggiornaClick();
    void btnStampaClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPresent(const QDateTime& at, PresentResult result);

    QLabel* lblInfo = nullptr;
    QLabel* lblSituazione = nullptr;
    QTableWidget* grdPresenti = nullptr;
    QLabel* infTotale = nullptr;
    QLabel* lblTotale = nullptr;
    QPushButton* btnAggiorna = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    ClickableImage* imgGuida = nullptr;

    QDateTime at_;
    PresentResult result_;
    bool built_ = false;
};

} // namespace orv
