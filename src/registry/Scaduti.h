#pragma once
// The expired contracts: every card whose contract ends today or ended before,
// computed when the screen is shown; "Trova" in the list, its printout, and a
// double-clicked card handed to the opener through cardChosen.
//
//     orv::runModal<orv::TfrmScaduti>(this, [&](orv::TfrmScaduti& w) {
//         connect(&w, &orv::TfrmScaduti::cardChosen, ...);
//     });
#include "FindInList.h"
#include "ResultList.h"
#include "ToolDialog.h"

class QLineEdit;
class QPushButton;

namespace orv {

class LineList;

class TfrmScaduti : public ToolDialog {
    Q_OBJECT
public:
    explicit TfrmScaduti(QWidget* parent = nullptr);

    // The warning after building, when some cards had an end date that is not a date.
    static QString unreadableText(int cards);
    static inline const QString ScanningText = QStringLiteral("Ricerca dei contratti scaduti in corso...");

public slots:
    void FormShow();
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();
    void btnChiudiClick();

signals:
    // The double-clicked card's position number (from 1).
    void cardChosen(qint64 number);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    ResultControls results_; // txtTrova, btnTrova, lstRecords, btnChiudi, btnStampa
    QWidget* panContainer = nullptr;

    FindInList finder_;
};

} // namespace orv
