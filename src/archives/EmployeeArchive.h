#pragma once
#include "EmployeeRecord.h"
#include "RecordFile.h"

namespace orv {

// "Dipendenti.pro": the cards in creation order; position p has position number p + 1.
class EmployeeArchive {
public:
    static constexpr const char* FileName = "Dipendenti.pro";
    explicit EmployeeArchive(const QString& folder); // folder ends with '/'
    EmployeeArchive();                               // in the ProgramFolder

    Status open() { return file_.open(); }
    void close() { file_.close(); }
    qint64 count() const { return file_.count(); }
    Status read(qint64 pos, EmployeeRecord& out) const { return file_.read(pos, out.data()); }
    Status rewrite(qint64 pos, const EmployeeRecord& rec) { return file_.rewrite(pos, rec.data()); }
    Status append(const EmployeeRecord& rec, qint64* pos = nullptr) { return file_.append(rec.data(), pos); }
    // `visit(const EmployeeView&, qint64 pos)` returns false to stop early.
    template <class Visit>
    Status scan(Visit&& visit) const
    {
        return file_.scan([&](const char* rec, qint64 pos) { return visit(EmployeeView(rec), pos); });
    }
    const QString& path() const { return file_.path(); }

private:
    RecordFile file_;
};

} // namespace orv
