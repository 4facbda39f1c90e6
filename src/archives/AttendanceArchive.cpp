/*
 * Names and opens one attendance file of fixed-size records. The constructor works out the name
 * once and keeps its Status, so open() can return BadName without touching the disk. readAll
 * decodes the whole file into a vector.
 */
#include "AttendanceArchive.h"

#include "Text.h"

namespace orv {

// The folder is joined as given, so it must end with '/': for "/d/", " RSSMRA80A01H501U " and
// "2026" the result is "/d/RSSMRA80A01H501U_2026.rpd". Lower-case letters are refused.
Status AttendanceArchive::fileName(const QString& folder, QStringView codFisc, QStringView year, QString& out)
{
    out.clear();
    const QString code = trimmed(codFisc);
    const QString y = trimmed(year);
    if (code.isEmpty())
        return {IoError::BadName, QStringLiteral("empty fiscal code")};
    for (QChar c : code)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return {IoError::BadName, QStringLiteral("fiscal code must be letters and digits")};
    if (y.size() != 4 || !IsStrANumber(y))
        return {IoError::BadName, QStringLiteral("year must be four digits")};
    out = folder + code + u'_' + y + QStringLiteral(".rpd");
    return {};
}

namespace {
QString nameOrEmpty(const QString& folder, QStringView codFisc, QStringView year, Status& st)
{
    QString name;
    st = AttendanceArchive::fileName(folder, codFisc, year, name);
    return name;
}
} // namespace

// nameStatus_ is declared before file_, so it is built first and then set by nameOrEmpty, and the
// default construction does not overwrite it. On a bad name file_ gets an empty path.
AttendanceArchive::AttendanceArchive(const QString& folder, QStringView codFisc, QStringView year)
    : file_(nameOrEmpty(folder, codFisc, year, nameStatus_), AttendanceRecord::Size, AttendanceView::unconfirmed)
{
}

Status AttendanceArchive::open()
{
    if (!nameStatus_)
        return nameStatus_;
    return file_.open();
}

Status AttendanceArchive::readAll(std::vector<AttendanceRecord>& out) const
{
    // With no padding, n records fill exactly n * Size contiguous bytes, so the vector's storage
    // can take the raw file data.
    static_assert(sizeof(AttendanceRecord) == AttendanceRecord::Size);
    // Resizing without clearing first: a reused buffer is overwritten, not zeroed first.
    Status st = file_.readAllInto([&](qint64 n) {
        out.resize(static_cast<size_t>(n));
        return reinterpret_cast<char*>(out.data());
    });
    // On failure the caller gets no partial records.
    if (!st)
        out.clear();
    return st;
}

} // namespace orv
