/*
 * Checks at compile time that the attendance field table has one entry per field, starts at byte
 * 0, leaves no gap and ends exactly at the 316-byte record size. That lets the torn-append check
 * treat the record as a run of contiguous fields.
 */
#include "AttendanceRecord.h"

namespace orv {

namespace {
constexpr const auto& kFields = AttendanceFields;
static_assert(sizeof(kFields) / sizeof(kFields[0]) == Att::FieldCount);
static_assert(kFields[Att::Ore].offset + kFields[Att::Ore].width == AttendanceView::Size);
constexpr bool contiguous()
{
    for (int i = 1; i < Att::FieldCount; ++i)
        if (kFields[i].offset != kFields[i - 1].offset + kFields[i - 1].width)
            return false;
    return kFields[0].offset == 0;
}
static_assert(contiguous());
} // namespace

bool AttendanceView::unconfirmed(const char* record, qint64 offset)
{
    return unconfirmedFields(record, offset, Size, AttendanceFields, Att::FieldCount);
}

} // namespace orv
