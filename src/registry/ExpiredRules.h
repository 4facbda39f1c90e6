#pragma once
// Expired contracts: a card is listed when its contract end date is today or
// earlier. A card whose end date cannot be read is counted apart, so a broken
// record never cuts the list short without the user knowing.
#include "archives/EmployeeRecord.h"
#include "archives/Status.h"
#include "platform/Background.h"

#include <QDate>
#include <QStringList>

namespace orv {

enum class ContractState { Running, Ended, Unreadable };
ContractState contractState(const EmployeeView& card, const QDate& today);

struct ExpiredList {
    QStringList lines;  // card lines in list order
    int unreadable = 0; // cards skipped for an end date that is not a date
};

// Scans the archive in `folder` (created empty when missing). On a failure the
// lines gathered so far are kept, sorted, and the status says what failed.
// A cancelled `cancel` stops the scan early (the list is then incomplete).
Status listExpired(const QString& folder, const QDate& today, ExpiredList& out, const CancelFlag* cancel = nullptr);

} // namespace orv
