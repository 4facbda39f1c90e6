/*
 * Classifies each card by its contract end date against today. In one archive scan it gathers the
 * card lines of ended contracts and counts the cards with unreadable dates.
 */
#include "ExpiredRules.h"

#include "CardLine.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"

namespace orv {

ContractState contractState(const EmployeeView& card, const QDate& today)
{
    const QDate end = parseDate(card.Scadenza());
    if (!end.isValid())
        return ContractState::Unreadable;
    // The end day itself counts as ended: when today equals the end date, the card is listed.
    return today >= end ? ContractState::Ended : ContractState::Running;
}

Status listExpired(const QString& folder, const QDate& today, ExpiredList& out, const CancelFlag* cancel)
{
    out = {};
    CardLineSet found;
    EmployeeArchive archive(folder);
    Status st = archive.open();
    if (st) {
        st = archive.scan([&](const EmployeeView& card, qint64) {
            switch (contractState(card, today)) {
            case ContractState::Ended:
                found.add(card);
                break;
            case ContractState::Unreadable:
                ++out.unreadable;
                break;
            case ContractState::Running:
                break;
            }
            return !(cancel && cancel->cancelled());
        });
        archive.close();
    }
    // Also reached after a failed open, which then gives an empty list along with the error.
    out.lines = found.sorted();
    return st;
}

} // namespace orv
