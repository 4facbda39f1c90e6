#include "EmployeeArchive.h"

#include "ProgramFolder.h"

namespace orv {

EmployeeArchive::EmployeeArchive(const QString& folder)
    : file_(folder + QLatin1String(FileName), EmployeeRecord::Size)
{
}

EmployeeArchive::EmployeeArchive() : EmployeeArchive(ProgramFolder::path()) {}

Status EmployeeArchive::scan(const std::function<bool(const EmployeeView&, qint64)>& visit) const
{
    return file_.scan([&](const char* rec, qint64 pos) { return visit(EmployeeView(rec), pos); });
}

} // namespace orv
