/*
 * Binds the card file in a folder to the card size and the check for half-written appends; the
 * default constructor uses ProgramFolder.
 */
#include "EmployeeArchive.h"

#include "ProgramFolder.h"

namespace orv {

EmployeeArchive::EmployeeArchive(const QString& folder)
    : file_(folder + QLatin1String(FileName), EmployeeRecord::Size, EmployeeView::unconfirmed)
{
}

EmployeeArchive::EmployeeArchive() : EmployeeArchive(ProgramFolder::path()) {}

} // namespace orv
