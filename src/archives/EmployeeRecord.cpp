#include "EmployeeRecord.h"

namespace orv {

namespace {
constexpr const auto& kFields = EmployeeFields;
static_assert(sizeof(kFields) / sizeof(kFields[0]) == Emp::FieldCount);
static_assert(Emp::FieldCount == 46);
static_assert(kFields[Emp::Desc03].offset + kFields[Emp::Desc03].width == EmployeeView::Size);
// Each field starts where the previous one ends: no gaps, no overlaps.
constexpr bool contiguous()
{
    for (int i = 1; i < Emp::FieldCount; ++i)
        if (kFields[i].offset != kFields[i - 1].offset + kFields[i - 1].width)
            return false;
    return kFields[0].offset == 0;
}
static_assert(contiguous());
} // namespace

bool EmployeeView::unconfirmed(const char* record, qint64 offset)
{
    return unconfirmedFields(record, offset, Size, EmployeeFields, Emp::FieldCount);
}

} // namespace orv
