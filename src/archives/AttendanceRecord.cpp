#include "AttendanceRecord.h"

namespace orv {

namespace {
#define ORV_DEF(n, o, w) FieldDef{#n, o, w},
constexpr FieldDef kFields[] = {ORV_ATTENDANCE_FIELDS(ORV_DEF)};
#undef ORV_DEF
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

const FieldDef& AttendanceView::def(Att::Field f) { return kFields[f]; }

} // namespace orv
